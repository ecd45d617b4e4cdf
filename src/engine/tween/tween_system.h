#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/core/tween_targets.h"
#include "engine/tween/target_index.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class Transform;
struct TimeState;

// Runs every tween and delayed call once per frame, after Update. Tweens live in pooled
// slots addressed by generational handles, so starting and ending them allocates nothing
// once the pool has grown to the game's needs.
//
// A tween takes its start value from its target when it is created and first moves on the
// next frame's pass; a tween whose target (or owner) has been destroyed stops without writing
// or completing. Tweens and
// calls tied to no engine object belong to the scene that started them and end with it.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    // The tween system of the running engine.
    static TweenSystem& Current();

    // The transform's world position.
    Tween Move(Transform& transform, const glm::vec3& to, float duration);
    Tween Scale(Transform& transform, const glm::vec3& to, float duration);
    // The transform's local rotation, to Euler angles in degrees.
    Tween Rotate(Transform& transform, const glm::vec3& euler, float duration,
                 RotateMode mode = RotateMode::Shortest);
    // All four channels.
    Tween Color(IColorTarget& target, const engine::Color& to, float duration);
    // The alpha alone; the colour channels stay as they are at each frame.
    Tween Fade(IColorTarget& target, float alpha, float duration);
    Tween Fill(IFillTarget& target, float amount, float duration);
    // A plain value handed to a setter; with an owner it stops when the owner is destroyed
    // and is killed with the owner's tweens.
    Tween Float(float from, float to, float duration, FloatSetter setter,
                const Object* owner = nullptr);
    // Runs the action after `seconds`; the owner works as for Float.
    Tween Delay(float seconds, TweenCallback action, bool ignoreTimeScale = false,
                const Object* owner = nullptr);

    // Kills, without completing, every tween of a transform, or of a component or object
    // (colour, fade and fill tweens of a component; floats and calls it owns). Returns how
    // many were killed.
    int KillAll(const Transform& target) { return KillKey(&target); }
    template <class T>
    int KillAll(const T& target) {
        static_assert(std::is_base_of_v<Object, T> || std::is_base_of_v<IColorTarget, T> ||
                          std::is_base_of_v<IFillTarget, T>,
                      "tweens belong to transforms, components and other engine objects");
        if constexpr (std::is_base_of_v<Object, T>)
            return KillKey(static_cast<const Object*>(&target));
        else if constexpr (std::is_base_of_v<IColorTarget, T>)
            return KillKey(KeyOf(static_cast<const IColorTarget&>(target)));
        else
            return KillKey(KeyOf(static_cast<const IFillTarget&>(target)));
    }
    // Running tweens and delayed calls.
    size_t ActiveCount() const;

    void OnLateUpdate() override;
    void OnSceneUnloading() override;

private:
    friend class Tween;

    enum class Kind : uint8_t {
        Position,
        Scale,
        Shortest,
        Beyond360,
        Color,
        Alpha,
        Fill,
        Float,
        Delay
    };
    enum class State : uint8_t { Free, Running, Done };

    // A pass over thousands of tweens is bound by memory: what every frame reads fills the
    // first cache line, the values the second, and the rest (handles, kill lists, callbacks)
    // follows.
    struct alignas(64) Slot {
        State state = State::Free;
        Kind kind = Kind::Delay;
        Ease ease = DefaultEase;
        LoopType loopType = LoopType::Restart;
        bool paused = false;
        bool ignoreTimeScale = false;
        bool runWhilePaused = false;
        bool backward = false;
        bool hasUpdate = false;
        int loops = 1;
        int loopsDone = 0;
        int createdFrame = 0;
        float duration = 0.0f;
        float arc = 0.0f;  // angle between qStart and qEnd, radians; 0 blends linearly
        float inverseSinArc = 0.0f;
        double elapsed = 0.0;
        void* target = nullptr;  // Transform, IColorTarget or IFillTarget, by kind
        std::shared_ptr<LifeToken> life;

        glm::vec4 start{0.0f};
        glm::vec4 end{0.0f};
        glm::quat qStart{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat qEnd{1.0f, 0.0f, 0.0f, 0.0f};

        uint32_t generation = 1;
        bool swapped = false;                   // From has been applied
        const void* key = nullptr;              // what KillAll finds it by
        uint32_t prevSame = TargetIndex::None;  // the other running tweens of the same key
        uint32_t nextSame = TargetIndex::None;
        FloatSetter setter;
        TweenCallback onUpdate;
        TweenCallback onComplete;
    };
    static constexpr size_t ChunkSize = 64;
    using Chunk = std::array<Slot, ChunkSize>;

    static const void* KeyOf(const IColorTarget& target);
    static const void* KeyOf(const IFillTarget& target);
    template <class Target>
    Tween CreateFor(Kind kind, Target& target, float duration);

    Slot& At(uint32_t index) { return (*_chunks[index / ChunkSize])[index % ChunkSize]; }
    const Slot& At(uint32_t index) const {
        return (*_chunks[index / ChunkSize])[index % ChunkSize];
    }
    // The slot of a handle, or nullptr when the handle's tween is over.
    Slot* Running(uint32_t index, uint32_t generation);
    const Slot* Running(uint32_t index, uint32_t generation) const;
    Tween Create(Kind kind, void* target, const void* key, std::shared_ptr<LifeToken> life,
                 float duration);
    void AddChunk();
    void Link(uint32_t index);
    void Unlink(uint32_t index);
    // Ends a tween: its handle goes stale at once; the slot is reused after the frame's pass.
    void Retire(uint32_t index);
    int KillKey(const void* key);
    void Advance(uint32_t index, double dt);
    // The time this frame gives the slot: none while game time is paused, unless it runs then.
    static double FrameTime(const Slot& slot, const TimeState& time);
    void ReadCurrent(Slot& slot);
    void ApplyFrom(Slot& slot);
    void NextCycle(Slot& slot);
    static void PrepareArc(Slot& slot);
    void Write(Slot& slot, float t);
    void Release(uint32_t index);
    static void Prefetch(const Slot& slot);

    Engine& _engine;
    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;    // LIFO, so recently used slots are reused first
    std::vector<uint32_t> _active;  // in creation order, which is also update order; ended
                                    // tweens leave it on the next pass
    TargetIndex _byTarget;
};

}  // namespace engine
