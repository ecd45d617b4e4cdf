#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collider3D;

// Behaviour attached to a scene object. The engine calls the hooks below; none of them is
// called on a template's prototype, so a component registers with engine systems only from
// its hooks, never from its constructor.
//
// Start-up. Every object tree built from a scene or a template goes through these phases in
// this order, all from Engine::StartUp but the first and the third:
//   1. Fields: ReadFields, while the tree is built from its resource file.
//   2. Construct: the scene's container calls each registered component's Construct with the
//      services it asks for (for a scene, and for a template instantiated through the
//      container), every component of the tree before any hook of the next phase runs.
//   3. Initialize: scene references handed over by the component that owns the set-up, from
//      its own Awake and in its own order (the game's level controller): game code, by hand.
//   4. Awake, then OnEnable, for each active component, in the order they were attached.
//   5. Start, for each, before its first frame.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    // Removed by Engine::Destroy (at the end of this frame), or with its object, or already.
    bool IsDestroyPending() const { return _destroyPending || _destroyed; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Creation: once, when the object is first active (after injection).
    virtual void Awake() {}
    // Each time the component becomes active and enabled, and when it stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before the component's first frame.
    virtual void Start() {}
    // Every frame, in scaled time. The engine learns that a component has none when this
    // empty one first runs, and stops calling it; an override never calls it.
    virtual void Update() { _lacksHooks |= UpdateHook; }
    // Every fixed step; as for Update.
    virtual void FixedUpdate() { _lacksHooks |= FixedUpdateHook; }
    // When the object is destroyed (with its scene, or by Destroy).
    virtual void OnDestroy() {}
    // When the application quits.
    virtual void OnApplicationQuit() {}
    // When the application goes to the background (a phone call, another app or window in
    // front, a hidden browser page), at the start of the next frame.
    virtual void OnApplicationPause() {}

    // Debug drawing, when the debug view is on (see engine/render/gizmos.h); as for Update.
    virtual void OnDrawGizmos() { _lacksHooks |= DrawGizmosHook; }

    // 2D physics contact and trigger notifications (the other object's collider).
    virtual void OnContactBegin2D(Collider2D& /*other*/) {}
    virtual void OnContactEnd2D(Collider2D& /*other*/) {}
    // 3D trigger notifications.
    virtual void OnTriggerEnter(Collider3D& /*other*/) {}
    virtual void OnTriggerExit(Collider3D& /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    static constexpr uint8_t UpdateHook = 1;
    static constexpr uint8_t FixedUpdateHook = 2;
    static constexpr uint8_t DrawGizmosHook = 4;

    GameObject* _gameObject = nullptr;
    uint64_t _order = 0;       // when it joined the live scene: the order hooks run in
    uint8_t _lacksHooks = 0;   // the per-frame hooks it turned out not to have
    uint8_t _listedHooks = 0;  // the per-frame hook lists it is on
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable has run and OnDisable has not since
    bool _destroyed = false;
    bool _destroyPending = false;  // Destroy(component) was called; torn down at the frame end
};

}  // namespace engine
