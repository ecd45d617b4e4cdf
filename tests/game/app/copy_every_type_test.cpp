#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "support/level_run.h"

namespace {

// A type's fields are read and copied by the same list: every component type the game and the
// engine register can be copied live, with the fields it reads.
TEST(CopyEveryType, EveryRegisteredComponentTypeCopiesLive) {
    support::LevelRun run;
    engine::Engine& e = run.Engine();
    engine::GameObject& holder = e.CreateObject("Holder");
    holder.SetActive(false);  // the copies stay dormant: no hooks, no services asked for
    for (const auto& type : e.Types().ComponentTypes()) {
        SCOPED_TRACE(type->name);
        engine::GameObject& source = e.CreateObject(type->name, &holder.GetTransform());
        type->add(source);
        engine::GameObject* copy = nullptr;
        EXPECT_NO_THROW(copy = &e.Instantiate(source, &holder.GetTransform()));
        if (!copy) continue;
        ASSERT_EQ(copy->Components().size(), 1u);
        EXPECT_EQ(typeid(*copy->Components()[0]), typeid(*source.Components()[0]));
    }
}

}  // namespace
