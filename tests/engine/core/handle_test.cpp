#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

using engine::GameObject;
using engine::Handle;

namespace {

class Tag : public engine::Component {};

// A destroyed object's ids are invalid from the end of its frame on, and an id of a slot that
// was given back and taken again never names the newcomer.
TEST(Handles, DestroyedIdsAreInvalidAndAReusedSlotNeverRevivesAnOldOne) {
    engine::Engine engine({});
    const Handle<GameObject> none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none.Id().IsNull());
    EXPECT_EQ(none.Get(), nullptr);

    GameObject& first = engine.CreateObject("First");
    Tag& tag = first.AddComponent<Tag>();
    const Handle<GameObject> object(&first);
    const Handle<Tag> component(&tag);
    EXPECT_TRUE(object.IsValid());
    EXPECT_EQ(object.Get(), &first);
    EXPECT_EQ(component.Get(), &tag);
    EXPECT_NE(object.Id(), component.Id());

    engine.Destroy(first);
    EXPECT_TRUE(object.IsValid()) << "destruction waits for the frame's end";
    engine.RunFrame(0.02f);
    EXPECT_FALSE(object.IsValid());
    EXPECT_FALSE(component.IsValid());
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);

    // The slots given back are taken again (the last given back first), with a new generation
    // each time.
    const engine::ObjectId oldObject = object.Id(), oldComponent = component.Id();
    bool reused = false;
    for (int i = 0; i < 1000; ++i) {
        GameObject& next = engine.CreateObject("Next");
        const Handle<GameObject> fresh(&next);
        reused =
            reused || fresh.Id().index == oldObject.index || fresh.Id().index == oldComponent.index;
        EXPECT_NE(fresh.Id(), oldObject);
        EXPECT_NE(fresh.Id(), oldComponent);
        EXPECT_TRUE(fresh.IsValid());
        EXPECT_FALSE(object.IsValid());
        engine.Destroy(next);
        engine.RunFrame(0.02f);
        EXPECT_FALSE(fresh.IsValid());
    }
    EXPECT_TRUE(reused) << "the slot of a destroyed object is taken again";
    EXPECT_FALSE(object.IsValid());
    EXPECT_FALSE(component.IsValid());
}

TEST(Handles, ARemovedComponentsIdIsInvalidWhileItsObjectsStaysValid) {
    engine::Engine engine({});
    GameObject& object = engine.CreateObject("Object");
    const Handle<Tag> removed(&object.AddComponent<Tag>());
    const Handle<Tag> kept(&object.AddComponent<Tag>());
    engine.Destroy(*removed);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(removed.IsValid());
    EXPECT_TRUE(kept.IsValid());
    EXPECT_EQ(object.GetComponent<Tag>(), kept.Get());
    EXPECT_EQ(object.Components().size(), 1u);
}

}  // namespace
