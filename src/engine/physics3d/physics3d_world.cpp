/*
 * Runs the Bullet world behind the 3D colliders and rigid bodies. When a component is added,
 * removed or changed, RebuildObject throws away the object's Body3D records and makes new ones. A
 * fixed step moves bodies whose transforms have changed, applies stored forces, steps Bullet,
 * writes dynamic poses back to the transforms and then reports trigger contacts. The synced pose
 * in each record is what tells a move made by code from one made by the simulation.
 */
#include "engine/physics3d/physics3d_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/touching_pairs.h"
#include "engine/core/transform.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {

// The Bullet body of one object's solid shapes (with or without a Rigidbody), or of one
// trigger collider.
struct Body3D {
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // the rigid body whose solid shapes these are
    bool trigger = false;
    std::vector<Collider3D*> colliders;  // by child index of the compound shape
    // The compound and the body hold bare pointers to their shapes. Members are destroyed in
    // reverse order, so the body goes first, then the compound, then these.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    // The pose last exchanged with the transform: a different transform means code moved it.
    glm::vec3 syncedPosition{0.0f};
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // False for every record without a rigid body, triggers included; those take their pose from
    // the transform and never write it back.
    bool Dynamic() const { return rigidbody && !rigidbody->IsKinematic(); }
};

namespace {

// Per axis; also the tolerance for a changed scale.
constexpr float PositionEpsilon = 1e-5f;
// Compared with 1 - |dot|, where dot is the cosine of half the angle between the rotations; 1e-7
// is roughly 0.05 degrees.
constexpr float RotationEpsilon = 1e-7f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last, glm's takes it first.
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// The absolute value of the dot product matters: q and -q are the same rotation and must not count
// as a move.
bool Differs(const glm::vec3& p, const glm::quat& q, const glm::vec3& p0, const glm::quat& q0) {
    return glm::any(glm::greaterThan(glm::abs(p - p0), glm::vec3(PositionEpsilon))) ||
           1.0f - std::abs(glm::dot(q, q0)) > RotationEpsilon;
}

// Turns constraint flags into a factor per axis, 0 for frozen and 1 for free. The flags for y and
// z are the two bits above xBit, so with only xBit << 1 set the result is (1, 0, 1).
glm::vec3 Freeze(int constraints, int xBit) {
    return {(constraints & xBit) ? 0.0f : 1.0f, (constraints & (xBit << 1)) ? 0.0f : 1.0f,
            (constraints & (xBit << 2)) ? 0.0f : 1.0f};
}

// Finds the collider behind a contact's shape index. A body with a lone shape is not a compound,
// so its contacts need not carry a child index; an index out of range, such as -1, means the first
// collider. A rigid body without solid colliders gives nullptr.
Collider3D* ColliderAt(const Body3D& record, int index) {
    if (record.colliders.empty()) return nullptr;
    return index >= 0 && index < static_cast<int>(record.colliders.size()) ? record.colliders[index]
                                                                           : record.colliders[0];
}

// Bullet keeps pools of contact manifolds and of collision algorithms, 4,096 of each by
// default: about 4 MB, cleared when the world is made, which took 10 ms of a browser's start
// for a world that holds a few bodies at most. Past its pool Bullet allocates each one.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

// The dispatcher needs the configuration, and the Bullet world keeps bare pointers to all four
// parts, so they must be made before it and outlive it.
Physics3DWorld::Physics3DWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _bullet(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                        _solver.get(), _configuration.get())) {
    _bullet->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    _records.reserve(64);
    _colliders.reserve(64);
    _rigidbodies.reserve(64);
    _touching.reserve(32);
    _current.reserve(32);
    _events.reserve(32);
}

Physics3DWorld::~Physics3DWorld() {
    // Bullet holds bare pointers to the bodies, so they leave it before the records free them.
    for (auto& r : _records) _bullet->removeRigidBody(r->body.get());
    _records.clear();
    // Components can outlive the world; with the pointer cleared, their own destructors no longer
    // call Remove.
    for (Collider3D* c : _colliders) {
        c->_world = nullptr;
        c->_body = nullptr;
    }
    for (Rigidbody* rb : _rigidbodies) {
        rb->_world = nullptr;
        rb->_body = nullptr;
    }
}

glm::vec3 Physics3DWorld::Gravity() const {
    return FromBt(_bullet->getGravity());
}

void Physics3DWorld::SetGravity(const glm::vec3& gravity) {
    _bullet->setGravity(ToBt(gravity));
}

void Physics3DWorld::Add(Collider3D& c) {
    if (c._world) return;
    c._world = this;
    // A new id on every add: a collider that is disabled and enabled again moves to the end of the
    // notification order.
    c._id = _nextId++;
    _colliders.push_back(&c);
    RebuildObject(c.GetGameObject());
}

void Physics3DWorld::Remove(Collider3D& c) {
    if (c._world != this) return;
    c._world = nullptr;
    // The collider has to be off the list before RebuildObject, which would otherwise build it in
    // again. Its touching pairs are dropped too, so no exit is reported for them.
    std::erase(_colliders, &c);
    std::erase_if(_touching, [&](const Pair& p) { return p.a == &c || p.b == &c; });
    RebuildObject(c.GetGameObject());
    c._body = nullptr;
}

void Physics3DWorld::Add(Rigidbody& rb) {
    if (rb._world) return;
    rb._world = this;
    _rigidbodies.push_back(&rb);
    RebuildObject(rb.GetGameObject());
}

void Physics3DWorld::Remove(Rigidbody& rb) {
    if (rb._world != this) return;
    rb._world = nullptr;
    std::erase(_rigidbodies, &rb);
    // With the rigid body off the list, the object's solid colliders get a record each and follow
    // the transform.
    RebuildObject(rb.GetGameObject());
    rb._body = nullptr;
}

void Physics3DWorld::Rebuild(Collider3D& c) {
    if (c._world == this) RebuildObject(c.GetGameObject());
}

void Physics3DWorld::ApplySettings(Rigidbody& rb) {
    // Mass, constraints and the use of gravity are read only in MakeRecord, so a change of
    // settings needs a new body. The velocities are carried over.
    if (rb._world == this) RebuildObject(rb.GetGameObject());
}

Rigidbody* Physics3DWorld::RigidbodyOf(const Collider3D& c) const {
    // Matches by object, not by record: a trigger on a rigid body's object gets that body too,
    // although it has a record of its own.
    for (Rigidbody* rb : _rigidbodies)
        if (&rb->GetGameObject() == &c.GetGameObject()) return rb;
    return nullptr;
}

Body3D* Physics3DWorld::RecordOf(const Rigidbody& rb) const {
    // Callers take nullptr to mean that there is no live body and use the component's own fields
    // or transform.
    return rb._world == this ? rb._body : nullptr;
}

// Takes the object's bodies out of Bullet and clears the components' pointers before the records
// are freed. Any Body3D pointer or reference for this object is invalid afterwards.
void Physics3DWorld::DestroyRecords(GameObject& object) {
    for (auto& r : _records) {
        if (r->object != &object) continue;
        _bullet->removeRigidBody(r->body.get());
        for (Collider3D* c : r->colliders) c->_body = nullptr;
        if (r->rigidbody) r->rigidbody->_body = nullptr;
    }
    std::erase_if(_records, [&](const std::unique_ptr<Body3D>& r) { return r->object == &object; });
}

void Physics3DWorld::RebuildObject(GameObject& object) {
    Rigidbody* rb = nullptr;
    for (Rigidbody* r : _rigidbodies)
        if (&r->GetGameObject() == &object) rb = r;
    glm::vec3 velocity{0.0f}, angularVelocity{0.0f};
    if (rb) {
        // Read the velocities now: DestroyRecords frees the old body. A rigid body without a
        // record starts from its stored ones.
        const Body3D* old = rb->_body;
        velocity = old ? FromBt(old->body->getLinearVelocity()) : rb->_velocity;
        angularVelocity = old ? FromBt(old->body->getAngularVelocity()) : rb->_angularVelocity;
    }
    DestroyRecords(object);
    std::vector<Collider3D*> solids, one(1);
    for (Collider3D* c : _colliders)
        if (&c->GetGameObject() == &object && !c->_isTrigger) solids.push_back(c);
    // A rigid body gets one record for all its solid shapes, even when it has none, so that it can
    // still move.
    if (rb) {
        Body3D& record = MakeRecord(object, rb, false, solids);
        // Must be set before the velocity calls, which reach the body through it.
        rb->_body = &record;
        SetVelocityOf(*rb, velocity);
        SetAngularVelocityOf(*rb, angularVelocity);
    } else {
        for (Collider3D* c : solids) {
            one[0] = c;
            MakeRecord(object, nullptr, false, one);
        }
    }
    // Having no contact response is a flag of the whole body, so a trigger cannot share one with
    // solid shapes. It follows a moving rigid body through the transform, at the next
    // SyncTransforms.
    for (Collider3D* c : _colliders) {
        if (&c->GetGameObject() != &object || !c->_isTrigger) continue;
        one[0] = c;
        MakeRecord(object, nullptr, true, one);
    }
}

Body3D& Physics3DWorld::MakeRecord(GameObject& object, Rigidbody* rb, bool trigger,
                                   std::vector<Collider3D*>& colliders) {
    auto record = std::make_unique<Body3D>();
    Body3D& r = *record;
    r.object = &object;
    r.rigidbody = rb;
    r.trigger = trigger;
    r.colliders = colliders;
    r.compound = std::make_unique<btCompoundShape>();
    Transform& t = object.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider3D& c = *colliders[i];
        auto shape = c.CreateShape(scale);
        btTransform local;
        local.setIdentity();
        // CreateShape scales only the shape, so the offset is scaled here: a centre at x = 1 with
        // scale 2 lies 2 units from the origin.
        local.setOrigin(ToBt(c._center * scale));
        r.compound->addChildShape(local, shape.get());
        // The compound keeps only a bare pointer; the record owns the shape. Moving the unique_ptr
        // leaves the shape's address unchanged.
        r.shapes.push_back(std::move(shape));
        c._body = &r;
        c._child = static_cast<int>(i);
        c._builtScale = scale;
    }
    // A lone shape on the object's origin needs no compound (compound pairs cost the most).
    btCollisionShape* shape = r.compound.get();
    if (colliders.size() == 1 && colliders[0]->_center == glm::vec3(0.0f))
        shape = r.shapes[0].get();
    const bool dynamic = r.Dynamic();
    // To Bullet, zero mass means a body that no force can move.
    const float mass = dynamic ? rb->_mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        // Without shapes there is no extent to compute inertia from. A solid ball has 2/5 * m * r
        // * r, and 0.4 * 0.25 gives the 0.1 used here: mass 2 yields 0.2 on each axis.
        if (!colliders.empty())
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of radius 0.5
    }
    // There is no motion state, so poses are set and read directly on the body.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    r.body = std::make_unique<btRigidBody>(info);
    r.syncedPosition = t.Position();
    r.syncedRotation = t.Rotation();
    btTransform pose(ToBt(r.syncedRotation), ToBt(r.syncedPosition));
    r.body->setWorldTransform(pose);
    r.body->setInterpolationWorldTransform(pose);
    // CollectTriggers gets from a Bullet body back to its record through this pointer.
    r.body->setUserPointer(&r);
    int flags = r.body->getCollisionFlags();
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet still finds the contacts of such a body, which CollectTriggers needs, but does not
    // push anything apart.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.body->setCollisionFlags(flags);
    // Forces come from code at any time; a sleeping body would ignore them.
    r.body->setActivationState(DISABLE_DEACTIVATION);
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (dynamic) {
        r.body->setLinearFactor(ToBt(Freeze(rb->_constraints, Rigidbody::FreezePositionX)));
        r.body->setAngularFactor(ToBt(Freeze(rb->_constraints, Rigidbody::FreezeRotationX)));
        // The flag also keeps a later SetGravity on the world from reaching this body.
        if (!rb->_useGravity) r.body->setFlags(r.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else if (trigger) {
        // Bullet pairs two bodies only if each one's mask includes the other's group. With a group
        // other than StaticFilter, a trigger can meet the colliders that follow transforms.
        group = btBroadphaseProxy::SensorTrigger;
    } else if (!rb) {
        // Colliders that follow transforms never need to meet each other.
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    } else {
        group = btBroadphaseProxy::KinematicFilter;
    }
    _bullet->addRigidBody(r.body.get(), group, mask);
    // Adding a body gives it the world's gravity: switch it off afterwards.
    if (dynamic && !rb->_useGravity) r.body->setGravity(btVector3(0, 0, 0));
    // The vector holds pointers, so r, the user pointer and the components' _body stay valid when
    // it grows.
    _records.push_back(std::move(record));
    return r;
}

glm::vec3 Physics3DWorld::VelocityOf(const Rigidbody& rb) const {
    const Body3D* r = RecordOf(rb);
    return r ? FromBt(r->body->getLinearVelocity()) : rb._velocity;
}

void Physics3DWorld::SetVelocityOf(Rigidbody& rb, const glm::vec3& velocity) {
    Body3D* r = RecordOf(rb);
    // Only a dynamic body takes a velocity; for a kinematic one, or one without a record, nothing
    // happens here.
    if (!r || !r->Dynamic()) return;
    // The factor drops frozen axes: (3, 2, 0) with y frozen becomes (3, 0, 0).
    r->body->setLinearVelocity(ToBt(velocity) * r->body->getLinearFactor());
}

glm::vec3 Physics3DWorld::AngularVelocityOf(const Rigidbody& rb) const {
    const Body3D* r = RecordOf(rb);
    return r ? FromBt(r->body->getAngularVelocity()) : rb._angularVelocity;
}

void Physics3DWorld::SetAngularVelocityOf(Rigidbody& rb, const glm::vec3& velocity) {
    Body3D* r = RecordOf(rb);
    if (!r || !r->Dynamic()) return;
    r->body->setAngularVelocity(ToBt(velocity) * r->body->getAngularFactor());
}

glm::vec3 Physics3DWorld::PositionOf(const Rigidbody& rb) const {
    const Body3D* r = RecordOf(rb);
    // This is the body's pose, so a transform moved by code shows here only after the next
    // SyncTransforms.
    return r ? FromBt(r->body->getWorldTransform().getOrigin()) : rb.GetTransform().Position();
}

glm::quat Physics3DWorld::RotationOf(const Rigidbody& rb) const {
    const Body3D* r = RecordOf(rb);
    return r ? FromBt(r->body->getWorldTransform().getRotation()) : rb.GetTransform().Rotation();
}

void Physics3DWorld::SetPoseOf(Rigidbody& rb, const glm::vec3& position,
                               const glm::quat& rotation) {
    Transform& t = rb.GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    Body3D* r = RecordOf(rb);
    if (!r) return;
    const btTransform pose(ToBt(glm::normalize(rotation)), ToBt(position));
    r->body->setWorldTransform(pose);
    r->body->setInterpolationWorldTransform(pose);
    // Read back from the transform, so the next SyncTransforms finds no difference and does not
    // move the body again.
    r->syncedPosition = t.Position();
    r->syncedRotation = t.Rotation();
}

void Physics3DWorld::SyncTransforms() {
    // Shapes are built for one scale, so a changed scale means a rebuild. The objects are gathered
    // first and listed once each, because one rebuild covers all the colliders of an object.
    _rescaled.clear();
    for (Collider3D* c : _colliders) {
        const glm::vec3 scale = c->GetTransform().LossyScale();
        if (glm::any(
                glm::greaterThan(glm::abs(scale - c->_builtScale), glm::vec3(PositionEpsilon))) &&
            std::find(_rescaled.begin(), _rescaled.end(), &c->GetGameObject()) == _rescaled.end())
            _rescaled.push_back(&c->GetGameObject());
    }
    for (GameObject* object : _rescaled) RebuildObject(*object);
    for (auto& record : _records) {
        Body3D& r = *record;
        const Transform& t = r.object->GetTransform();
        const glm::vec3 p = t.Position();
        const glm::quat q = t.Rotation();
        // A transform that still has the synced pose was not moved by code, and a dynamic body
        // must then keep the pose the simulation gave it.
        if (!Differs(p, q, r.syncedPosition, r.syncedRotation)) continue;
        const btTransform pose(ToBt(q), ToBt(p));
        r.body->setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the difference between its two
        // transforms; setting both makes the move a jump.
        r.body->setInterpolationWorldTransform(pose);
        r.syncedPosition = p;
        r.syncedRotation = q;
    }
}

bool Physics3DWorld::Before(const Pair& x, const Pair& y) {
    // Orders by the first collider's id, then the second's: (1, 5) comes before (2, 3).
    return x.a->_id != y.a->_id ? x.a->_id < y.a->_id : x.b->_id < y.b->_id;
}

void Physics3DWorld::CollectTriggers() {
    _current.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const auto* ra = static_cast<const Body3D*>(m->getBody0()->getUserPointer());
        const auto* rb = static_cast<const Body3D*>(m->getBody1()->getUserPointer());
        // Pairs of two solid bodies are left to Bullet's solver; only contacts with a trigger are
        // reported.
        if (!ra || !rb || (!ra->trigger && !rb->trigger)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            // Bullet keeps contact points for shapes that are close but still apart; only a
            // distance of zero or less counts as touching.
            if (point.getDistance() > 0.0f) continue;
            Collider3D* a = ColliderAt(*ra, point.m_index0);
            Collider3D* b = ColliderAt(*rb, point.m_index1);
            if (!a || !b || a == b) continue;
            // The lower id goes first, so a pair looks the same whichever way round Bullet lists
            // its bodies.
            if (b->_id < a->_id) std::swap(a, b);
            // A pair with several contact points is added once for each, so _current can hold
            // duplicates and is not sorted yet.
            _current.push_back({a, b});
        }
    }
    DiffTouchingPairs(_touching, _current, _events, Before);
}

void Physics3DWorld::DeliverEvents() {
    DeliverTouchEvents(
        _events, [this](const Collider3D& collider) { return collider._world == this; },
        [](Component& c, Collider3D& other, bool begun) {
            if (begun)
                c.OnTriggerEnter(other);
            else
                c.OnTriggerExit(other);
        });
}

void Physics3DWorld::OnFixedStep(float fixedDeltaTime) {
    // A scene without 3D bodies (the game's) has nothing to step.
    if (_records.empty() && _rigidbodies.empty() && _colliders.empty() && _touching.empty()) return;
    // Comes before the forces, since it may replace a body and whatever was applied to the old one
    // would be lost.
    SyncTransforms();
    for (Rigidbody* rb : _rigidbodies) {
        Body3D* r = rb->_body;
        if (r && r->Dynamic()) {
            if (rb->_force != glm::vec3(0.0f)) r->body->applyCentralForce(ToBt(rb->_force));
            if (rb->_torque != glm::vec3(0.0f)) r->body->applyTorque(ToBt(rb->_torque));
        }
        // Cleared for kinematic bodies and those without a record as well, so old forces do not
        // act later when the body becomes dynamic.
        rb->_force = glm::vec3(0.0f);
        rb->_torque = glm::vec3(0.0f);
    }
    // No sub-steps: the engine's fixed step is the physics step.
    _bullet->stepSimulation(fixedDeltaTime, 0);
    for (auto& record : _records) {
        Body3D& r = *record;
        if (!r.Dynamic()) continue;
        const btTransform& pose = r.body->getWorldTransform();
        const glm::vec3 p = FromBt(pose.getOrigin());
        const glm::quat q = FromBt(pose.getRotation());
        // The synced pose stays as it was for a tiny move, so slow drift adds up until it passes
        // the tolerance and is written.
        if (!Differs(p, q, r.syncedPosition, r.syncedRotation)) continue;
        Transform& t = r.object->GetTransform();
        t.SetPosition(p);
        t.SetRotation(q);
        // Reading back matters: a value that went through the transform may be rounded, and
        // comparing p and q with it could look like a move by code.
        r.syncedPosition = t.Position();
        r.syncedRotation = t.Rotation();
    }
    CollectTriggers();
    // Callbacks run last, once the loops over _records are done: one that adds, removes or
    // reshapes a collider changes that list through RebuildObject.
    DeliverEvents();
}

void Physics3DWorld::OnObjectDestroyed(GameObject& object) {
    // Runs backwards because Remove erases from the list. The colliders go before the rigid body;
    // the other way round, removing the body would build a separate record for each solid collider
    // still left.
    for (size_t i = _colliders.size(); i-- > 0;)
        if (i < _colliders.size() && &_colliders[i]->GetGameObject() == &object)
            Remove(*_colliders[i]);
    for (size_t i = _rigidbodies.size(); i-- > 0;)
        if (i < _rigidbodies.size() && &_rigidbodies[i]->GetGameObject() == &object)
            Remove(*_rigidbodies[i]);
}

}  // namespace engine
