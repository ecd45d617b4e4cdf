#include "engine/tween/tween_system.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Frame times summed in floats land a hair short of round durations; a tween that is this
// close to its end has reached it.
constexpr double EndTolerance = 1e-6;
// A looping tween far shorter than a frame would otherwise spin through countless cycles.
constexpr int MaxCyclesPerFrame = 1000;

constexpr int InitialChunks = 4;
constexpr size_t PrefetchDistance = 8;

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
glm::vec3 WholeTurnsOff(const glm::vec3& degrees) {
    return 360.0f * glm::floor(degrees / 360.0f);
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : _engine(engine) {
    _free.reserve(InitialChunks * ChunkSize);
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
    for (size_t i = ChunkSize; i-- > 0;) _free.push_back(base + static_cast<uint32_t>(i));
}

const void* TweenSystem::KeyOf(const IColorTarget& target) {
    if (auto* object = dynamic_cast<const Object*>(&target)) return object;
    return &target;
}

const void* TweenSystem::KeyOf(const IFillTarget& target) {
    if (auto* object = dynamic_cast<const Object*>(&target)) return object;
    return &target;
}

template <class Target>
Tween TweenSystem::CreateFor(Kind kind, Target& target, float duration) {
    // A component is watched through its life token; any other target must outlive its tweens.
    if (auto* object = dynamic_cast<const Object*>(&target))
        return Create(kind, &target, object, object->Life(), duration);
    return Create(kind, &target, &target, nullptr, duration);
}

TweenSystem::Slot* TweenSystem::Running(uint32_t index, uint32_t generation) {
    if (index >= _chunks.size() * ChunkSize) return nullptr;
    Slot& slot = At(index);
    return slot.state == State::Running && slot.generation == generation ? &slot : nullptr;
}

const TweenSystem::Slot* TweenSystem::Running(uint32_t index, uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->Running(index, generation);
}

Tween TweenSystem::Create(Kind kind, void* target, const void* key, std::shared_ptr<LifeToken> life,
                          float duration) {
    if (_free.empty()) AddChunk();
    const uint32_t index = _free.back();
    _free.pop_back();
    Slot& slot = At(index);
    slot.state = State::Running;
    slot.kind = kind;
    slot.ease = DefaultEase;
    slot.loopType = LoopType::Restart;
    slot.paused = false;
    slot.ignoreTimeScale = false;
    slot.runWhilePaused = false;
    slot.swapped = false;
    slot.hasUpdate = false;
    slot.backward = false;
    slot.loops = 1;
    slot.loopsDone = 0;
    slot.createdFrame = _engine.Time().frameCount;
    slot.duration = duration > 0.0f ? duration : 0.0f;
    slot.elapsed = 0.0;
    slot.target = target;
    slot.key = key;
    slot.life = std::move(life);
    ReadCurrent(slot);
    Link(index);
    _active.push_back(index);
    return Tween(this, index, slot.generation);
}

Tween TweenSystem::Move(Transform& transform, const glm::vec3& to, float duration) {
    Tween t =
        Create(Kind::Position, &transform, &transform, transform.GetGameObject().Life(), duration);
    At(t._index).end = glm::vec4(to, 0.0f);
    return t;
}

Tween TweenSystem::Scale(Transform& transform, const glm::vec3& to, float duration) {
    Tween t =
        Create(Kind::Scale, &transform, &transform, transform.GetGameObject().Life(), duration);
    At(t._index).end = glm::vec4(to, 0.0f);
    return t;
}

Tween TweenSystem::Rotate(Transform& transform, const glm::vec3& euler, float duration,
                          RotateMode mode) {
    const Kind kind = mode == RotateMode::Shortest ? Kind::Shortest : Kind::Beyond360;
    Tween t = Create(kind, &transform, &transform, transform.GetGameObject().Life(), duration);
    Slot& slot = At(t._index);
    slot.end = glm::vec4(euler, 0.0f);
    slot.qEnd = Transform::EulerToQuat(euler);
    PrepareArc(slot);
    return t;
}

Tween TweenSystem::Color(IColorTarget& target, const engine::Color& to, float duration) {
    Tween t = CreateFor(Kind::Color, target, duration);
    At(t._index).end = ToVec4(to);
    return t;
}

Tween TweenSystem::Fade(IColorTarget& target, float alpha, float duration) {
    Tween t = CreateFor(Kind::Alpha, target, duration);
    At(t._index).end.x = alpha;
    return t;
}

Tween TweenSystem::Fill(IFillTarget& target, float amount, float duration) {
    Tween t = CreateFor(Kind::Fill, target, duration);
    At(t._index).end.x = amount;
    return t;
}

Tween TweenSystem::Float(float from, float to, float duration, FloatSetter setter,
                         const Object* owner) {
    Tween t = Create(Kind::Float, nullptr, owner, owner ? owner->Life() : nullptr, duration);
    Slot& slot = At(t._index);
    slot.start.x = from;
    slot.end.x = to;
    slot.setter = std::move(setter);
    return t;
}

Tween TweenSystem::Delay(float seconds, TweenCallback action, bool ignoreTimeScale,
                         const Object* owner) {
    Tween t = Create(Kind::Delay, nullptr, owner, owner ? owner->Life() : nullptr, seconds);
    Slot& slot = At(t._index);
    slot.ignoreTimeScale = ignoreTimeScale;
    slot.onComplete = std::move(action);
    return t;
}

void TweenSystem::Link(uint32_t index) {
    Slot& slot = At(index);
    slot.prevSame = slot.nextSame = TargetIndex::None;
    if (!slot.key) return;
    const uint32_t head = _byTarget.Head(slot.key);
    slot.nextSame = head;
    if (head != TargetIndex::None) At(head).prevSame = index;
    _byTarget.SetHead(slot.key, index);
}

void TweenSystem::Unlink(uint32_t index) {
    Slot& slot = At(index);
    if (!slot.key) return;
    if (slot.prevSame != TargetIndex::None)
        At(slot.prevSame).nextSame = slot.nextSame;
    else
        _byTarget.SetHead(slot.key, slot.nextSame);
    if (slot.nextSame != TargetIndex::None) At(slot.nextSame).prevSame = slot.prevSame;
    slot.prevSame = slot.nextSame = TargetIndex::None;
}

void TweenSystem::Retire(uint32_t index) {
    Slot& slot = At(index);
    if (slot.state != State::Running) return;
    Unlink(index);
    slot.state = State::Done;
    if (++slot.generation == 0) slot.generation = 1;  // 0 is the empty handle's
}

int TweenSystem::KillKey(const void* key) {
    int killed = 0;
    for (uint32_t i = _byTarget.Head(key); i != TargetIndex::None;) {
        const uint32_t next = At(i).nextSame;
        Retire(i);
        ++killed;
        i = next;
    }
    return killed;
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (uint32_t index : _active)
        if (At(index).state == State::Running) ++count;
    return count;
}

void TweenSystem::ReadCurrent(Slot& slot) {
    auto* transform = static_cast<Transform*>(slot.target);
    switch (slot.kind) {
        case Kind::Position:
            slot.start = glm::vec4(transform->Position(), 0.0f);
            break;
        case Kind::Scale:
            slot.start = glm::vec4(transform->LocalScale(), 0.0f);
            break;
        case Kind::Shortest:
            slot.qStart = transform->LocalRotation();
            break;
        case Kind::Beyond360:
            slot.start = glm::vec4(transform->LocalEulerAngles(), 0.0f);
            break;
        case Kind::Color:
            slot.start = ToVec4(static_cast<IColorTarget*>(slot.target)->GetColor());
            break;
        case Kind::Alpha:
            slot.start.x = static_cast<IColorTarget*>(slot.target)->GetColor().a;
            break;
        case Kind::Fill:
            slot.start.x = static_cast<IFillTarget*>(slot.target)->GetFillAmount();
            break;
        case Kind::Float:
        case Kind::Delay:
            break;
    }
}

void TweenSystem::ApplyFrom(Slot& slot) {
    if (slot.kind == Kind::Delay || slot.swapped || slot.elapsed > 0.0 || slot.loopsDone > 0)
        return;
    slot.swapped = true;
    std::swap(slot.start, slot.end);
    std::swap(slot.qStart, slot.qEnd);
    if (slot.kind == Kind::Shortest) PrepareArc(slot);
    Write(slot, 0.0f);
}

void TweenSystem::NextCycle(Slot& slot) {
    switch (slot.loopType) {
        case LoopType::Restart:
            break;
        case LoopType::Yoyo:
            slot.backward = !slot.backward;
            break;
        case LoopType::Incremental:
            if (slot.kind == Kind::Shortest) {
                const glm::quat step = slot.qEnd * glm::inverse(slot.qStart);
                slot.qStart = slot.qEnd;
                slot.qEnd = glm::normalize(step * slot.qEnd);
                PrepareArc(slot);
            } else {
                const glm::vec4 change = slot.end - slot.start;
                slot.start = slot.end;
                slot.end += change;
                if (slot.kind == Kind::Beyond360) {
                    const glm::vec4 turns(WholeTurnsOff(glm::vec3(slot.start)), 0.0f);
                    slot.start -= turns;
                    slot.end -= turns;
                }
            }
            break;
    }
}

void TweenSystem::PrepareArc(Slot& slot) {
    float cosine = glm::dot(slot.qStart, slot.qEnd);
    // q and -q are the same orientation; the one nearer the start gives the shorter turn.
    if (cosine < 0.0f) {
        slot.qEnd = -slot.qEnd;
        cosine = -cosine;
    }
    if (cosine > 0.9999f) {
        slot.arc = 0.0f;
        return;
    }
    slot.arc = std::acos(cosine);
    slot.inverseSinArc = 1.0f / std::sin(slot.arc);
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

void TweenSystem::Write(Slot& slot, float t) {
    auto* transform = static_cast<Transform*>(slot.target);
    switch (slot.kind) {
        case Kind::Position:
            transform->SetPosition(glm::vec3(glm::mix(slot.start, slot.end, t)));
            break;
        case Kind::Scale:
            transform->SetLocalScale(glm::vec3(glm::mix(slot.start, slot.end, t)));
            break;
        case Kind::Shortest:
            transform->SetLocalRotation(
                Slerp(slot.qStart, slot.qEnd, slot.arc, slot.inverseSinArc, t));
            break;
        case Kind::Beyond360:
            transform->SetLocalEulerAngles(glm::vec3(glm::mix(slot.start, slot.end, t)));
            break;
        case Kind::Color:
            static_cast<IColorTarget*>(slot.target)
                ->SetColor(ToColor(glm::mix(slot.start, slot.end, t)));
            break;
        case Kind::Alpha: {
            auto* target = static_cast<IColorTarget*>(slot.target);
            target->SetColor(target->GetColor().WithAlpha(glm::mix(slot.start.x, slot.end.x, t)));
            break;
        }
        case Kind::Fill:
            static_cast<IFillTarget*>(slot.target)
                ->SetFillAmount(glm::mix(slot.start.x, slot.end.x, t));
            break;
        case Kind::Float:
            if (slot.setter) slot.setter(glm::mix(slot.start.x, slot.end.x, t));
            break;
        case Kind::Delay:
            break;
    }
}

void TweenSystem::Advance(uint32_t index, double dt) {
    // Slots live in fixed chunks, so this reference survives callbacks that start tweens.
    Slot& slot = At(index);
    const double duration = slot.duration;
    bool finished = duration <= 0.0;
    if (!finished) {
        slot.elapsed += dt;
        for (int cycles = 0; slot.elapsed >= duration - EndTolerance;) {
            if (slot.loops >= 0 && slot.loopsDone + 1 >= slot.loops) {
                finished = true;
                break;
            }
            if (++cycles > MaxCyclesPerFrame) {
                slot.elapsed = std::fmod(slot.elapsed, duration);
                break;
            }
            slot.elapsed = std::max(0.0, slot.elapsed - duration);
            if (slot.loops >= 0) ++slot.loopsDone;
            NextCycle(slot);
        }
    }
    float progress = finished ? 1.0f : static_cast<float>(slot.elapsed / duration);
    if (slot.backward) progress = 1.0f - progress;
    Write(slot, EaseValue(slot.ease, progress));
    if (slot.hasUpdate) slot.onUpdate();
    // The update callback may have killed this very tween. A slot is only reused after the
    // pass has moved past it, so its state still tells.
    if (slot.state != State::Running || !finished) return;
    Retire(index);
    if (slot.onComplete) slot.onComplete();
}

void TweenSystem::Prefetch(const Slot& slot) {
#if defined(__GNUC__) || defined(__clang__)
    // The header and the values that every kind reads.
    __builtin_prefetch(&slot.state);
    __builtin_prefetch(&slot.start);
#else
    (void)slot;
#endif
}

double TweenSystem::FrameTime(const Slot& slot, const TimeState& time) {
    if (slot.ignoreTimeScale) return time.unscaledDeltaTime;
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
        if (i + PrefetchDistance < count) Prefetch(At(_active[i + PrefetchDistance]));
        const uint32_t index = _active[i];
        Slot& slot = At(index);
        if (slot.state == State::Running && !slot.paused && slot.createdFrame != frame) {
            if (slot.life && !slot.life->alive)
                Retire(index);
            else if (!time.paused || slot.runWhilePaused)
                Advance(index, FrameTime(slot, time));
        }
        if (slot.state == State::Running)
            _active[kept++] = index;
        else
            Release(index);
    }
    // Tweens started by callbacks during the pass follow; they first move next frame.
    for (size_t i = count; i < _active.size(); ++i) _active[kept++] = _active[i];
    _active.resize(kept);
}

void TweenSystem::Release(uint32_t index) {
    Slot& slot = At(index);
    slot.state = State::Free;
    slot.target = nullptr;
    slot.key = nullptr;
    slot.life.reset();
    slot.setter.Reset();
    slot.onUpdate.Reset();
    slot.onComplete.Reset();
    _free.push_back(index);
}

void TweenSystem::OnSceneUnloading() {
    for (uint32_t index : _active)
        if (!At(index).life) Retire(index);
}

}  // namespace engine
