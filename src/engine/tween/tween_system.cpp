#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

// What the pass runs for most tweens is inlined into it whatever the compiler would weigh.
#if defined(__GNUC__) || defined(__clang__)
#define SKYLOCK_TWEEN_INLINE __attribute__((always_inline)) inline
#else
#define SKYLOCK_TWEEN_INLINE inline
#endif

namespace engine {

namespace {

// Frame times summed in floats land a hair short of round durations; a tween that is this
// close to its end has reached it.
constexpr double EndTolerance = 1e-6;
// A looping tween far shorter than a frame would otherwise spin through countless cycles.
constexpr int MaxCyclesPerFrame = 1000;

constexpr int InitialChunks = 4;
constexpr size_t PrefetchDistance = 32;
// Where the line fetched ahead has arrived, and tells what else to fetch: far enough behind
// the fetch that the line is in even when the tweens between are quick to run (positions).
constexpr size_t PrefetchBesideDistance = 8;
constexpr size_t PrefetchAbove = 4096;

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

// Brings Euler angles near zero by whole turns, which changes no orientation; an endless
// spin would otherwise lose float precision as its angles grow.
glm::vec3 WholeTurnsOff(const glm::vec3& degrees) {
    // Returns the turns to subtract, not the reduced angle: 750 gives 720, leaving 30, and -90
    // gives -360, leaving 270.
    return 360.0f * glm::floor(degrees / 360.0f);
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine)
    : _engine(engine), _lastTurnEnd(ToVec4(Transform::EulerToQuat(_lastTurnAngles))) {
    _active.reserve(InitialChunks * ChunkSize);
    for (int i = 0; i < InitialChunks; ++i) AddChunk();
}

TweenSystem::~TweenSystem() {
    // Without this, a later engine at the same address would match the cache and be handed a
    // destroyed system.
    if (g_cachedSystem == this) {
        g_cachedSystem = nullptr;
        g_cachedEngine = nullptr;
    }
}

TweenSystem& TweenSystem::Current() {
    Engine& engine = Engine::Current();
    if (&engine == g_cachedEngine) return *g_cachedSystem;
    auto* system = engine.GetSystem<TweenSystem>();
    // A failed lookup is not cached, so a call made after the module is installed succeeds.
    if (!system) throw std::logic_error("the tween module is not installed in this engine");
    g_cachedEngine = &engine;
    g_cachedSystem = system;
    return *system;
}

void TweenSystem::AddChunk() {
    const auto base = static_cast<uint32_t>(_chunks.size() * ChunkSize);
    _chunks.push_back(std::make_unique<Chunk>());
    _hot.resize(_chunks.size() * ChunkSize);
    // The ring of free slots grows with the pool: the free ones first, in their order, then
    // the new slots in ascending order. The pool grows only once every slot is taken, when
    // the ring is empty and nothing has to be moved.
    if (_freeCount > 0) {
        std::vector<FreeSlot> ring(_freeCount);
        for (size_t i = 0; i < _freeCount; ++i) ring[i] = _free[(_freeHead + i) % _free.size()];
        std::copy(ring.begin(), ring.end(), _free.begin());
    }
    _freeHead = 0;
    _free.resize(_chunks.size() * ChunkSize);
    for (size_t i = 0; i < ChunkSize; ++i)
        _free[_freeCount + i] = {base + static_cast<uint32_t>(i), 1};
    _freeCount += ChunkSize;
    // Room for a note of every slot's turn; the notes made so far stay as they are.
    _pendingTurns.resize(_hot.size());
}

const void* TweenSystem::KeyOf(const IColorTarget& target) {
    // The key must be the address of the Object part, since OnObjectDestroyed looks tweens up by
    // that. The interface may sit at another address inside the same object. A target that is no
    // Object is keyed by its interface address.
    if (auto* object = dynamic_cast<const Object*>(&target)) return object;
    return &target;
}

const void* TweenSystem::KeyOf(const IFillTarget& target) {
    if (auto* object = dynamic_cast<const Object*>(&target)) return object;
    return &target;
}

Tween TweenSystem::CreateFor(Kind kind, void* target, const Object* owner, float duration,
                             const glm::vec4& end) {
    // A component's tweens end as it is destroyed; any other target must outlive its tweens.
    if (owner) return Create(kind, target, owner, true, duration, end);
    return Create(kind, target, target, false, duration, end);
}

Tween TweenSystem::Create(Kind kind, void* target, const void* key, bool owned, float duration,
                          const glm::vec4& end) {
    if (_freeCount == 0) AddChunk();
    const FreeSlot slot = _free[_freeHead];
    if (++_freeHead == _free.size()) _freeHead = 0;
    --_freeCount;
    const uint32_t index = slot.index;
    // The target's value is read first: a colour target's getter is the game's own code,
    // which may start a tween and move the lines.
    const glm::vec4 start = CurrentValue(kind, target);
    // Every field of the line is written in place, each group of bits whole, so the slot's
    // old line is never read. (A line built aside and copied in was read back in 16-byte
    // pieces from the narrower stores that built it, which the processor cannot forward.)
    Hot& fresh = HotAt(index);
    fresh.state = State::Running;
    fresh.kind = kind;
    fresh.ease = DefaultEase;
    fresh.paused = false;
    fresh.ignoreTimeScale = false;
    fresh.runWhilePaused = false;
    fresh.backward = false;
    fresh.hasUpdate = false;
    fresh.hasComplete = false;
    fresh.lastCycle = true;  // one cycle unless SetLoops says more
    fresh.nearTurn = false;
    fresh.generation = slot.generation;
    fresh.createdFrame = static_cast<uint32_t>(_engine.Time().frameCount);
    fresh.laterOnTarget = false;
    fresh.duration = duration > 0.0f ? duration : 0.0f;
    fresh.elapsed = 0.0;
    fresh.target = target;
    fresh.start = start;
    fresh.end = end;
    if (kind == Kind::Shortest) PrepareTurn(fresh, index);
    Link& link = LinkAt(index);
    link = Link{};
    link.owned = owned;
    const uint32_t earlier = LinkToKey(index, key);
    // The earlier tween, if a turn, may have its writes replaced by this one's.
    if (kind == Kind::Shortest && earlier != TargetIndex::None) HotAt(earlier).laterOnTarget = true;
    _active.push_back(index);
    return Tween(this, index, slot.generation);
}

Tween TweenSystem::Move(Transform& transform, const glm::vec3& to, float duration) {
    return Create(Kind::Position, &transform, &transform, true, duration, glm::vec4(to, 0.0f));
}

Tween TweenSystem::Scale(Transform& transform, const glm::vec3& to, float duration) {
    return Create(Kind::Scale, &transform, &transform, true, duration, glm::vec4(to, 0.0f));
}

Tween TweenSystem::Rotate(Transform& transform, const glm::vec3& euler, float duration,
                          RotateMode mode) {
    if (mode == RotateMode::Shortest) {
        // The same angles to the bit make the same quaternion.
        if (std::memcmp(&euler, &_lastTurnAngles, sizeof euler) != 0) {
            _lastTurnAngles = euler;
            _lastTurnEnd = ToVec4(Transform::EulerToQuat(euler));
        }
        return Create(Kind::Shortest, &transform, &transform, true, duration, _lastTurnEnd);
    }
    return Create(Kind::Beyond360, &transform, &transform, true, duration, glm::vec4(euler, 0.0f));
}

Tween TweenSystem::ColorOf(IColorTarget& target, const Object* owner, const engine::Color& to,
                           float duration) {
    return CreateFor(Kind::Color, &target, owner, duration, ToVec4(to));
}

Tween TweenSystem::FadeOf(IColorTarget& target, const Object* owner, float alpha, float duration) {
    return CreateFor(Kind::Alpha, &target, owner, duration, glm::vec4(alpha, 0.0f, 0.0f, 0.0f));
}

Tween TweenSystem::FillOf(IFillTarget& target, const Object* owner, float amount, float duration) {
    return CreateFor(Kind::Fill, &target, owner, duration, glm::vec4(amount, 0.0f, 0.0f, 0.0f));
}

Tween TweenSystem::Float(float from, float to, float duration, FloatSetter setter,
                         const Object* owner) {
    Tween t = Create(Kind::Float, nullptr, owner, owner != nullptr, duration,
                     glm::vec4(to, 0.0f, 0.0f, 0.0f));
    HotAt(t._index).start.x = from;
    RareAt(t._index).setter = std::move(setter);
    return t;
}

Tween TweenSystem::Delay(float seconds, TweenCallback action, bool ignoreTimeScale,
                         const Object* owner) {
    Tween t = Create(Kind::Delay, nullptr, owner, owner != nullptr, seconds, glm::vec4(0.0f));
    HotAt(t._index).ignoreTimeScale = ignoreTimeScale;
    SetComplete(t._index, action);
    return t;
}

void TweenSystem::SetComplete(uint32_t index, TweenCallback& callback) {
    Hot& hot = HotAt(index);
    TweenCallback& complete = CompleteAt(index);
    const bool set = static_cast<bool>(callback);
    // A slot's completion is empty while its line says it has none (Release empties it), so a
    // tween's first completion is stored without reading the slot's old one, which a slot
    // reused after many others is rarely in the caches.
    if (hot.hasComplete)
        complete = std::move(callback);
    else
        complete.TakeIntoEmpty(callback);
    hot.hasComplete = set;
}

uint32_t TweenSystem::LinkToKey(uint32_t index, const void* key) {
    Link& link = LinkAt(index);
    link.key = key;
    link.prevSame = link.nextSame = TargetIndex::None;
    if (!key) return TargetIndex::None;
    uint32_t& head = _byTarget.HeadSlot(key, link.entry);
    const uint32_t earlier = head;
    link.nextSame = earlier;
    if (earlier != TargetIndex::None) LinkAt(earlier).prevSame = index;
    head = index;
    return earlier;
}

void TweenSystem::Unlink(uint32_t index) {
    Link& link = LinkAt(index);
    if (!link.key) return;
    if (link.prevSame != TargetIndex::None)
        LinkAt(link.prevSame).nextSame = link.nextSame;
    else
        _byTarget.SetHead(link.key, link.nextSame, link.entry);
    if (link.nextSame != TargetIndex::None) LinkAt(link.nextSame).prevSame = link.prevSame;
    link.prevSame = link.nextSame = TargetIndex::None;
}

void TweenSystem::MarkDone(Hot& hot) {
    // Its handles see it ended by its state; the slot's next tween carries a new generation.
    hot.state = State::Done;
}

void TweenSystem::Retire(uint32_t index) {
    Hot& hot = HotAt(index);
    if (hot.state != State::Running) return;
    Unlink(index);
    MarkDone(hot);
}

int TweenSystem::KillKey(const void* key) {
    // The whole list leaves the index at once; each of its tweens is running. A killed
    // tween's links are not read again (a start writes them anew), and the last tween by the
    // list's count, which is never short, is the last of the list: its links are not read
    // either, so killing a target's only tween reads nothing of it.
    int killed = 0;
    const TargetIndex::List list = _byTarget.Take(key);
    uint32_t i = list.head;
    for (uint32_t left = list.count; i != TargetIndex::None; --left) {
        MarkDone(HotAt(i));
        ++killed;
        if (left == 1) break;
        i = LinkAt(i).nextSame;
    }
    return killed;
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (uint32_t index : _active)
        if (HotAt(index).state == State::Running) ++count;
    return count;
}

glm::vec4 TweenSystem::CurrentValue(Kind kind, void* target) {
    auto* transform = static_cast<Transform*>(target);
    switch (kind) {
        case Kind::Position:
            return glm::vec4(transform->Position(), 0.0f);
        case Kind::Scale:
            return glm::vec4(transform->LocalScale(), 0.0f);
        case Kind::Shortest:
            return ToVec4(transform->LocalRotation());
        case Kind::Beyond360:
            return glm::vec4(transform->LocalEulerAngles(), 0.0f);
        case Kind::Color:
            return ToVec4(static_cast<IColorTarget*>(target)->GetColor());
        case Kind::Alpha:
            return {static_cast<IColorTarget*>(target)->GetColor().a, 0.0f, 0.0f, 0.0f};
        case Kind::Fill:
            return {static_cast<IFillTarget*>(target)->GetFillAmount(), 0.0f, 0.0f, 0.0f};
        case Kind::Float:
        case Kind::Delay:
            break;
    }
    return glm::vec4(0.0f);
}

void TweenSystem::ApplyFrom(uint32_t index) {
    Hot& hot = HotAt(index);
    Link& link = LinkAt(index);
    if (hot.kind == Kind::Delay || link.swapped || hot.elapsed > 0.0 || link.loopsDone > 0) return;
    link.swapped = true;
    std::swap(hot.start, hot.end);
    if (hot.kind == Kind::Shortest) PrepareTurn(hot, index);
    Write(hot, index, 0.0f);
}

void TweenSystem::NextCycle(uint32_t index) {
    Hot& hot = HotAt(index);
    switch (LinkAt(index).loopType) {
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
                PrepareTurn(hot, index);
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

TweenSystem::Turn TweenSystem::PrepareArc(const glm::vec4& start, glm::vec4& end) {
    float cosine = glm::dot(ToQuat(start), ToQuat(end));
    // q and -q are the same orientation; the one nearer the start gives the shorter turn.
    if (cosine < 0.0f) {
        end = ToVec4(-ToQuat(end));
        cosine = -cosine;
    }
    if (cosine > 0.9999f) return {};
    const float arc = std::acos(cosine);
    return {arc, 1.0f / std::sin(arc)};
}

void TweenSystem::PrepareTurn(Hot& hot, uint32_t index) {
    const Turn turn = PrepareArc(hot.start, hot.end);
    hot.nearTurn = turn.arc == 0.0f;
    if (!hot.nearTurn) TurnAt(index) = turn;
}

namespace {
// The linear blend of a turn too near for its arc to tell.
SKYLOCK_TWEEN_INLINE glm::quat NearBlend(const glm::quat& from, const glm::quat& to, float t) {
    return glm::normalize(from * (1.0f - t) + to * t);
}
// Spherical blend with the arc measured once per tween rather than every frame.
SKYLOCK_TWEEN_INLINE glm::quat Slerp(const glm::quat& from, const glm::quat& to, float arc,
                                     float inverseSinArc, float t) {
    return from * (std::sin((1.0f - t) * arc) * inverseSinArc) +
           to * (std::sin(t * arc) * inverseSinArc);
}
}  // namespace

template <TweenSystem::Kind K>
SKYLOCK_TWEEN_INLINE void TweenSystem::WriteAs(Hot& hot, uint32_t index, float t) {
    auto* transform = static_cast<Transform*>(hot.target);
    if constexpr (K == Kind::Position) {
        transform->SetPosition(glm::vec3(glm::mix(hot.start, hot.end, t)));
    } else if constexpr (K == Kind::Scale) {
        transform->SetLocalScale(glm::vec3(glm::mix(hot.start, hot.end, t)));
    } else if constexpr (K == Kind::Shortest) {
        if (hot.nearTurn) {
            transform->SetLocalRotation(NearBlend(ToQuat(hot.start), ToQuat(hot.end), t));
        } else {
            const Turn& turn = TurnAt(index);
            transform->SetLocalRotation(
                Slerp(ToQuat(hot.start), ToQuat(hot.end), turn.arc, turn.inverseSinArc, t));
        }
    } else if constexpr (K == Kind::Beyond360) {
        transform->SetLocalEulerAngles(glm::vec3(glm::mix(hot.start, hot.end, t)));
    } else if constexpr (K == Kind::Color) {
        static_cast<IColorTarget*>(hot.target)->SetColor(ToColor(glm::mix(hot.start, hot.end, t)));
    } else if constexpr (K == Kind::Alpha) {
        static_cast<IColorTarget*>(hot.target)->SetAlpha(glm::mix(hot.start.x, hot.end.x, t));
    } else if constexpr (K == Kind::Fill) {
        static_cast<IFillTarget*>(hot.target)->SetFillAmount(glm::mix(hot.start.x, hot.end.x, t));
    } else if constexpr (K == Kind::Float) {
        const FloatSetter& setter = RareAt(index).setter;
        if (setter) setter(glm::mix(hot.start.x, hot.end.x, t));
    }
}

// Kept out of the pass's loop, whose plainest case stays small.
void TweenSystem::Write(Hot& hot, uint32_t index, float t) {
    switch (hot.kind) {
        case Kind::Position:
            WriteAs<Kind::Position>(hot, index, t);
            break;
        case Kind::Scale:
            WriteAs<Kind::Scale>(hot, index, t);
            break;
        case Kind::Shortest:
            WriteAs<Kind::Shortest>(hot, index, t);
            break;
        case Kind::Beyond360:
            WriteAs<Kind::Beyond360>(hot, index, t);
            break;
        case Kind::Color:
            WriteAs<Kind::Color>(hot, index, t);
            break;
        case Kind::Alpha:
            WriteAs<Kind::Alpha>(hot, index, t);
            break;
        case Kind::Fill:
            WriteAs<Kind::Fill>(hot, index, t);
            break;
        case Kind::Float:
            WriteAs<Kind::Float>(hot, index, t);
            break;
        case Kind::Delay:
            break;
    }
}

void TweenSystem::Advance(uint32_t index, double dt) {
    // The loop counts live in fixed chunks, so this reference survives callbacks that start
    // tweens; the every-frame line is looked up again after them.
    Hot& hot = HotAt(index);
    Link& link = LinkAt(index);
    const double duration = hot.duration;
    bool finished = duration <= 0.0;
    if (!finished) {
        hot.elapsed += dt;
        for (int cycles = 0; hot.elapsed >= duration - EndTolerance;) {
            if (hot.lastCycle) {
                finished = true;
                break;
            }
            if (++cycles > MaxCyclesPerFrame) {
                hot.elapsed = std::fmod(hot.elapsed, duration);
                break;
            }
            hot.elapsed = std::max(0.0, hot.elapsed - duration);
            if (link.loops >= 0) {
                ++link.loopsDone;
                hot.lastCycle = LastCycle(link);
            }
            NextCycle(index);
        }
    }
    float progress = finished ? 1.0f : static_cast<float>(hot.elapsed / duration);
    if (hot.backward) progress = 1.0f - progress;
    Write(hot, index, EaseValue(hot.ease, progress));
    // The write (a game's setter) and the update callback may start tweens, so the line is
    // looked up again after each. The callback may also have killed this very tween; a slot
    // is only reused after the pass has moved past it, so its state still tells.
    if (HotAt(index).hasUpdate) RareAt(index).onUpdate();
    Hot& now = HotAt(index);
    if (now.state != State::Running || !finished) return;
    Retire(index);
    if (now.hasComplete) CompleteAt(index)();
}

SKYLOCK_TWEEN_INLINE float TweenSystem::EasedWithinCycle(const Hot& hot, double elapsed,
                                                         double duration) {
    float progress = static_cast<float>(elapsed / duration);
    if (hot.backward) progress = 1.0f - progress;
    // The default ease, which most tweens keep, is worked out in place.
    return hot.ease == DefaultEase ? EaseValue(DefaultEase, progress)
                                   : EaseValue(hot.ease, progress);
}

SKYLOCK_TWEEN_INLINE void TweenSystem::WriteRunningTurn(uint32_t index) {
    Hot& hot = HotAt(index);
    WriteAs<Kind::Shortest>(hot, index, EasedWithinCycle(hot, hot.elapsed, hot.duration));
}

SKYLOCK_TWEEN_INLINE void TweenSystem::DeferTurn(Transform& target, uint32_t index,
                                                 bool laterOnTarget) {
    // A transform's note is one past its place in the list; 0 when it has none.
    const uint32_t note = target._pendingTurn;
    if (note != 0) {
        _pendingTurns[note - 1].slot = index;
        return;
    }
    if (!laterOnTarget) {
        WriteRunningTurn(index);
        return;
    }
    _pendingTurns[_pendingCount] = {&target, index};
    target._pendingTurn = static_cast<uint32_t>(++_pendingCount);
}

void TweenSystem::WritePendingTurns() {
    for (size_t i = 0; i < _pendingCount; ++i) {
        const PendingTurn& note = _pendingTurns[i];
        note.target->_pendingTurn = 0;
        WriteRunningTurn(note.slot);
    }
    _pendingCount = 0;
}

SKYLOCK_TWEEN_INLINE void TweenSystem::Prefetch(uint32_t index) const {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(&_hot[index]);
#else
    (void)index;
#endif
}

SKYLOCK_TWEEN_INLINE void TweenSystem::PrefetchBeside(uint32_t index, const Clock& clock) const {
#if defined(__GNUC__) || defined(__clang__)
    // The line was fetched a while ago and has arrived; it tells what else this frame will
    // read: for a tween that ends (or was killed) its link to the target's other tweens and
    // its completion. (A turn is written, reading its arc, only if no later one replaces it.)
    const Hot& hot = _hot[index];
    const Chunk& chunk = *_chunks[index / ChunkSize];
    const size_t at = index % ChunkSize;
    bool ends = hot.state == State::Done;
    if (hot.state == State::Running) {
        const double dt = hot.ignoreTimeScale ? clock.unscaled : clock.scaled;
        ends = hot.elapsed + dt >= hot.duration - EndTolerance;
        if (ends) __builtin_prefetch(&chunk.link[at]);
    }
    if (ends && hot.hasComplete) __builtin_prefetch(&chunk.complete[at]);
#else
    (void)index;
    (void)clock;
#endif
}

TweenSystem::Clock TweenSystem::ClockOf(const TimeState& time) {
    // A paused frame has no scaled time of its own: what runs over it keeps the time scale.
    const double scaled = time.paused ? time.unscaledDeltaTime * time.timeScale : time.deltaTime;
    return {scaled, time.unscaledDeltaTime, time.paused};
}

void TweenSystem::OnLateUpdate() {
    const TimeState& time = _engine.Time();
    const auto frame = static_cast<uint32_t>(time.frameCount);
    // One pass advances the running tweens and drops the ended ones from the list.
    const size_t count = _active.size();
    // Slots are reused in any order; in a pass too large for the caches, fetching a few ahead
    // hides most of the misses.
    const bool fetchAhead = count > PrefetchAbove;
    Clock clock = ClockOf(time);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (fetchAhead) {
            if (i + PrefetchDistance < count) Prefetch(_active[i + PrefetchDistance]);
            if (i + PrefetchBesideDistance < count)
                PrefetchBeside(_active[i + PrefetchBesideDistance], clock);
        }
        const uint32_t index = _active[i];
        Hot& hot = HotAt(index);
        if (hot.state == State::Running && !hot.paused &&
            static_cast<uint32_t>(hot.createdFrame) != frame &&
            (!clock.paused || hot.runWhilePaused)) {
            const double dt = hot.ignoreTimeScale ? clock.unscaled : clock.scaled;
            const double duration = hot.duration;
            const double elapsed = hot.elapsed + dt;
            if (elapsed < duration - EndTolerance && !hot.hasUpdate) {
                // Inside a cycle and with no callback to run, as most tweens are on most
                // frames: what Advance would do, without its checks.
                hot.elapsed = elapsed;
                const Kind kind = hot.kind;
                if (kind == Kind::Shortest) {
                    DeferTurn(*static_cast<Transform*>(hot.target), index, hot.laterOnTarget);
                    _active[kept++] = index;
                    continue;
                }
                const float eased = EasedWithinCycle(hot, elapsed, duration);
                // A scale's write reads nothing; any other may read a noted rotation.
                if (kind != Kind::Scale && _pendingCount > 0) WritePendingTurns();
                // The commonest kind after a turn, a position, is written without a dispatch.
                if (kind == Kind::Position) {
                    WriteAs<Kind::Position>(hot, index, eased);
                    _active[kept++] = index;
                    continue;
                }
                Write(hot, index, eased);
                // A colour, fill or float target is the game's own and may pause the game or
                // change the time scale as it is written; the rest of the pass sees that.
                if (kind >= Kind::Color) clock = ClockOf(time);
                _active[kept++] = index;
                continue;
            }
            if (_pendingCount > 0) WritePendingTurns();
            Advance(index, dt);
            clock = ClockOf(time);
        }
        if (HotAt(index).state == State::Running) {
            _active[kept++] = index;
        } else {
            Release(index);
        }
    }
    if (_pendingCount > 0) WritePendingTurns();
    // Tweens started by callbacks during the pass follow; they first move next frame.
    for (size_t i = count; i < _active.size(); ++i) _active[kept++] = _active[i];
    _active.resize(kept);
}

void TweenSystem::Release(uint32_t index) {
    const Hot& ended = HotAt(index);
    const bool hasComplete = ended.hasComplete;
    // The callables' captures are the game's, and their ends may read a transform.
    if (_pendingCount > 0 && (ended.kind == Kind::Float || ended.hasUpdate || hasComplete))
        WritePendingTurns();
    // Only a float has a setter, and only a tween marked for it an update callback.
    if (ended.kind == Kind::Float || ended.hasUpdate) {
        Rare& rare = RareAt(index);
        rare.setter.Reset();
        rare.onUpdate.Reset();
    }
    if (hasComplete) CompleteAt(index).Reset();
    // What the callbacks held is gone (the game's own code), so the line is looked up again.
    // The next start writes the rest of the slot whole.
    Hot& hot = HotAt(index);
    hot.state = State::Free;
    hot.target = nullptr;
    // The ring holds every slot at most once, so it never overflows.
    size_t at = _freeHead + _freeCount++;
    if (at >= _free.size()) at -= _free.size();
    uint32_t next = hot.generation + 1;
    if (next == 0) next = 1;  // 0 is the empty handle's
    _free[at] = {index, next};
}

void TweenSystem::OnSceneUnloading() {
    for (uint32_t index : _active)
        if (!LinkAt(index).owned) Retire(index);
}

void TweenSystem::OnObjectDestroyed(GameObject& object) {
    // Skips the lookups below when no target has a running tween.
    if (_byTarget.Count() == 0) return;
    // The casts yield the same Object address that KeyOf returns, and the transform is looked up
    // by the pointer that Move, Scale and Rotate use as their key.
    KillKey(static_cast<const Object*>(&object));
    KillKey(&object.GetTransform());
    for (auto& component : object.Components())
        KillKey(static_cast<const Object*>(component.get()));
}

}  // namespace engine
