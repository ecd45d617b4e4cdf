#include "engine/physics2d/physics2d_world.h"

#include <box2d/box2d.h>

#include <math.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/touching_pairs.h"
#include "engine/core/transform.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collider_shape.h"
#include "engine/physics2d/rigidbody2d.h"

// What a sync does for each of thousands of colliders a frame is inlined by force: an
// optimising build would otherwise make calls of it, each passing its vectors through memory.
// What only a few colliders need is kept out of it, so that the common path holds its values
// in registers.
#if defined(__GNUC__) || defined(__clang__)
#define SKYLOCK_PER_COLLIDER __attribute__((always_inline)) inline
#define SKYLOCK_RARE __attribute__((noinline))
#else
#define SKYLOCK_PER_COLLIDER inline
#define SKYLOCK_RARE
#endif

namespace engine {

// Where PlacementOf puts an object: `right` is its x axis, whose direction is its angle
// about z. The numbers are apart, not pairs: the loop over thousands of colliders takes them
// one by one, where a build that optimises would pack each pair into one 8-byte word and take
// it apart again, and wait on both.
struct Placement2D {
    float x, y;
    float rightX, rightY;
    float scaleX, scaleY;
    glm::vec2 Position() const { return {x, y}; }
    glm::vec2 Right() const { return {rightX, rightY}; }
    glm::vec2 Scale() const { return {scaleX, scaleY}; }
};

namespace {

constexpr float PoseEpsilon = 1e-5f;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
// Moves Box2D may hold on to before it is asked to take note of them, in all and (a shorter
// list) when a shape is about to be removed.
constexpr size_t MaxPendingMoves = 4096;
constexpr size_t MaxPendingMovesOnRemoval = 256;
// What Box2D's broad phase is sized for when the world is made (see ReserveBox2D): moved
// shapes and candidate pairs between one step and the next.
constexpr int ReservedStack = 32;
constexpr int ReservedMoves = 8192;
constexpr int ReservedPairs = 2048;

// A kept collider's bound is its shape's reach around its position, widened by this share of
// the distances involved (and as much again in units), far more than the rounding of placing
// the shape's points can move them.
constexpr float BoundSlack = 1e-4f;

struct Pose2D {
    glm::vec2 position;
    float angle;  // radians about z
    glm::vec2 scale{1.0f};
};

// The world placement the transform gives (Position(), Right(), LossyScale()), read from its
// parent's kept world values: the many children of one parent cost one product each. The x
// axis is the one rotation * (1, 0, 0) gives, the same numbers without glm's products by zero
// (each of them a zero that a sum then drops, and the last sum adds to the 1 or the 0 of the
// axis, which makes a zero there positive as glm's does).
SKYLOCK_PER_COLLIDER Placement2D PlacementOf(const Transform& t) {
    const Transform::Pose pose = t.WorldPose();
    const glm::quat& q = pose.rotation;
    return {pose.position.x,
            pose.position.y,
            1.0f - 2.0f * (q.y * q.y + q.z * q.z),
            0.0f + 2.0f * (q.z * q.w + q.x * q.y),
            pose.scale.x,
            pose.scale.y};
}

float AngleOf(const glm::vec2& right) {
    return std::atan2(right.y, right.x);
}

Pose2D PoseOf(const Transform& t) {
    const Placement2D p = PlacementOf(t);
    return {p.Position(), AngleOf(p.Right()), p.Scale()};
}

float AngleDifference(float a, float b) {
    return std::abs(std::remainder(a - b, 2.0f * glm::pi<float>()));
}

SKYLOCK_PER_COLLIDER bool Apart(float a, float b) {
    return std::abs(a - b) > PoseEpsilon;
}

SKYLOCK_PER_COLLIDER bool Differs(const glm::vec2& x, const glm::vec2& y) {
    return Apart(x.x, y.x) || Apart(x.y, y.y);
}

bool Differs(const Pose2D& x, const glm::vec2& position, float angle) {
    return Differs(x.position, position) || AngleDifference(x.angle, angle) > PoseEpsilon;
}

// Whether a shape built for one scale is to be built again for the other.
inline bool Rescaled(const glm::vec2& scale, const glm::vec2& built) {
    return Differs(scale, built);
}

// Whether the angles of two x axes differ by more than PoseEpsilon as AngleDifference of
// their AngleOf tells, told from the sine between them where that is clear: a sine above
// 1.5e-5 (or axes more than a quarter turn apart) is an angle above it, one below 5e-6 an
// angle below it, far beyond what atan2f's and the difference's rounding (under 1e-6) and the
// sine's own can move. In between, the angles themselves decide. The sine is compared
// squared, against the squared thresholds times the squared lengths: no root, no division.
enum class Turn { No, Yes, Unclear };
// The axes are (ax, ay) and (bx, by); the sums are glm::dot's.
SKYLOCK_PER_COLLIDER Turn TurnedBeyondEpsilon(float ax, float ay, float bx, float by) {
    if (ax == bx && ay == by) return Turn::No;
    const float norms2 = (ax * ax + ay * ay) * (bx * bx + by * by);
    if (!(norms2 > 1e-12f)) return Turn::Unclear;
    if (ax * bx + ay * by <= 0.0f) return Turn::Yes;
    const float cross = ax * by - ay * bx;
    const float sine2 = cross * cross;
    if (sine2 > 2.25e-10f * norms2) return Turn::Yes;
    if (sine2 < 2.5e-11f * norms2) return Turn::No;
    return Turn::Unclear;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool Accepts(const Collider2D* c, std::uint32_t mask, QueryTriggers triggers) {
    return c && (mask & Layers::Mask(c->Layer())) != 0 &&
           (triggers == QueryTriggers::Collide || !c->IsTrigger());
}

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, std::uint32_t mask, QueryTriggers triggers,
               std::uint32_t (*id)(Collider2D*))
        : _point(point), _mask(mask), _triggers(triggers), _id(id) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (Accepts(c, _mask, _triggers) && fixture->TestPoint(_point) &&
            (!found || _id(c) < _id(found)))
            found = c;
        return true;
    }
    Collider2D* found = nullptr;

private:
    b2Vec2 _point;
    std::uint32_t _mask;
    QueryTriggers _triggers;
    std::uint32_t (*_id)(Collider2D*);
};

// Box2D only makes contacts that involve a dynamic body; a kinematic Rigidbody2D moved by
// code still touches the colliders it passes, found here by overlap tests.
class KinematicOverlaps final : public b2QueryCallback {
public:
    KinematicOverlaps(b2Fixture& fixture, std::vector<std::pair<Collider2D*, Collider2D*>>& out)
        : _fixture(fixture), _out(out) {}
    bool ReportFixture(b2Fixture* other) override {
        b2Body* a = _fixture.GetBody();
        b2Body* b = other->GetBody();
        if (a == b || b->GetType() == b2_dynamicBody) return true;  // Box2D has those
        if (b2TestOverlap(_fixture.GetShape(), 0, other->GetShape(), 0, a->GetTransform(),
                          b->GetTransform()))
            _out.emplace_back(ColliderOf(&_fixture), ColliderOf(other));
        return true;
    }

private:
    b2Fixture& _fixture;
    std::vector<std::pair<Collider2D*, Collider2D*>>& _out;
};

// How far from the body's origin any point of the shape lies, its skin included.
float ReachOf(const ColliderShape& shape) {
    if (shape.isCircle) return shape.circle.m_p.Length() + shape.circle.m_radius;
    float reach = 0.0f;
    for (int i = 0; i < shape.polygon.m_count; ++i)
        reach = std::max(reach, shape.polygon.m_vertices[i].Length());
    return reach + shape.polygon.m_radius;
}

}  // namespace

class Physics2DWorld::ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(std::uint32_t mask, QueryTriggers triggers) : _mask(mask), _triggers(triggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        if (!Accepts(c)) return -1.0f;  // not there: carry on unclipped
        found = c;
        this->point = {point.x, point.y};
        this->normal = {normal.x, normal.y};
        this->fraction = fraction;
        return fraction;
    }
    Collider2D* found = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float fraction = 1.0f;
    bool Accepts(const Collider2D* c) const { return engine::Accepts(c, _mask, _triggers); }

private:
    std::uint32_t _mask;
    QueryTriggers _triggers;
};

// What a sync looks at for a kept collider, small and apart from its shape, so that following
// a moving group reads one short record per collider and its transform.
struct Physics2DWorld::Kept {
    const Transform* transform = nullptr;  // its object's
    std::uint64_t syncedAt = 0;            // the transform clock when it last followed it
    // The pose Box2D would hold for the collider's static body, changed only when the object
    // moves by more than PoseEpsilon, as that body would be: its position and the x axis
    // whose AngleOf is its angle.
    glm::vec2 position{0.0f};
    glm::vec2 right{1.0f, 0.0f};
    glm::vec2 builtScale{0.0f};  // the world scale its shape was built for
    float reach = 0.0f;
    bool placed = false;         // pose and shape both there
    bool transformStale = true;  // the shape's b2Transform is not yet that of the pose
};

// What only queries look at.
struct Physics2DWorld::KeptShape {
    ColliderShape shape;
    b2Transform transform;  // of the kept pose, worked out when a query first needs it
};

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace

Physics2DWorld::Physics2DWorld() : _box2d(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    // Bodies moved by their transforms never build up velocity: letting them sleep would
    // stop their contacts from being updated.
    _box2d->SetAllowSleeping(false);
    _colliders.reserve(256);
    _bounds.reserve(256);
    _kept.reserve(256);
    _shapes.reserve(256);
    _bodies.reserve(64);
    _touching.reserve(64);
    _current.reserve(64);
    _events.reserve(64);
    _overlaps.reserve(16);
    ReserveBox2D();
}

void Physics2DWorld::ReserveBox2D() {
    // Box2D grows its broad phase's buffers of moved shapes and of candidate pairs by
    // doubling, the first time a scene needs more: a level that meets more moves or more pairs
    // late would allocate in its frames. A stack of shapes, touched again and again, grows
    // both here to more than a level needs, and Box2D keeps them. A touched shape is a move
    // each time, and the last of the stack finds every other one when Box2D takes note of its
    // move (the others, moved too, leave the pair to it). The stack is removed before Box2D
    // takes note of the lone shape's moves, which then cost it nothing.
    std::vector<b2Body*> stack;
    stack.reserve(ReservedStack);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < ReservedStack; ++i) {
        b2BodyDef def;
        def.type = b2_staticBody;
        stack.push_back(_box2d->CreateBody(&def));
        stack.back()->CreateFixture(&box, 0.0f);
    }
    b2Fixture* last = stack.back()->GetFixtureList();
    for (int pairs = ReservedStack * (ReservedStack - 1) / 2; pairs < ReservedPairs;
         pairs += ReservedStack - 1)
        last->Refilter();
    TakeNoteNow();
    for (b2Body* b : stack) _box2d->DestroyBody(b);
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* alone = _box2d->CreateBody(&def);
    b2Fixture* touched = alone->CreateFixture(&box, 0.0f);
    for (int moves = 1; moves < ReservedMoves; ++moves) touched->Refilter();
    _box2d->DestroyBody(alone);  // its moves stay listed, as removed shapes
    TakeNoteNow();
}

void Physics2DWorld::TakeNoteNow() {
    _box2d->SetAutoClearForces(false);
    _box2d->Step(0.0f, 0, 0);
    _box2d->SetAutoClearForces(true);
}

Physics2DWorld::~Physics2DWorld() {
    for (Collider2D* c : _colliders) {
        if (!c) continue;
        c->_world = nullptr;
        c->_rigidbody = nullptr;
        c->_ownBody = nullptr;
        c->_fixture = nullptr;
    }
    for (Rigidbody2D* b : _bodies) {
        if (!b) continue;
        b->_world = nullptr;
        b->_body = nullptr;
    }
}

glm::vec2 Physics2DWorld::Gravity() const {
    const b2Vec2 g = _box2d->GetGravity();
    return {g.x, g.y};
}

void Physics2DWorld::SetGravity(const glm::vec2& gravity) {
    _box2d->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void Physics2DWorld::Add(Collider2D& c) {
    if (c._world) return;
    c._world = this;
    c._id = _nextId++;
    c._shapeDirty = true;
    _collidersChanged = true;
    Rigidbody2D* rb = c.GetGameObject().GetComponent<Rigidbody2D>();
    c._rigidbody = rb && rb->_world == this ? rb : nullptr;
    c._index = _colliders.size();
    _colliders.push_back(&c);
    _bounds.push_back(EmptyBound());
    Kept kept;
    kept.transform = &c.GetTransform();
    _kept.push_back(kept);
    _shapes.emplace_back();
}

Physics2DWorld::Bound Physics2DWorld::EmptyBound() {
    return {{Infinity, Infinity}, {-Infinity, -Infinity}};
}

size_t Physics2DWorld::FirstMeeting(size_t from, const glm::vec2& low,
                                    const glm::vec2& high) const {
    // A block of bounds at a time, with no branch but the block's (an optimising build
    // compares the bounds of a block side by side): most bounds meet nothing, and which of
    // their sides lies beyond the box is not for the processor to guess.
    const Bound* bounds = _bounds.data();
    const size_t count = _bounds.size();
    constexpr size_t Block = 8;
    const float lowX = low.x;
    const float lowY = low.y;
    const float highX = high.x;
    const float highY = high.y;
    // 1 where the bound meets the box, its four sides compared without a branch.
    const auto meets = [=](const Bound& b) {
        return unsigned{!(highX < b.min.x)} & unsigned{!(lowX > b.max.x)} &
               unsigned{!(highY < b.min.y)} & unsigned{!(lowY > b.max.y)};
    };
    size_t i = from;
    for (; i + Block <= count; i += Block) {
        unsigned any = 0;
        // Kept a loop: unrolled whole (as -O3 would), its comparisons stay one at a time.
#pragma GCC unroll 1
        for (size_t j = 0; j < Block; ++j) any |= meets(bounds[i + j]);
        if (any != 0) break;
    }
    for (; i < count; ++i)
        if (meets(bounds[i]) != 0) return i;
    return count;
}

bool Physics2DWorld::Keeps(const Collider2D& c) const {
    return _keepsColliders && !c._rigidbody;
}

void Physics2DWorld::Forget(size_t index) {
    _kept[index].placed = false;
    _bounds[index] = EmptyBound();
}

void Physics2DWorld::Remove(Collider2D& c) {
    if (c._world != this) return;
    // A short list of moves keeps the removals of a teardown linear.
    if (_pendingMoves > MaxPendingMovesOnRemoval) TakeNoteOfMoves();
    if (c._ownBody)
        _box2d->DestroyBody(c._ownBody);
    else if (c._fixture && c._rigidbody && c._rigidbody->_body)
        c._rigidbody->_body->DestroyFixture(c._fixture);
    c._ownBody = nullptr;
    c._fixture = nullptr;
    c._rigidbody = nullptr;
    c._world = nullptr;
    _colliders[c._index] = nullptr;
    Forget(c._index);
    ++_holes;
    std::erase_if(_touching, [&](const Pair& p) { return p.a == &c || p.b == &c; });
    // Closing the gaps now and then keeps a teardown of many colliders linear.
    if (_holes > 32 && _holes * 2 > _colliders.size()) CloseHoles();
}

void Physics2DWorld::CloseHoles() {
    size_t to = 0;
    for (size_t from = 0; from < _colliders.size(); ++from) {
        if (!_colliders[from]) continue;
        if (from != to) {
            _colliders[to] = _colliders[from];
            _bounds[to] = _bounds[from];
            _kept[to] = _kept[from];
            _shapes[to] = _shapes[from];
        }
        _colliders[to]->_index = to;
        ++to;
    }
    _colliders.resize(to);
    _bounds.resize(to);
    _kept.resize(to);
    _shapes.resize(to);
    _holes = 0;
}

void Physics2DWorld::Add(Rigidbody2D& rb) {
    if (rb._world) return;
    _collidersChanged = true;
    if (rb._type == Rigidbody2D::BodyType::Dynamic) BodyTurnedDynamic();
    rb._world = this;
    const Pose2D pose = PoseOf(rb.GetTransform());
    b2BodyDef def;
    def.type = rb._type == Rigidbody2D::BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
    def.angularVelocity = glm::radians(rb._angularVelocity);
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._freezeRotation;
    rb._body = _box2d->CreateBody(&def);
    rb._syncedPosition = pose.position;
    rb._syncedAngle = pose.angle;
    rb._index = _bodies.size();
    _bodies.push_back(&rb);
    // The object's colliders stop following the transform on their own and join the body
    // (only its own: the rest of the world is not looked at).
    for (auto& component : rb.GetGameObject().Components()) {
        auto* c = dynamic_cast<Collider2D*>(component.get());
        if (!c || c->_world != this) continue;
        if (c->_ownBody) _box2d->DestroyBody(c->_ownBody);
        c->_ownBody = nullptr;
        c->_fixture = nullptr;
        c->_rigidbody = &rb;
        c->_shapeDirty = true;
        Forget(c->_index);
    }
}

void Physics2DWorld::BodyTurnedDynamic() {
    if (!_keepsColliders) return;
    // Each kept collider becomes the static body it stands for, at the pose it was kept at;
    // one not placed yet gets its body at its next sync, as before.
    _keepsColliders = false;
    _collidersChanged = true;
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider2D* c = _colliders[i];
        const Kept& k = _kept[i];
        if (!c || c->_rigidbody || !k.placed) continue;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(k.position.x, k.position.y);
        def.angle = AngleOf(k.right);
        c->_ownBody = _box2d->CreateBody(&def);
        c->_builtScale = k.builtScale;
        c->_syncedAt = k.syncedAt;
        CreateFixture(*c, *c->_ownBody, c->_builtScale);
        Forget(i);
    }
}

void Physics2DWorld::CreateFixture(Collider2D& c, b2Body& body, const glm::vec2& scale) {
    ColliderShape shape;
    c.BuildShape(scale, shape);
    b2FixtureDef def;
    def.shape = &shape.Get();
    def.isSensor = c._isTrigger;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c._fixture = body.CreateFixture(&def);
    ++_pendingMoves;
}

void Physics2DWorld::Remove(Rigidbody2D& rb) {
    if (rb._world != this) return;
    _collidersChanged = true;
    for (auto& component : rb.GetGameObject().Components()) {
        auto* c = dynamic_cast<Collider2D*>(component.get());
        if (!c || c->_rigidbody != &rb) continue;
        c->_fixture = nullptr;  // destroyed with the body
        c->_rigidbody = nullptr;
        c->_shapeDirty = true;
    }
    _box2d->DestroyBody(rb._body);
    rb._body = nullptr;
    rb._world = nullptr;
    _bodies[rb._index] = nullptr;
    ++_bodyHoles;
    if (_bodyHoles > 32 && _bodyHoles * 2 > _bodies.size()) CloseBodyHoles();
}

void Physics2DWorld::CloseBodyHoles() {
    std::erase(_bodies, nullptr);
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_index = i;
    _bodyHoles = 0;
}

void Physics2DWorld::SyncBody(Rigidbody2D& rb) {
    const Pose2D pose = PoseOf(rb.GetTransform());
    if (!Differs(pose, rb._syncedPosition, rb._syncedAngle)) return;
    // Code moved the object: the body goes there, keeping its velocity.
    rb._body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    rb._body->SetAwake(true);
    rb._syncedPosition = pose.position;
    rb._syncedAngle = pose.angle;
}

void Physics2DWorld::SyncCollider(Collider2D& c, std::uint64_t now) {
    if (Keeps(c)) {
        Kept& k = _kept[c._index];
        if (k.placed && !c._shapeDirty) {
            Follow(c._index, now);
            return;
        }
        k.syncedAt = now;
        KeepCollider(c, PlacementOf(*k.transform));
        return;
    }
    // A collider whose object has not moved since its last sync is still up to date.
    if (c._fixture && !c._shapeDirty && c.GetTransform().LastChange() <= c._syncedAt) return;
    c._syncedAt = now;
    const Pose2D pose = PoseOf(c.GetTransform());
    const glm::vec2 scale = pose.scale;
    b2Body* body = nullptr;
    if (c._rigidbody) {
        body = c._rigidbody->_body;
    } else {
        if (!c._ownBody) {
            // Static: Box2D neither integrates nor solves it, and a transform moves it.
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(pose.position.x, pose.position.y);
            def.angle = pose.angle;
            c._ownBody = _box2d->CreateBody(&def);
        } else {
            const b2Vec2 p = c._ownBody->GetPosition();
            if (Differs(pose, {p.x, p.y}, c._ownBody->GetAngle())) {
                c._ownBody->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
                ++_pendingMoves;
            }
        }
        body = c._ownBody;
    }
    if (c._fixture && !c._shapeDirty && !Rescaled(scale, c._builtScale)) return;
    if (c._fixture) body->DestroyFixture(c._fixture);
    CreateFixture(c, *body, scale);
    c._builtScale = scale;
    c._shapeDirty = false;
}

SKYLOCK_PER_COLLIDER bool Physics2DWorld::Moved(const Kept& k, const Placement2D& n) {
    if (Apart(n.x, k.position.x) || Apart(n.y, k.position.y)) return true;
    switch (TurnedBeyondEpsilon(k.right.x, k.right.y, n.rightX, n.rightY)) {
        case Turn::No:
            return false;
        case Turn::Yes:
            return true;
        case Turn::Unclear:
            break;
    }
    return AngleDifference(AngleOf(n.Right()), AngleOf(k.right)) > PoseEpsilon;
}

SKYLOCK_PER_COLLIDER void Physics2DWorld::Place(size_t index, const Placement2D& n) {
    // Number by number (see Placement2D).
    Kept& k = _kept[index];
    k.position.x = n.x;
    k.position.y = n.y;
    k.right.x = n.rightX;
    k.right.y = n.rightY;
    k.transformStale = true;
    WriteBound(index);
}

SKYLOCK_PER_COLLIDER void Physics2DWorld::WriteBound(size_t index) {
    const Kept& k = _kept[index];
    const float x = k.position.x;
    const float y = k.position.y;
    const float far = std::max(std::abs(x), std::abs(y));
    const float r = k.reach + BoundSlack * (1.0f + k.reach + far);
    Bound& bound = _bounds[index];
    bound.min.x = x - r;
    bound.min.y = y - r;
    bound.max.x = x + r;
    bound.max.y = y + r;
}

SKYLOCK_PER_COLLIDER void Physics2DWorld::Follow(size_t index, std::uint64_t now) {
    // KeepCollider for a collider whose shape is built and unchanged: it looks at the kept
    // record and the transform only, until the object is rescaled.
    Kept& k = _kept[index];
    const Transform& transform = *k.transform;
    if (transform.LastChange() <= k.syncedAt) return;  // not moved since its last sync
    k.syncedAt = now;
    const Placement2D n = PlacementOf(transform);
    if (Apart(n.scaleX, k.builtScale.x) || Apart(n.scaleY, k.builtScale.y)) {
        Rekeep(index);  // rescaled
        return;
    }
    if (Moved(k, n)) Place(index, n);
}

SKYLOCK_RARE void Physics2DWorld::Rekeep(size_t index) {
    // The placement read again (the same numbers) rather than handed over: Follow's stays in
    // registers.
    KeepCollider(*_colliders[index], PlacementOf(*_kept[index].transform));
}

void Physics2DWorld::KeepCollider(Collider2D& c, const Placement2D& placement) {
    // What SyncCollider does to a static body and its fixture, done to the kept pose and
    // shape. The angle is the x axis's, worked out only when a query or a close call needs it.
    Kept& k = _kept[c._index];
    const bool moved = !k.placed || Moved(k, placement);
    const glm::vec2 scale = placement.Scale();
    if (!k.placed || c._shapeDirty || Rescaled(scale, k.builtScale)) {
        ColliderShape& shape = _shapes[c._index].shape;
        c.BuildShape(scale, shape);
        k.reach = ReachOf(shape);
        k.builtScale = scale;
        c._shapeDirty = false;
        k.placed = true;
    } else if (!moved) {
        return;
    }
    if (moved) {
        Place(c._index, placement);
        return;
    }
    WriteBound(c._index);
}

const b2Transform& Physics2DWorld::KeptTransform(size_t index) {
    Kept& k = _kept[index];
    b2Transform& transform = _shapes[index].transform;
    if (k.transformStale) {
        // b2Rot::Set from the angle, as b2Body does it: Box2D's library turns its angle into
        // a rotation with sincosf, which a build without optimisation would not call for
        // b2Rot::Set's sinf and cosf, so it is called by name.
        float s = 0.0f;
        float c = 1.0f;
        sincosf(AngleOf(k.right), &s, &c);
        transform.p.Set(k.position.x, k.position.y);
        transform.q.s = s;
        transform.q.c = c;
        k.transformStale = false;
    }
    return transform;
}

void Physics2DWorld::SyncTransforms() {
    for (Rigidbody2D* rb : _bodies)
        if (rb) SyncBody(*rb);
    const std::uint64_t now = Transform::Tick();
    if (_collidersChanged) {
        for (Collider2D* c : _colliders)
            if (c) SyncCollider(*c, now);
    } else if (Transform::LastTouch() > _lastSync) {
        // Nothing joined or changed its shape since the last sync, so a placed collider is a
        // kept one with its shape built: it follows its transform without being looked at.
        const size_t n = _colliders.size();
        for (size_t i = 0; i < n; ++i) {
            if (_kept[i].placed)
                Follow(i, now);
            else if (Collider2D* c = _colliders[i])
                SyncCollider(*c, now);
        }
    }
    _collidersChanged = false;
    _lastSync = now;
    if (_pendingMoves > MaxPendingMoves + 4 * _colliders.size()) TakeNoteOfMoves();
}

void Physics2DWorld::TakeNoteOfMoves() {
    // Box2D keeps a list of the shapes that moved until the next step, and every removal
    // scans it. A world with no rigid body is never stepped, so the list would grow for as
    // long as the scene runs: now and then a step of no time lets Box2D take note of the
    // moves. It does nothing else here, since shapes that only follow transforms never touch.
    // Each move costs Box2D a search for neighbours, so this is not done on every sync.
    _pendingMoves = 0;
    if (HasBodies()) return;  // the next step takes note
    TakeNoteNow();
}

void Physics2DWorld::WriteBack(Rigidbody2D& rb) {
    const b2Vec2 p = rb._body->GetPosition();
    const float angle = rb._body->GetAngle();
    if (!Differs({{p.x, p.y}, angle}, rb._syncedPosition, rb._syncedAngle)) return;
    Transform& t = rb.GetTransform();
    t.SetPosition({p.x, p.y, t.Position().z});
    if (AngleDifference(angle, rb._syncedAngle) > PoseEpsilon)
        t.SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    const Pose2D written = PoseOf(t);
    rb._syncedPosition = written.position;
    rb._syncedAngle = written.angle;
}

Collider2D* Physics2DWorld::OverlapPointNow(const glm::vec2& point, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    const b2Vec2 p(point.x, point.y);
    PointQuery query(p, layerMask, triggers, [](Collider2D* c) { return c->_id; });
    b2AABB box;
    box.lowerBound = p - b2Vec2(PoseEpsilon, PoseEpsilon);
    box.upperBound = p + b2Vec2(PoseEpsilon, PoseEpsilon);
    _box2d->QueryAABB(&query, box);
    Collider2D* found = query.found;
    if (!_keepsColliders) return found;
    // The kept colliders are in the order of their ids: the first that holds the point is the
    // one with the smallest id among them.
    const size_t count = _bounds.size();
    for (size_t i = FirstMeeting(0, point, point); i < count;
         i = FirstMeeting(i + 1, point, point)) {
        Collider2D* c = _colliders[i];
        if (found && found->_id < c->_id) break;
        if (!Accepts(c, layerMask, triggers) ||
            !_shapes[i].shape.Get().TestPoint(KeptTransform(i), p))
            continue;
        found = c;
        break;
    }
    return found;
}

Collider2D* Physics2DWorld::OverlapPoint(const glm::vec2& point, std::uint32_t layerMask,
                                         QueryTriggers triggers) {
    SyncTransforms();
    return OverlapPointNow(point, layerMask, triggers);
}

RaycastHit2D Physics2DWorld::Raycast(const glm::vec2& origin, const glm::vec2& direction,
                                     float length, std::uint32_t layerMask,
                                     QueryTriggers triggers) {
    SyncTransforms();
    RaycastHit2D hit;
    const float directionLength = glm::length(direction);
    const glm::vec2 d = directionLength > 0.0f ? direction / directionLength : glm::vec2(0.0f);
    // Box2D's ray cast skips a shape that holds its origin; the point query finds it.
    if (Collider2D* inside = OverlapPointNow(origin, layerMask, triggers)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -d;
        return hit;
    }
    if (!(length > 0.0f) || directionLength == 0.0f || !std::isfinite(length)) return hit;
    ClosestRay ray(layerMask, triggers);
    const glm::vec2 end = origin + d * length;
    _box2d->RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (_keepsColliders) RaycastKept(origin, end, ray);
    if (!ray.found) return hit;
    hit.collider = ray.found;
    hit.point = ray.point;
    hit.normal = ray.normal;
    hit.distance = ray.fraction * length;
    return hit;
}

void Physics2DWorld::RaycastKept(const glm::vec2& origin, const glm::vec2& end, ClosestRay& ray) {
    // What Box2D's ray cast reports of the kept colliders: the nearest hit (a shape's entry
    // fraction does not depend on how far the ray was clipped), its point worked out as
    // Box2D works it out. An exact tie goes to the smaller id.
    b2RayCastInput input;
    input.p1.Set(origin.x, origin.y);
    input.p2.Set(end.x, end.y);
    input.maxFraction = 1.0f;
    const glm::vec2 low = glm::min(origin, end);
    const glm::vec2 high = glm::max(origin, end);
    const size_t count = _bounds.size();
    for (size_t i = FirstMeeting(0, low, high); i < count; i = FirstMeeting(i + 1, low, high)) {
        Collider2D* c = _colliders[i];
        if (!ray.Accepts(c)) continue;
        b2RayCastOutput output;
        if (!_shapes[i].shape.Get().RayCast(&output, input, KeptTransform(i), 0)) continue;
        const float fraction = output.fraction;
        if (ray.found &&
            (fraction > ray.fraction || (fraction == ray.fraction && ray.found->_id < c->_id)))
            continue;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        ray.found = c;
        ray.point = {point.x, point.y};
        ray.normal = {output.normal.x, output.normal.y};
        ray.fraction = fraction;
    }
}

void Physics2DWorld::CollectKeptOverlaps(const b2Fixture& fixture) {
    // What KinematicOverlaps finds among the kept colliders.
    const b2AABB& box = fixture.GetAABB(0);
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    const glm::vec2 low(box.lowerBound.x, box.lowerBound.y);
    const glm::vec2 high(box.upperBound.x, box.upperBound.y);
    const size_t count = _bounds.size();
    for (size_t i = FirstMeeting(0, low, high); i < count; i = FirstMeeting(i + 1, low, high)) {
        if (b2TestOverlap(fixture.GetShape(), 0, &_shapes[i].shape.Get(), 0, xf, KeptTransform(i)))
            _overlaps.emplace_back(ColliderOf(const_cast<b2Fixture*>(&fixture)), _colliders[i]);
    }
}

bool Physics2DWorld::Before(const Pair& x, const Pair& y) {
    return x.a->_id != y.a->_id ? x.a->_id < y.a->_id : x.b->_id < y.b->_id;
}

void Physics2DWorld::CollectContacts() {
    _current.clear();
    for (b2Contact* contact = _box2d->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) continue;
        if (b->_id < a->_id) std::swap(a, b);
        _current.push_back({a, b});
    }
    for (Rigidbody2D* rb : _bodies) {
        if (!rb || rb->_type != Rigidbody2D::BodyType::Kinematic) continue;
        for (b2Fixture* f = rb->_body->GetFixtureList(); f; f = f->GetNext()) {
            _overlaps.clear();
            KinematicOverlaps query(*f, _overlaps);
            _box2d->QueryAABB(&query, f->GetAABB(0));
            if (_keepsColliders) CollectKeptOverlaps(*f);
            for (auto [a, b] : _overlaps) {
                if (!a || !b) continue;
                if (b->_id < a->_id) std::swap(a, b);
                _current.push_back({a, b});
            }
        }
    }
    DiffTouchingPairs(_touching, _current, _events, Before);
}

void Physics2DWorld::DeliverEvents() {
    DeliverTouchEvents(
        _events, [this](const Collider2D& collider) { return collider._world == this; },
        [](Component& c, Collider2D& other, bool begun) {
            if (begun)
                c.OnContactBegin2D(other);
            else
                c.OnContactEnd2D(other);
        });
}

void Physics2DWorld::OnFixedStep(float fixedDeltaTime) {
    // Without a rigid body nothing moves on its own and no pair can touch: the colliders that
    // follow transforms are brought up to date by the next query instead (which also keeps
    // Box2D's list of moves short, see TakeNoteOfMoves).
    if (!HasBodies() && _touching.empty()) return;
    SyncTransforms();
    _box2d->Step(fixedDeltaTime, VelocityIterations, PositionIterations);
    _pendingMoves = 0;
    for (Rigidbody2D* rb : _bodies)
        if (rb) WriteBack(*rb);
    CollectContacts();
    DeliverEvents();
}

void Physics2DWorld::OnObjectDestroyed(GameObject& object) {
    // The object's own components, not the whole world: a teardown stays linear.
    if (_colliders.size() == _holes && !HasBodies()) return;
    for (auto& component : object.Components())
        if (auto* c = dynamic_cast<Collider2D*>(component.get())) Remove(*c);
    for (auto& component : object.Components())
        if (auto* b = dynamic_cast<Rigidbody2D*>(component.get())) Remove(*b);
}

}  // namespace engine
