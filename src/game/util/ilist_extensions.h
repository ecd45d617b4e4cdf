#pragma once

#include <utility>
#include <vector>

#include "engine/random/random.h"

namespace game {

class IListExtensions {
public:
    // Shuffles in place, front to back (Fisher-Yates), with the shared generator.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        const int count = static_cast<int>(ts.size());
        for (int i = 0; i < count - 1; ++i) {
            const int j = engine::Random::Range(i, count);
            std::swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
        }
    }
};

}  // namespace game
