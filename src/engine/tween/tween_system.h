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
// next frame's pass; a tween whose target (or owner) is destroyed stops without writing or
// completing, as the object's destruction kills it. Tweens and calls tied to no engine object
// belong to the scene that started them and end with it.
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
    // All four channels. A target that is a component is known to be one from its type, so
    // only a target seen through the interface alone is asked at run time.
    template <class T>
    Tween Color(T& target, const engine::Color& to, float duration) {
        return ColorOf(target, OwnerOf(target), to, duration);
    }
    // The alpha alone; the colour channels stay as they are at each frame.
    template <class T>
    Tween Fade(T& target, float alpha, float duration) {
        return FadeOf(target, OwnerOf(target), alpha, duration);
    }
    template <class T>
    Tween Fill(T& target, float amount, float duration) {
        return FillOf(target, OwnerOf(target), amount, duration);
    }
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
    void OnObjectDestroyed(GameObject& object) override;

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

    // A pass over thousands of tweens is bound by memory, so a tween's data is split by how
    // often it is read. Everything a frame of a tween reads and writes, and what a handle
    // asks, fills one cache line (a turn the shortest way keeps its two quaternions in place
    // of the start and end values; one wide enough to need its arc reads it from a small
    // array beside, where a near one, the most common, reads nothing more), and these
    // lines lie side by side. A start writes that line whole, without reading it. What a
    // start and an end touch besides (the list of the target's tweens, the loop counts) is
    // half a line; a completion, a float's setter and an update callback are apart, touched
    // only by the tweens that have one.
    // A start writes every field of its line in place (see Create): a field added here is
    // written there too.
    struct alignas(64) Hot {
        State state = State::Free;
        Kind kind = Kind::Delay;
        Ease ease = DefaultEase;
        bool paused : 1 = false;
        bool ignoreTimeScale : 1 = false;
        bool runWhilePaused : 1 = false;
        bool backward : 1 = false;
        bool hasUpdate : 1 = false;    // Rare::onUpdate is set
        bool hasComplete : 1 = false;  // the completion is set
        bool lastCycle : 1 = false;    // the running cycle is the last one (see LastCycle)
        bool nearTurn : 1 = false;     // a shortest turn whose arc is 0: it blends linearly
        uint32_t generation = 1;       // the running tween's handles name it
        // The frame count when it started (frame counts stay below 2^31).
        uint32_t createdFrame : 31 = 0;
        // A later tween of the same target started while this one ran: a turn whose write
        // that later one may replace within the pass (see DeferTurn).
        bool laterOnTarget : 1 = false;
        float duration = 0.0f;
        double elapsed = 0.0;
        void* target = nullptr;  // Transform, IColorTarget or IFillTarget, by kind
        glm::vec4 start{0.0f};   // a shortest turn: the start quaternion as x, y, z, w
        glm::vec4 end{0.0f};     // and the end one
    };
    static_assert(sizeof(Hot) == 64, "a tween's every-frame data is one cache line");
    struct Turn {
        // The angle between the start and end quaternions, radians; 0 blends linearly.
        float arc = 0.0f;
        float inverseSinArc = 0.0f;
    };
    struct Link {
        const void* key = nullptr;              // what KillAll finds it by
        uint32_t prevSame = TargetIndex::None;  // the other running tweens of the same key
        uint32_t nextSame = TargetIndex::None;
        uint32_t entry = TargetIndex::None;  // where the key's entry in the index was (a hint)
        int loops = 1;
        int loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool owned = false;    // tied to an engine object, not to the scene
        bool swapped = false;  // From has been applied
    };
    static bool LastCycle(const Link& link) {
        return link.loops >= 0 && link.loopsDone + 1 >= link.loops;
    }
    struct Rare {
        FloatSetter setter;      // a float's, the only kind that has one
        TweenCallback onUpdate;  // set only when Hot::hasUpdate is
    };
    static constexpr size_t ChunkSize = 64;
    struct Chunk {
        std::array<Turn, ChunkSize> turn;
        std::array<Link, ChunkSize> link;
        std::array<TweenCallback, ChunkSize> complete;  // set only when Hot::hasComplete is
        std::array<Rare, ChunkSize> rare;
    };
    // A free slot and the generation its next tween's handles will carry.
    struct FreeSlot {
        uint32_t index = 0;
        uint32_t generation = 1;
    };

    static const void* KeyOf(const IColorTarget& target);
    static const void* KeyOf(const IFillTarget& target);
    // The engine object a colour or fill target is, or nullptr for a plain target.
    template <class T>
    static const Object* OwnerOf(const T& target) {
        static_assert(std::is_base_of_v<IColorTarget, T> || std::is_base_of_v<IFillTarget, T>,
                      "colour tweens need a colour target, fill tweens a fill target");
        if constexpr (std::is_base_of_v<Object, T>)
            return &target;
        else
            return dynamic_cast<const Object*>(&target);
    }
    Tween ColorOf(IColorTarget& target, const Object* owner, const engine::Color& to,
                  float duration);
    Tween FadeOf(IColorTarget& target, const Object* owner, float alpha, float duration);
    Tween FillOf(IFillTarget& target, const Object* owner, float amount, float duration);
    // A target that is an engine object is killed by its key as it is destroyed.
    Tween CreateFor(Kind kind, void* target, const Object* owner, float duration,
                    const glm::vec4& end);

    // A slot's every-frame line. The lines lie in one array that moves when the pool grows, so
    // a reference to one is taken again after anything that may start a tween: the game's
    // setters and callbacks.
    Hot& HotAt(uint32_t index) { return _hot[index]; }
    const Hot& HotAt(uint32_t index) const { return _hot[index]; }
    Turn& TurnAt(uint32_t index) { return _chunks[index / ChunkSize]->turn[index % ChunkSize]; }
    Link& LinkAt(uint32_t index) { return _chunks[index / ChunkSize]->link[index % ChunkSize]; }
    const Link& LinkAt(uint32_t index) const {
        return _chunks[index / ChunkSize]->link[index % ChunkSize];
    }
    TweenCallback& CompleteAt(uint32_t index) {
        return _chunks[index / ChunkSize]->complete[index % ChunkSize];
    }
    Rare& RareAt(uint32_t index) { return _chunks[index / ChunkSize]->rare[index % ChunkSize]; }
    // Sets the completion, taking the callable out of `callback`.
    void SetComplete(uint32_t index, TweenCallback& callback);
    // Whether a handle's tween is still running.
    bool Running(uint32_t index, uint32_t generation) const {
        if (index >= _hot.size()) return false;
        const Hot& hot = _hot[index];
        return hot.state == State::Running && hot.generation == generation;
    }
    // Starts a tween toward `end` from the target's current value (a float's start is set
    // after).
    Tween Create(Kind kind, void* target, const void* key, bool owned, float duration,
                 const glm::vec4& end);
    void AddChunk();
    // Puts the tween at the head of its key's list; returns the tween that was there, or None.
    uint32_t LinkToKey(uint32_t index, const void* key);
    void Unlink(uint32_t index);
    // Ends a tween: its handle goes stale at once; the slot is reused after the frame's pass.
    void Retire(uint32_t index);
    static void MarkDone(Hot& hot);
    int KillKey(const void* key);
    void Advance(uint32_t index, double dt);
    // The time this frame gives a tween, scaled and in real time, and whether game time is
    // paused (when only the tweens that run while paused move).
    struct Clock {
        double scaled;
        double unscaled;
        bool paused;
    };
    static Clock ClockOf(const TimeState& time);
    // The target's value that a tween of the kind starts from.
    static glm::vec4 CurrentValue(Kind kind, void* target);
    void ApplyFrom(uint32_t index);
    void NextCycle(uint32_t index);
    // Makes the end quaternion the one nearer the start and measures the arc between them.
    static Turn PrepareArc(const glm::vec4& start, glm::vec4& end);
    // Measures a shortest turn's arc as PrepareArc does and marks a near turn in its line; a
    // wider one's arc is kept beside.
    void PrepareTurn(Hot& hot, uint32_t index);
    void Write(Hot& hot, uint32_t index, float t);
    // The write of one kind, inlined where it is called.
    template <Kind K>
    void WriteAs(Hot& hot, uint32_t index, float t);
    void Release(uint32_t index);

    // Within a pass, a transform's rotation is often written by several turns (a car turned
    // anew every fixed step while its earlier turns run on), and only the last write of the
    // pass stays unless something reads the rotation in between. So a turn that runs on is
    // not written at once: it is noted against its transform, replacing the transform's
    // earlier note, and what is noted is written before anything that could read a
    // transform runs (the game's code: callbacks, setters and colour or fill targets; a
    // world position written, which reads the parents) and at the end of the pass. Each
    // write is the one the turn would have made, and writes to different transforms in
    // between nothing that reads them may come in any order.
    struct PendingTurn {
        Transform* target = nullptr;
        uint32_t slot = 0;  // the turn whose write is due
    };
    // Notes the turn's write, in place of its transform's earlier note. A turn of a transform
    // that has no note, and whose write no later turn of the transform is likely to replace,
    // is written at once.
    void DeferTurn(Transform& target, uint32_t index, bool laterOnTarget);
    // Writes every note and clears them.
    void WritePendingTurns();
    // The eased progress of a running tween inside its cycle, `elapsed` of its `duration`.
    static float EasedWithinCycle(const Hot& hot, double elapsed, double duration);
    // What the pass writes for a running turn inside its cycle.
    void WriteRunningTurn(uint32_t index);
    // The every-frame line, some way ahead of the pass.
    void Prefetch(uint32_t index) const;
    // What the pass will read beside that line once the line is in, nearer the pass.
    void PrefetchBeside(uint32_t index, const Clock& clock) const;

    Engine& _engine;
    std::vector<Hot> _hot;  // one a slot
    std::vector<std::unique_ptr<Chunk>> _chunks;
    // Free slots, taken in the order they were freed: tweens that start together and end
    // together (a column's turns) keep neighbouring slots, so the pass reads them in order.
    std::vector<FreeSlot> _free;  // a ring of every slot's size
    size_t _freeHead = 0;
    size_t _freeCount = 0;
    std::vector<uint32_t> _active;  // in creation order, which is also update order; ended
                                    // tweens leave it on the next pass
    TargetIndex _byTarget;
    // The end of the latest shortest turn started and the angles it was made from: many
    // turns start to the same heading (a group's cars, every fixed step).
    glm::vec3 _lastTurnAngles{0.0f};
    glm::vec4 _lastTurnEnd;
    // One note at most for each running turn; a noted transform knows its note's place.
    std::vector<PendingTurn> _pendingTurns;
    size_t _pendingCount = 0;
};

}  // namespace engine
