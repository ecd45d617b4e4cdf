#pragma once

namespace engine {

class GameObject;

// A subsystem driven by the engine's frame (tweens, physics, input, rendering, audio).
// Each hook runs at its fixed place in the frame; see Engine::RunFrame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Platform events become input state and pointer callbacks.
    virtual void OnInput() {}
    // After the components' FixedUpdate of one fixed step.
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    // After the components' Update: tweens and delayed calls.
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    // Last thing of the frame, after destructions and scene loads.
    virtual void OnFrameEnd() {}
    // The active scene is about to be torn down (its objects still exist).
    virtual void OnSceneUnloading() {}
    // A new scene's objects exist and have run their creation hooks.
    virtual void OnSceneLoaded() {}
    // An object is being destroyed; drop anything that points at it.
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}
};

}  // namespace engine
