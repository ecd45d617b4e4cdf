/*
 * Takes objects and components through their whole life: they are built dormant, go live in
 * MakeLive, join the per-frame hook lists once started, and are freed in ProcessDestroys after
 * their last hooks. The flags _awoken, _enabledCalled and _started are changed before the hook
 * they guard is called, so a hook that leads back into this code does not make it run twice. Hooks
 * may grow the vectors being walked, so the loops here that call them go by index or over a batch
 * set aside. Destroy merely marks; RunFrame acts on the marks after rendering, and a scene
 * teardown acts on them at once.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/assert.h"
#include "engine/core/container.h"
#include "engine/core/object_copy.h"
#include "engine/core/registry.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/storage/data_folder.h"

namespace engine {

namespace {
// Top of the stack of engines; the rest hangs below it through _previous.
Engine* g_current = nullptr;
// Counts up and is never lowered, so ids begin at 1. The cache in GetSystem relies on that: its
// initial engine id of 0 matches no engine.
uint64_t g_engines = 0;
}  // namespace

Engine::Engine(EngineConfig config)
    : _config(std::move(config)),
      _registry(std::make_unique<Registry>()),
      _resources(std::make_unique<ResourceStore>(_config.resourcesRoot, *_registry)),
      _scenes(*this),
      _id(++g_engines) {
    if (!_config.applicationName.empty()) DataFolder::SetApplicationName(_config.applicationName);
    _time.fixedDeltaTime = _config.fixedDeltaTime;
    _time.maxFixedStepsPerFrame = _config.maxFixedStepsPerFrame;
    _components.reserve(1024);
    _pendingStart.reserve(256);
    _startBatch.reserve(256);
    _objects.reserve(1024);
    _walk.reserve(1024);
    _doomedComponents.reserve(64);
    _previous = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Runs while the systems still exist, because DestroyNow reports each object to them. The
    // engine leaves the stack last, so code called during the teardown can still ask for the
    // current engine.
    Shutdown();
    _systems.clear();
    _prototypes.clear();
    _prototypeObjects.clear();
    LeaveStack();
}

void Engine::LeaveStack() {
    if (g_current == this) {
        g_current = _previous;
        return;
    }
#ifndef NDEBUG
    // Engines nest: a test or tool that makes a second one destroys it first. Anything else
    // leaves code that asks for the current engine with one that is about to go.
    std::fputs("engine: an engine was destroyed while a newer one still runs\n", stderr);
    std::abort();
#else
    // Links the newer engine past this one: with A, B and C stacked in that order, destroying B
    // makes C's _previous point to A.
    for (Engine* e = g_current; e; e = e->_previous)
        if (e->_previous == this) e->_previous = _previous;
#endif
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // Set before any hook runs, so a nested call returns at once, and the destructor's call does
    // nothing after an explicit one.
    _shutDown = true;
    // Over the components there were when it began (see the rule in engine.h).
    for (size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (!c->_destroyed && c->_awoken && c->IsActiveAndEnabled()) c->OnApplicationQuit();
    }
    _scenes.TearDown();
    DestroySceneObjects(true);
}

void Engine::RunFrame(float realDeltaSeconds) {
    SKYLOCK_ASSERT(OnMainThread(), "a frame is run from another thread than the engine's");
    if (_shutDown) return;
    TimeState& t = _time;
    t.unscaledDeltaTime = realDeltaSeconds;
    t.unscaledTime += realDeltaSeconds;
    ++t.frameCount;

    for (auto& s : _systems) s->OnInput();
    // Comes before deltaTime is worked out, so a pause that OnApplicationPause sets on game time
    // already holds for this frame.
    DeliverApplicationPause();
    // Game time is set after the input, so a pause or resume tapped in this frame holds from
    // this frame on.
    t.deltaTime = t.paused ? 0.0f : realDeltaSeconds * t.timeScale;
    t.time += t.deltaTime;
    RunPendingStarts();

    // Game time is saved up and spent in whole steps. With a step of 0.02, a frame of 0.05 runs
    // two steps and carries 0.01 into the next frame.
    t.fixedAccumulator += t.deltaTime;
    t.fixedStepsThisFrame = 0;
    // A tiny tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
    const double step = t.fixedDeltaTime;
    while (t.fixedAccumulator + 1e-9 >= step && t.fixedStepsThisFrame < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= step;
        ++t.fixedStepsThisFrame;
        t.inFixedStep = true;
        _fixedUpdates.Run([this](Component& c) {
            SKYLOCK_ASSERT(!c._destroyed, "a destroyed component is on the fixed-step list");
            c.FixedUpdate();
            // The bit is read after the call; a component that has it set leaves the list here and
            // is not called again in later steps.
            if (c._lacksHooks & Component::FixedUpdateHook) RefreshHooks(c);
        });
        for (auto& s : _systems) s->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    // What a long hitch left over is dropped rather than run later.
    if (t.fixedAccumulator >= step) t.fixedAccumulator = std::fmod(t.fixedAccumulator, step);
    // The tolerance can let a step run when slightly less than a step was saved, which leaves a
    // tiny negative rest.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    RunPendingStarts();
    _updates.Run([this](Component& c) {
        SKYLOCK_ASSERT(!c._destroyed, "a destroyed component is on the update list");
        c.Update();
        if (c._lacksHooks & Component::UpdateHook) RefreshHooks(c);
    });
    for (auto& s : _systems) s->OnLateUpdate();
    for (auto& s : _systems) s->OnRender();
    ProcessDestroys();
    _scenes.ProcessPendingLoad();
    for (auto& s : _systems) s->OnFrameEnd();
}

void Engine::DeliverApplicationPause() {
    if (!_applicationPausePending) return;
    // Cleared before the hooks run, so a pause queued by one of them is kept for the next frame.
    _applicationPausePending = false;
    // The count is fixed at the start, so components added by a hook are not visited. Entries
    // leave _components only in ProcessDestroys, so the indexes below n stay valid.
    for (size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (!c->_destroyed && c->_awoken && c->IsActiveAndEnabled()) c->OnApplicationPause();
    }
}

void Engine::RunPendingStarts() {
    // Start may create components that start in the same pass. A component that is inactive
    // by now is dropped: activating it queues it again, so inactive ones (pooled copies) are
    // not looked at every frame.
    while (!_pendingStart.empty()) {
        // Start may push to _pendingStart, so the batch is walked in a vector of its own. Swapping
        // also keeps the reserved storage of both for reuse.
        _startBatch.swap(_pendingStart);
        _pendingStart.clear();
        for (Component* c : _startBatch) {
            // A component can be queued twice, for example when it is enabled, disabled and
            // enabled again before its Start. The first entry sets _started and the second is
            // skipped here.
            if (c->_destroyed || c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            c->Start();
            // Now that _started is set, this puts the component on the update lists, so it gets no
            // Update before its Start.
            RefreshHooks(*c);
        }
        _startBatch.clear();
        bool anyReady = false;
        for (Component* c : _pendingStart)
            anyReady = anyReady || (!c->_destroyed && c->IsActiveAndEnabled());
        // Entries that cannot start now stay queued, and the next call judges them again. As long
        // as a Start keeps adding active components, the loop goes on.
        if (!anyReady) break;
    }
}

GameObject& Engine::CreateDormant(std::string name) {
    SKYLOCK_ASSERT(OnMainThread(), "an object is made from another thread than the engine's");
    // The vector owns objects through pointers, so the returned reference stays valid when the
    // vector grows.
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    return *_objects.back();
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    GameObject& go = CreateDormant(std::move(name));
    // Parented before going live, so whether the object is active in the hierarchy is settled by
    // then.
    if (parent) go.GetTransform().SetParent(parent, false);
    MakeLive(go);
    return go;
}

void Engine::StartUp(std::span<GameObject* const> roots, Container* container) {
    if (container)
        for (GameObject* root : roots) container->InjectTree(*root);
    // A separate loop, so that an Awake in the first tree can reach components of later trees that
    // are already injected.
    for (GameObject* root : roots) MakeLive(*root);
}

// A walk's snapshot of a subtree (depth first, parents first), on top of the walks under way;
// `activeOnly` leaves out the subtrees of objects whose own flag is off. It ends with its scope,
// also when a hook throws (a resource error ends the program through it).
struct Engine::Walk {
    Walk(Engine& e, GameObject& root, bool activeOnly) : engine(e), begin(e._walk.size()) {
        engine.CollectTree(root, activeOnly);
    }
    // Walks end in the reverse order of their start. If an outer walk holds 5 entries, an inner
    // one begins at 5, adds its own, and cuts the vector back to 5 on leaving.
    ~Walk() { engine._walk.resize(begin); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    Engine& engine;
    const size_t begin;
};

void Engine::CollectTree(GameObject& object, bool activeOnly) {
    // The root is taken whatever its own flag, since it may just have been switched off. A child
    // whose own flag is off was inactive before the change and stays so, which is why an
    // active-only walk can leave out its subtree.
    _walk.push_back(&object);
    for (const Transform* child : object.GetTransform().Children())
        if (!activeOnly || child->GetGameObject()._activeSelf)
            CollectTree(child->GetGameObject(), activeOnly);
}

void Engine::MakeLive(GameObject& root) {
    // Inactive objects are included: they go live and their components get an order number, but
    // Awake waits until they are activated.
    const Walk walk(*this, root, false);
    const size_t begin = walk.begin, end = _walk.size();
    for (size_t i = begin; i < end; ++i) {
        // Read by index each time, because a nested walk may push to _walk and move its storage.
        GameObject& o = *_walk[i];
        // Made live by a hook already (its own creation), or destroyed before its turn.
        if (o._live || o._destroyPending) continue;
        // Set before the components are handled, so that one added by a hook counts as added to a
        // live object.
        o._live = true;
        // A component a hook adds to a live object has joined at once; skip it here.
        for (size_t k = 0; k < o._components.size(); ++k) {
            Component& c = *o._components[k];
            if (c._order == 0 && !c._destroyed) OnComponentAttached(c);
        }
    }
}

void Engine::PropagateActive(GameObject& root, bool nowActive) {
    const Walk walk(*this, root, true);
    const size_t begin = walk.begin, end = _walk.size();
    for (size_t i = begin; i < end; ++i) {
        GameObject& o = *_walk[i];
        if (!o._live) continue;
        for (size_t k = 0; k < o._components.size(); ++k) {
            Component& c = *o._components[k];
            // An order of 0 means that MakeLive has not reached this component yet; it will join,
            // and wake if active, in its turn there.
            if (c._order == 0 || c._destroyed) continue;
            // Each component as it stands when the walk reaches it: an earlier hook may have
            // turned it, or its object, back already.
            if (nowActive && c.IsActiveAndEnabled() && !c._enabledCalled)
                ActivateComponent(c);
            else if (!nowActive && !c.IsActiveAndEnabled() && c._enabledCalled)
                DeactivateComponent(c);
        }
    }
}

void Engine::OnComponentAttached(Component& c) {
    SKYLOCK_ASSERT(c._order == 0, "a component joins the live scene twice");
    // Incremented first, so the first component gets 1 and 0 keeps meaning "not joined". The
    // number rises along _components and is also the key for removal from the hook lists.
    c._order = ++_nextOrder;
    _components.push_back(&c);
    if (c._gameObject->ActiveInHierarchy() && c._enabled) ActivateComponent(c);
}

void Engine::RefreshHooks(Component& c) {
    // Everything is worked out from the component's present state, so this can be called after any
    // change and repeated without harm. A started component that was switched off has wanted false
    // while its listed bit is set, so it is removed; a second call finds both false and returns.
    const bool runs = c._started && c.IsActiveAndEnabled();
    SKYLOCK_ASSERT(!runs || c._order != 0, "a component that never joined the scene would run");
    auto refresh = [&](HookList& list, uint8_t hook) {
        const bool wanted = runs && !(c._lacksHooks & hook);
        if (wanted == static_cast<bool>(c._listedHooks & hook)) return;
        if (wanted) {
            list.Add(c, c._order);
            c._listedHooks |= hook;
        } else {
            list.Remove(c._order);
            c._listedHooks &= static_cast<uint8_t>(~hook);
        }
    };
    refresh(_updates, Component::UpdateHook);
    refresh(_fixedUpdates, Component::FixedUpdateHook);
    if (_gizmoHooksKept) refresh(_gizmoDraws, Component::DrawGizmosHook);
}

void Engine::RunGizmoHooks() {
    if (!_gizmoHooksKept) {
        // Must be set before the loop, since RefreshHooks leaves the gizmo list alone while it is
        // off.
        _gizmoHooksKept = true;
        for (Component* c : _components)
            if (!c->_destroyed) RefreshHooks(*c);
    }
    _gizmoDraws.Run([this](Component& c) {
        SKYLOCK_ASSERT(!c._destroyed, "a destroyed component is on the debug view's list");
        c.OnDrawGizmos();
        if (c._lacksHooks & Component::DrawGizmosHook) RefreshHooks(c);
    });
}

void Engine::StopGizmoHooks() {
    if (!_gizmoHooksKept) return;
    _gizmoHooksKept = false;
    for (Component* c : _components) {
        if (!(c->_listedHooks & Component::DrawGizmosHook)) continue;
        _gizmoDraws.Remove(c->_order);
        // Cleared by hand because RefreshHooks no longer looks at this list. A bit left set would
        // make the next RunGizmoHooks take the component for listed and never add it.
        c->_listedHooks &= static_cast<uint8_t>(~Component::DrawGizmosHook);
    }
}

void Engine::ActivateComponent(Component& c) {
    SKYLOCK_ASSERT(c._order != 0, "a component is woken before it joined the live scene");
    // A component that has started before returns to the update lists ahead of its OnEnable; a new
    // one is not listed until its Start.
    RefreshHooks(c);
    if (c._destroyed || !c._enabled) return;
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
        // Awake may have switched the component or its object off. OnEnable and Start then wait
        // for the next activation, which passes over Awake because _awoken is set.
        if (c._destroyed || !c.IsActiveAndEnabled()) return;
    }
    if (!c._enabledCalled) {
        c._enabledCalled = true;
        c.OnEnable();
    }
    if (!c._started) _pendingStart.push_back(&c);
}

void Engine::DeactivateComponent(Component& c) {
    // The caller has already changed the active state, so this takes the component off the lists
    // before OnDisable runs.
    RefreshHooks(c);
    if (c._enabledCalled) {
        c._enabledCalled = false;
        c.OnDisable();
    }
}

GameObject& Engine::Instantiate(const Template& source, Transform* parent) {
    GameObject* root = &source.Build(*this, parent);
    StartUp({&root, 1}, nullptr);
    return *root;
}

GameObject& Engine::Instantiate(const Template& source, const glm::vec3& position,
                                Transform* parent) {
    GameObject* root = &source.Build(*this, parent);
    // Placed while still dormant, so Awake and OnEnable already see the position.
    root->GetTransform().SetPosition(position);
    StartUp({&root, 1}, nullptr);
    return *root;
}

GameObject& Engine::Instantiate(const GameObject& source, Transform* parent) {
    GameObject* root = &BuildCopy(*this, source, parent);
    StartUp({&root, 1}, nullptr);
    return *root;
}

GameObject& Engine::Prototype(const Template& source) {
    if (auto it = _prototypes.find(&source); it != _prototypes.end()) return *it->second;
    // The entry in _prototypes is made by AdoptPrototype, not here.
    return source.Build(*this, nullptr, true);
}

const Template* Engine::TemplateOf(const GameObject& prototypeRoot) const {
    for (auto& [source, root] : _prototypes)
        if (root == &prototypeRoot) return source;
    return nullptr;
}

void Engine::AdoptPrototype(const Template& source,
                            std::vector<std::unique_ptr<GameObject>> objects) {
    // The flag makes both Destroy overloads return without effect. Prototypes also live outside
    // _objects, so scene searches and scene teardown do not meet them.
    for (auto& o : objects) o->_prototype = true;
    // The list must not be empty. The address stays good after the move below, which hands over
    // ownership and leaves the object where it is.
    _prototypes[&source] = objects.front().get();
    for (auto& o : objects) _prototypeObjects.push_back(std::move(o));
}

void Engine::Destroy(Component& component) {
    SKYLOCK_ASSERT(OnMainThread(),
                   "a component is destroyed from another thread than the engine's");
    if (component._destroyed || component._destroyPending) return;
    if (component._gameObject->_prototype) return;
    component._destroyPending = true;
    _doomedComponents.push_back(&component);
    _destroysPending = true;
}

void Engine::Destroy(GameObject& object) {
    SKYLOCK_ASSERT(OnMainThread(), "an object is destroyed from another thread than the engine's");
    SKYLOCK_ASSERT(object.IsAlive(), "a destroyed object is destroyed again");
    if (object._prototype || object._destroyPending) return;
    _destroysPending = true;
    // Marks the whole subtree at once, so Find skips the children from now on too. The lambda
    // receives itself as an argument because it has no name to call itself by.
    auto mark = [](auto& self, GameObject& go) -> void {
        go._destroyPending = true;
        for (Transform* child : go.GetTransform().Children()) self(self, child->GetGameObject());
    };
    mark(mark, object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The mark sits on the root, and DestroySceneObjects looks it up through Root(). A child later
    // moved under another root therefore shares the fate of that root.
    object.GetTransform().Root().GetGameObject()._persistent = true;
}

GameObject* Engine::Find(std::string_view name) const {
    ++_sceneSearches;
    for (auto& o : _objects)
        if (o->_live && !o->_destroyPending && o->Name() == name && o->ActiveInHierarchy())
            return o.get();
    return nullptr;
}

void Engine::TearDown(Component& c) {
    if (c._destroyed) return;
    if (c._enabledCalled) {
        c._enabledCalled = false;
        c.OnDisable();
    }
    if (c._awoken) c.OnDestroy();
    // Set after the hooks, so OnDisable and OnDestroy still see a component that is not destroyed.
    c._destroyed = true;
    RefreshHooks(c);
}

void Engine::DestroyNow(GameObject& object) {
    if (object._tornDown) return;
    object._destroyPending = true;
    object._tornDown = true;
    if (object._live) {
        // The size is read anew each round, so a component added by one of these hooks is reached
        // as well.
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            if (c._destroyed) continue;
            if (c._enabledCalled) {
                c._enabledCalled = false;
                c.OnDisable();
            }
            if (c._awoken) c.OnDestroy();
        }
    }
    // A second loop, so that during the hooks above no component is flagged by this teardown while
    // its siblings still have hooks to run.
    for (auto& c : object._components) {
        c->_destroyed = true;
        RefreshHooks(*c);
    }
    for (auto& s : _systems) s->OnObjectDestroyed(object);
    // Children follow their parent, and the count is read anew because hooks may have added some.
    for (size_t i = 0; i < object.GetTransform().ChildCount(); ++i)
        DestroyNow(object.GetTransform().Child(i)->GetGameObject());
}

void Engine::ProcessDestroys() {
    if (!_destroysPending) return;
    SKYLOCK_ASSERT(_walk.empty(), "objects are freed in the middle of a walk over the scene");
    // OnDestroy may destroy, make or move objects; repeat until a pass finds nothing to do,
    // and only then free anything.
    bool toreDown = true;
    // If tearing down B destroys A, which lies earlier in _objects, the second pass takes A, and a
    // third finds nothing and ends the loop.
    while (_destroysPending || toreDown) {
        _destroysPending = false;
        toreDown = false;
        for (size_t i = 0; i < _objects.size(); ++i) {
            GameObject& o = *_objects[i];
            if (!o._destroyPending || o._tornDown) continue;
            Transform* p = o.GetTransform().Parent();
            // Left to the parent's DestroyNow, which descends to it. This keeps parents first even
            // when a child lies earlier in _objects.
            if (p && p->GetGameObject()._destroyPending && !p->GetGameObject()._tornDown) continue;
            DestroyNow(o);
            toreDown = true;
        }
        for (size_t i = 0; i < _doomedComponents.size(); ++i) {
            Component& c = *_doomedComponents[i];
            if (c._destroyed) continue;
            TearDown(c);
            toreDown = true;
        }
    }
    // The raw pointers go before the components they point to are freed below.
    std::erase_if(_components, [](Component* c) { return c->_destroyed; });
    std::erase_if(_pendingStart, [](Component* c) { return c->_destroyed; });
    // Must come before _objects is trimmed, since it reads each owner. Components of a torn-down
    // owner are freed along with it.
    for (Component* c : _doomedComponents) {
        GameObject& owner = *c->_gameObject;
        if (!owner._tornDown)
            std::erase_if(owner._components,
                          [c](const std::unique_ptr<Component>& own) { return own.get() == c; });
    }
    _doomedComponents.clear();
    for (auto& o : _objects) {
        if (!o->_tornDown) continue;
        Transform* p = o->GetTransform().Parent();
        // Detached so that a surviving parent does not keep a freed child in its list.
        if (p && !p->GetGameObject()._tornDown) o->GetTransform().SetParent(nullptr, false);
#if SKYLOCK_ASSERTS
        for (const Transform* child : o->GetTransform().Children())
            SKYLOCK_ASSERT(child->GetGameObject()._tornDown,
                           "an object is left under one that is being freed");
#endif
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_tornDown; });
}

void Engine::DestroySceneObjects(bool includePersistent) {
    for (auto& o : _objects) {
        if (o->_destroyPending) continue;
        if (!includePersistent && o->GetTransform().Root().GetGameObject()._persistent) continue;
        // Destroying a root marks its children too. Destroy runs no hooks, so _objects does not
        // change during this loop.
        if (o->GetTransform().Parent() == nullptr) Destroy(*o);
    }
    ProcessDestroys();
}

}  // namespace engine
