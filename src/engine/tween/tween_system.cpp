#include "engine/tween/tween_system.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Frame times summed in floats land a hair short of round durations; a tween that is this
// close to its end has reached it.
constexpr double EndTolerance = 1e-6;
// A looping tween far shorter than a frame would otherwise spin through countless cycles.
constexpr int MaxCyclesPerFrame = 1000;

constexpr int InitialChunks = 4;
constexpr size_t PrefetchDistance = 16;

// The facade looks the system up once per engine rather than on every call.
Engine* g_cachedEngine = nullptr;
TweenSystem* g_cachedSystem = nullptr;

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// Brings Euler angles near zero by whole turns, which changes no orientation; an endless
// spin would otherwise lose float precision as its angles grow.
// A shortest turn keeps its quaternions in the start and end values, component for component.
glm::vec4 ToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToQuat(const glm::vec4& v) {
    return {v.w, v.x, v.y, v.z};
}

glm::vec3 WholeTurnsOff(const glm::vec3& degrees) {
    return 360.0f * glm::floor(degrees / 360.0f);
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : _engine(engine) {
    _active.reserve(InitialChunks * ChunkSize);
    for (int i = 0; i < InitialChunks; ++i) AddChunk();
}

TweenSystem::~TweenSystem() {
    if (g_cachedSystem == this) {
        g_cachedSystem = nullptr;
        g_cachedEngine = nullptr;
    }
}

TweenSystem& TweenSystem::Current() {
    Engine& engine = Engine::Current();
    if (&engine == g_cachedEngine) return *g_cachedSystem;
    auto* system = engine.GetSystem<TweenSystem>();
    if (!system) throw std::logic_error("the tween module is not installed in this engine");
    g_cachedEngine = &engine;
    g_cachedSystem = system;
    return *system;
}

void TweenSystem::AddChunk() {
    const auto base = static_cast<uint32_t>(_chunks.size() * ChunkSize);
    _chunks.push_back(std::make_unique<Chunk>());
    // The ring of free slots grows with the pool: the free ones first, in their order, then
    // the new slots in ascending order.
    std::vector<uint32_t> ring(_chunks.size() * ChunkSize);
    for (size_t i = 0; i < _freeCount; ++i) ring[i] = _free[(_freeHead + i) % _free.size()];
    for (size_t i = 0; i < ChunkSize; ++i) ring[_freeCount + i] = base + static_cast<uint32_t>(i);
    _free.swap(ring);
    _freeHead = 0;
    _freeCount += ChunkSize;
}

const void* TweenSystem::KeyOf(const IColorTarget& target) {
    if (auto* object = dynamic_cast<const Object*>(&target)) return object;
    return &target;
}

const void* TweenSystem::KeyOf(const IFillTarget& target) {
    if (auto* object = dynamic_cast<const Object*>(&target)) return object;
    return &target;
}

Tween TweenSystem::CreateFor(Kind kind, void* target, const Object* owner, float duration) {
    // A component's tweens end as it is destroyed; any other target must outlive its tweens.
    if (owner) return Create(kind, target, owner, true, duration);
    return Create(kind, target, target, false, duration);
}

bool TweenSystem::Running(uint32_t index, uint32_t generation) const {
    if (index >= _chunks.size() * ChunkSize) return false;
    return HotAt(index).state == State::Running && ColdAt(index).generation == generation;
}

Tween TweenSystem::Create(Kind kind, void* target, const void* key, bool owned, float duration) {
    if (_freeCount == 0) AddChunk();
    const uint32_t index = _free[_freeHead];
    if (++_freeHead == _free.size()) _freeHead = 0;
    --_freeCount;
    Hot& hot = HotAt(index);
    hot.state = State::Running;
    hot.kind = kind;
    hot.ease = DefaultEase;
    hot.loopType = LoopType::Restart;
    hot.paused = false;
    hot.ignoreTimeScale = false;
    hot.runWhilePaused = false;
    hot.hasUpdate = false;
    hot.backward = false;
    hot.createdFrame = _engine.Time().frameCount;
    hot.duration = duration > 0.0f ? duration : 0.0f;
    hot.elapsed = 0.0;
    hot.target = target;
    Cold& cold = ColdAt(index);
    cold.swapped = false;
    cold.loops = 1;
    cold.loopsDone = 0;
    cold.key = key;
    cold.owned = owned;
    ReadCurrent(index);
    Link(index);
    _active.push_back(index);
    return Tween(this, index, cold.generation);
}

Tween TweenSystem::Move(Transform& transform, const glm::vec3& to, float duration) {
    Tween t = Create(Kind::Position, &transform, &transform, true, duration);
    HotAt(t._index).end = glm::vec4(to, 0.0f);
    return t;
}

Tween TweenSystem::Scale(Transform& transform, const glm::vec3& to, float duration) {
    Tween t = Create(Kind::Scale, &transform, &transform, true, duration);
    HotAt(t._index).end = glm::vec4(to, 0.0f);
    return t;
}

Tween TweenSystem::Rotate(Transform& transform, const glm::vec3& euler, float duration,
                          RotateMode mode) {
    const Kind kind = mode == RotateMode::Shortest ? Kind::Shortest : Kind::Beyond360;
    Tween t = Create(kind, &transform, &transform, true, duration);
    if (kind == Kind::Shortest) {
        HotAt(t._index).end = ToVec4(Transform::EulerToQuat(euler));
        PrepareArc(t._index);
    } else {
        HotAt(t._index).end = glm::vec4(euler, 0.0f);
    }
    return t;
}

Tween TweenSystem::ColorOf(IColorTarget& target, const Object* owner, const engine::Color& to,
                           float duration) {
    Tween t = CreateFor(Kind::Color, &target, owner, duration);
    HotAt(t._index).end = ToVec4(to);
    return t;
}

Tween TweenSystem::FadeOf(IColorTarget& target, const Object* owner, float alpha, float duration) {
    Tween t = CreateFor(Kind::Alpha, &target, owner, duration);
    HotAt(t._index).end.x = alpha;
    return t;
}

Tween TweenSystem::FillOf(IFillTarget& target, const Object* owner, float amount, float duration) {
    Tween t = CreateFor(Kind::Fill, &target, owner, duration);
    HotAt(t._index).end.x = amount;
    return t;
}

Tween TweenSystem::Float(float from, float to, float duration, FloatSetter setter,
                         const Object* owner) {
    Tween t = Create(Kind::Float, nullptr, owner, owner != nullptr, duration);
    Hot& hot = HotAt(t._index);
    hot.start.x = from;
    hot.end.x = to;
    RareAt(t._index).setter = std::move(setter);
    return t;
}

Tween TweenSystem::Delay(float seconds, TweenCallback action, bool ignoreTimeScale,
                         const Object* owner) {
    Tween t = Create(Kind::Delay, nullptr, owner, owner != nullptr, seconds);
    HotAt(t._index).ignoreTimeScale = ignoreTimeScale;
    ColdAt(t._index).onComplete = std::move(action);
    return t;
}

void TweenSystem::Link(uint32_t index) {
    Cold& cold = ColdAt(index);
    cold.prevSame = cold.nextSame = TargetIndex::None;
    if (!cold.key) return;
    const uint32_t head = _byTarget.Head(cold.key);
    cold.nextSame = head;
    if (head != TargetIndex::None) ColdAt(head).prevSame = index;
    _byTarget.SetHead(cold.key, index);
}

void TweenSystem::Unlink(uint32_t index) {
    Cold& cold = ColdAt(index);
    if (!cold.key) return;
    if (cold.prevSame != TargetIndex::None)
        ColdAt(cold.prevSame).nextSame = cold.nextSame;
    else
        _byTarget.SetHead(cold.key, cold.nextSame);
    if (cold.nextSame != TargetIndex::None) ColdAt(cold.nextSame).prevSame = cold.prevSame;
    cold.prevSame = cold.nextSame = TargetIndex::None;
}

void TweenSystem::Retire(uint32_t index) {
    Hot& hot = HotAt(index);
    if (hot.state != State::Running) return;
    Unlink(index);
    hot.state = State::Done;
    Cold& cold = ColdAt(index);
    if (++cold.generation == 0) cold.generation = 1;  // 0 is the empty handle's
}

int TweenSystem::KillKey(const void* key) {
    int killed = 0;
    for (uint32_t i = _byTarget.Head(key); i != TargetIndex::None;) {
        const uint32_t next = ColdAt(i).nextSame;
        Retire(i);
        ++killed;
        i = next;
    }
    return killed;
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (uint32_t index : _active)
        if (HotAt(index).state == State::Running) ++count;
    return count;
}

void TweenSystem::ReadCurrent(uint32_t index) {
    Hot& hot = HotAt(index);
    auto* transform = static_cast<Transform*>(hot.target);
    switch (hot.kind) {
        case Kind::Position:
            hot.start = glm::vec4(transform->Position(), 0.0f);
            break;
        case Kind::Scale:
            hot.start = glm::vec4(transform->LocalScale(), 0.0f);
            break;
        case Kind::Shortest:
            hot.start = ToVec4(transform->LocalRotation());
            break;
        case Kind::Beyond360:
            hot.start = glm::vec4(transform->LocalEulerAngles(), 0.0f);
            break;
        case Kind::Color:
            hot.start = ToVec4(static_cast<IColorTarget*>(hot.target)->GetColor());
            break;
        case Kind::Alpha:
            hot.start.x = static_cast<IColorTarget*>(hot.target)->GetColor().a;
            break;
        case Kind::Fill:
            hot.start.x = static_cast<IFillTarget*>(hot.target)->GetFillAmount();
            break;
        case Kind::Float:
        case Kind::Delay:
            break;
    }
}

void TweenSystem::ApplyFrom(uint32_t index) {
    Hot& hot = HotAt(index);
    Cold& cold = ColdAt(index);
    if (hot.kind == Kind::Delay || cold.swapped || hot.elapsed > 0.0 || cold.loopsDone > 0) return;
    cold.swapped = true;
    std::swap(hot.start, hot.end);
    if (hot.kind == Kind::Shortest) PrepareArc(index);
    Write(hot, index, 0.0f);
}

void TweenSystem::NextCycle(uint32_t index) {
    Hot& hot = HotAt(index);
    switch (hot.loopType) {
        case LoopType::Restart:
            break;
        case LoopType::Yoyo:
            hot.backward = !hot.backward;
            break;
        case LoopType::Incremental:
            if (hot.kind == Kind::Shortest) {
                const glm::quat qStart = ToQuat(hot.start);
                const glm::quat qEnd = ToQuat(hot.end);
                const glm::quat step = qEnd * glm::inverse(qStart);
                hot.start = hot.end;
                hot.end = ToVec4(glm::normalize(step * qEnd));
                PrepareArc(index);
            } else {
                const glm::vec4 change = hot.end - hot.start;
                hot.start = hot.end;
                hot.end += change;
                if (hot.kind == Kind::Beyond360) {
                    const glm::vec4 turns(WholeTurnsOff(glm::vec3(hot.start)), 0.0f);
                    hot.start -= turns;
                    hot.end -= turns;
                }
            }
            break;
    }
}

void TweenSystem::PrepareArc(uint32_t index) {
    Hot& hot = HotAt(index);
    Turn& turn = TurnAt(index);
    float cosine = glm::dot(ToQuat(hot.start), ToQuat(hot.end));
    // q and -q are the same orientation; the one nearer the start gives the shorter turn.
    if (cosine < 0.0f) {
        hot.end = ToVec4(-ToQuat(hot.end));
        cosine = -cosine;
    }
    if (cosine > 0.9999f) {
        turn.arc = 0.0f;
        return;
    }
    turn.arc = std::acos(cosine);
    turn.inverseSinArc = 1.0f / std::sin(turn.arc);
}

namespace {
// Spherical blend with the arc measured once per tween rather than every frame.
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float arc, float inverseSinArc,
                float t) {
    if (arc == 0.0f) return glm::normalize(from * (1.0f - t) + to * t);
    return from * (std::sin((1.0f - t) * arc) * inverseSinArc) +
           to * (std::sin(t * arc) * inverseSinArc);
}
}  // namespace

// Inlined into the pass, where most tweens are written.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((always_inline))
#endif
inline void
TweenSystem::Write(Hot& hot, uint32_t index, float t) {
    auto* transform = static_cast<Transform*>(hot.target);
    switch (hot.kind) {
        case Kind::Position:
            transform->SetPosition(glm::vec3(glm::mix(hot.start, hot.end, t)));
            break;
        case Kind::Scale:
            transform->SetLocalScale(glm::vec3(glm::mix(hot.start, hot.end, t)));
            break;
        case Kind::Shortest: {
            const Turn& turn = TurnAt(index);
            transform->SetLocalRotation(Slerp(ToQuat(hot.start), ToQuat(hot.end), turn.arc,
                                              turn.inverseSinArc, t));
            break;
        }
        case Kind::Beyond360:
            transform->SetLocalEulerAngles(glm::vec3(glm::mix(hot.start, hot.end, t)));
            break;
        case Kind::Color:
            static_cast<IColorTarget*>(hot.target)
                ->SetColor(ToColor(glm::mix(hot.start, hot.end, t)));
            break;
        case Kind::Alpha: {
            auto* target = static_cast<IColorTarget*>(hot.target);
            target->SetColor(target->GetColor().WithAlpha(glm::mix(hot.start.x, hot.end.x, t)));
            break;
        }
        case Kind::Fill:
            static_cast<IFillTarget*>(hot.target)
                ->SetFillAmount(glm::mix(hot.start.x, hot.end.x, t));
            break;
        case Kind::Float: {
            const FloatSetter& setter = RareAt(index).setter;
            if (setter) setter(glm::mix(hot.start.x, hot.end.x, t));
            break;
        }
        case Kind::Delay:
            break;
    }
}

void TweenSystem::Advance(uint32_t index, double dt) {
    // Slots live in fixed chunks, so these references survive callbacks that start tweens.
    Hot& hot = HotAt(index);
    Cold& cold = ColdAt(index);
    const double duration = hot.duration;
    bool finished = duration <= 0.0;
    if (!finished) {
        hot.elapsed += dt;
        for (int cycles = 0; hot.elapsed >= duration - EndTolerance;) {
            if (cold.loops >= 0 && cold.loopsDone + 1 >= cold.loops) {
                finished = true;
                break;
            }
            if (++cycles > MaxCyclesPerFrame) {
                hot.elapsed = std::fmod(hot.elapsed, duration);
                break;
            }
            hot.elapsed = std::max(0.0, hot.elapsed - duration);
            if (cold.loops >= 0) ++cold.loopsDone;
            NextCycle(index);
        }
    }
    float progress = finished ? 1.0f : static_cast<float>(hot.elapsed / duration);
    if (hot.backward) progress = 1.0f - progress;
    Write(hot, index, EaseValue(hot.ease, progress));
    if (hot.hasUpdate) RareAt(index).onUpdate();
    // The update callback may have killed this very tween. A slot is only reused after the
    // pass has moved past it, so its state still tells.
    if (hot.state != State::Running || !finished) return;
    Retire(index);
    if (cold.onComplete) cold.onComplete();
}

void TweenSystem::Prefetch(uint32_t index) const {
#if defined(__GNUC__) || defined(__clang__)
    // One line holds what a frame reads, but for a turn's arc: its line is shared by eight
    // slots, so fetching it for every kind costs little, where asking the kind here would
    // wait for the first line.
    const Chunk& chunk = *_chunks[index / ChunkSize];
    __builtin_prefetch(&chunk.hot[index % ChunkSize]);
    __builtin_prefetch(&chunk.turn[index % ChunkSize]);
#else
    (void)index;
#endif
}

double TweenSystem::FrameTime(const Hot& hot, const TimeState& time) {
    if (hot.ignoreTimeScale) return time.unscaledDeltaTime;
    // A paused frame has no scaled time of its own: what runs over it keeps the time scale.
    return time.paused ? time.unscaledDeltaTime * time.timeScale : time.deltaTime;
}

void TweenSystem::OnLateUpdate() {
    const TimeState& time = _engine.Time();
    const int frame = time.frameCount;
    // One pass advances the running tweens and drops the ended ones from the list.
    const size_t count = _active.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // Slots are reused in any order; fetching a few ahead hides most of the misses.
        if (i + PrefetchDistance < count) Prefetch(_active[i + PrefetchDistance]);
        const uint32_t index = _active[i];
        Hot& hot = HotAt(index);
        if (hot.state == State::Running && !hot.paused && hot.createdFrame != frame &&
            (!time.paused || hot.runWhilePaused)) {
            const double dt = FrameTime(hot, time);
            const double duration = hot.duration;
            const double elapsed = hot.elapsed + dt;
            if (elapsed < duration - EndTolerance && !hot.hasUpdate) {
                // Inside a cycle and with no callback to run, as most tweens are on most
                // frames: what Advance would do, without its checks.
                hot.elapsed = elapsed;
                float progress = static_cast<float>(elapsed / duration);
                if (hot.backward) progress = 1.0f - progress;
                Write(hot, index, EaseValue(hot.ease, progress));
                _active[kept++] = index;
                continue;
            }
            Advance(index, dt);
        }
        if (hot.state == State::Running)
            _active[kept++] = index;
        else
            Release(index);
    }
    // Tweens started by callbacks during the pass follow; they first move next frame.
    for (size_t i = count; i < _active.size(); ++i) _active[kept++] = _active[i];
    _active.resize(kept);
}

void TweenSystem::Release(uint32_t index) {
    Hot& hot = HotAt(index);
    // Only a float has a setter, and only a tween marked for it an update callback.
    if (hot.kind == Kind::Float || hot.hasUpdate) {
        Rare& rare = RareAt(index);
        rare.setter.Reset();
        rare.onUpdate.Reset();
    }
    hot.state = State::Free;
    hot.target = nullptr;
    hot.hasUpdate = false;
    Cold& cold = ColdAt(index);
    cold.key = nullptr;
    cold.owned = false;
    cold.onComplete.Reset();
    // The ring holds every slot at most once, so it never overflows.
    size_t at = _freeHead + _freeCount++;
    if (at >= _free.size()) at -= _free.size();
    _free[at] = index;
}

void TweenSystem::OnSceneUnloading() {
    for (uint32_t index : _active)
        if (!ColdAt(index).owned) Retire(index);
}

void TweenSystem::OnObjectDestroyed(GameObject& object) {
    if (_byTarget.Count() == 0) return;
    KillKey(static_cast<const Object*>(&object));
    KillKey(&object.GetTransform());
    for (auto& component : object.Components())
        KillKey(static_cast<const Object*>(component.get()));
}

}  // namespace engine
