#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/json_text.h"

namespace game {

// Lists as JSON: the list is wrapped in an object whose one member "Items" holds it,
// {"Items":[...]}. Elements are numbers, flags, texts or serialisable records.
class JsonHelper {
public:
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        RecordRef<Wrapper<T>> record(wrapper);
        return JsonText::Serialize(record, prettyPrint);
    }
    // The "Items" list of a wrapped text; empty for an empty text. Throws SaveFileError
    // when the text is not such a wrapper.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        RecordRef<Wrapper<T>> record(wrapper);
        JsonText::Deserialize(json, record, "list");
        return std::move(wrapper.Items);
    }

private:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
        void VisitFields(IFieldVisitor& v) { VisitField(v, "Items", Items); }
    };
};

}  // namespace game
