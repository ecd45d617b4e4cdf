#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/hook_list.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

class ResourceStore;
class Registry;
class Template;
class Container;

struct EngineConfig {
    std::filesystem::path resourcesRoot;
    // Names the application's folder in the user's data folder (DataFolder); empty leaves it.
    std::string applicationName;
    float fixedDeltaTime = DefaultFixedDeltaTime;
    int maxFixedStepsPerFrame = DefaultMaxFixedStepsPerFrame;
};

// The runtime: objects, their hooks, time, scenes, resources and subsystems. One frame is one
// call of RunFrame, which returns: the platform (a desktop loop or a browser) calls it.
//
// Frame order:
//   1. input events (systems' OnInput), then OnApplicationPause if the application went to
//      the background since the last frame; then the frame's game time is set (none while
//      game time is paused, see Time::SetPaused)
//   2. Start of components that have not started yet
//   3. fixed steps: each runs every FixedUpdate, then the systems' OnFixedStep (physics);
//      at most maxFixedStepsPerFrame steps, the rest of a long hitch is dropped
//   4. Start of components created during the fixed steps, then every Update
//   5. systems' OnLateUpdate (tweens, delayed calls)
//   6. systems' OnRender
//   7. pending destructions
//   8. pending scene load
//   9. systems' OnFrameEnd
//
// Changing the scene from a hook. Any hook (the creation and frame hooks, OnDisable and
// OnDestroy, the physics and pointer callbacks) may add and remove components and create,
// destroy, re-parent, activate and deactivate objects. The rule is one: a walk over objects
// or components walks a snapshot of what was there when it began, and takes each entry as
// it stands when the walk reaches it. So:
//   - what a hook adds has run its own creation hooks inside the call that added it (Awake and
//     OnEnable, if active) and is not visited again by the walk under way;
//   - an entry that an earlier hook of the same walk has already brought to the walk's state
//     (enabled, disabled, destroyed) is passed over, and one that a hook took out of that state
//     again is left as it now is; each hook runs once per change of a component's state;
//   - destruction is deferred to the frame's end (removing a component is a destruction too),
//     and nothing is freed before then, so no snapshot ever points at freed memory;
//   - what is added to an object being destroyed (a component, or a child made or moved under
//     it) is destroyed with it; what never went live runs no hooks;
//   - re-parenting in or out of an inactive parent runs OnEnable or OnDisable as SetActive does.
// The per-frame hook lists follow the same rule (see hook_list.h).
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running (the last one constructed and not yet destroyed). Engines
    // form a stack: destroying one while a newer one lives stops a debug build at once, and
    // an optimised one takes it out of the stack.
    static Engine& Current();
    static bool HasCurrent();

    void RunFrame(float realDeltaSeconds);
    // Runs the application-quit hooks and tears the scene down (no scene-unloaded notice).
    void Shutdown();
    void RequestQuit() { _quitRequested = true; }
    // The application went to the background (its window lost focus, was hidden or
    // minimised): components hear it through OnApplicationPause at the start of the next frame.
    void QueueApplicationPause() { _applicationPausePending = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Whether an application pause is queued for the next frame's input phase.
    bool ApplicationPausePending() const { return _applicationPausePending; }

    TimeState& Time() { return _time; }
    ResourceStore& Resources() { return *_resources; }
    Registry& Types() { return *_registry; }
    SceneManager& Scenes() { return _scenes; }
    // The active scene's container, or nullptr between scenes.
    Container* SceneContainer() { return _scenes.ActiveContainer(); }

    // Systems, run in the order they were added.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        _systems.push_back(std::move(system));
        return ref;
    }
    // Components ask for systems as they are enabled and as they convert points, so the
    // answer is remembered per type for this engine and its current set of systems.
    template <class T>
    T* GetSystem() const {
        struct Found {
            uint64_t engine = 0;
            size_t systems = 0;
            T* system = nullptr;
        };
        static Found found;  // the engine runs on one thread
        if (found.engine == _id && found.systems == _systems.size()) return found.system;
        T* system = nullptr;
        for (auto& s : _systems)
            if ((system = dynamic_cast<T*>(s.get()))) break;
        found = {_id, _systems.size(), system};
        return system;
    }

    // A new empty live object in the active scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Instantiates a template; the copy runs its creation hooks before the call returns.
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& source, const glm::vec3& position,
                            Transform* parent = nullptr);
    // Copies a live (or prototype) object with its children, components and their fields
    // (see object_copy.h); the copy runs its creation hooks before the call returns.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    // Removes a component from its object at the end of the frame (OnDisable and OnDestroy
    // run then, as for an object).
    void Destroy(Component& component);
    // Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // The inspectable, never-running copy of a template, built on first request.
    GameObject& Prototype(const Template& source);
    // The template a prototype's root was built from, or nullptr for any other object.
    const Template* TemplateOf(const GameObject& prototypeRoot) const;

    // Searches of the scene. Each walks every object or component, so they are for set-up
    // (a scene's load, Awake, Start, an installer) and for rare events (a purchase, a question
    // from the page): frame code (Update, FixedUpdate, the systems' passes, the debug view)
    // keeps a Handle to what it found then, or is handed it, and never searches.
    //
    // The first active object with this name.
    GameObject* Find(std::string_view name) const;
    // The first active, live component of type T.
    template <class T>
    T* FindObjectOfType() const {
        ++_sceneSearches;
        for (auto* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->_destroyed && c->IsActiveAndEnabled())
                return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        ++_sceneSearches;
        for (auto* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->_destroyed && c->IsActiveAndEnabled())
                out.push_back(t);
    }
    // The first component of type T on any object of the scene, active or not, woken or not
    // (installers run before the scene's objects wake).
    template <class T>
    T* FindAnyOfType() const {
        ++_sceneSearches;
        for (auto& o : _objects) {
            if (o->_destroyPending) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    size_t ObjectCount() const { return _objects.size(); }
    // How many searches of the scene (the four above) were made since the engine began; a
    // test reads that frames of play make none.
    uint64_t SceneSearches() const { return _sceneSearches; }

    // The debug view's pass (see engine/render/gizmos.h): OnDrawGizmos of every started,
    // active and enabled component that has one, in creation order, by the hook-list rule.
    // The list behind it is kept only while the view is on: the first pass builds it from
    // every live component, and StopGizmoHooks (the view turned off) drops it, so that a game
    // without the debug view pays nothing for it.
    void RunGizmoHooks();
    void StopGizmoHooks();
    // Whether the caller runs on the thread that made the engine: objects, components and
    // hooks belong to it alone (debug builds check it at every change of the scene).
    bool OnMainThread() const { return std::this_thread::get_id() == _mainThread; }

    // Used by scene and template building: objects made here run no hooks until StartUp.
    GameObject& CreateDormant(std::string name);
    // Starts freshly built dormant trees (the phases in component.h): with a container, every
    // component of every root is injected first; then each tree runs its creation hooks
    // (Awake and OnEnable where active; Start comes before the next frame).
    void StartUp(std::span<GameObject* const> roots, Container* container);
    // Keeps the objects of a template's prototype (the first is its root).
    void AdoptPrototype(const Template& source, std::vector<std::unique_ptr<GameObject>> objects);

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Component;
    void OnComponentAttached(Component& component);
    // Puts the component on, or takes it off, the per-frame hook lists it belongs on now.
    void RefreshHooks(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void DeliverApplicationPause();
    void RunPendingStarts();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    // Runs the creation hooks of a dormant object tree (Awake and OnEnable where active).
    void MakeLive(GameObject& root);
    // Runs OnEnable (with Awake the first time) or OnDisable on a live subtree whose activity
    // in the hierarchy has just become `nowActive`.
    void PropagateActive(GameObject& root, bool nowActive);
    struct Walk;
    void CollectTree(GameObject& object, bool activeOnly);
    void TearDown(Component& component);
    // Takes this engine off the stack of current engines.
    void LeaveStack();
    void DestroySceneObjects(bool includePersistent);

    EngineConfig _config;
    TimeState _time;
    std::unique_ptr<Registry> _registry;
    std::unique_ptr<ResourceStore> _resources;
    SceneManager _scenes;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // every live component, in creation order
    // The started, active and enabled components that have an Update or a FixedUpdate.
    HookList _updates;
    HookList _fixedUpdates;
    // The components with an OnDrawGizmos, while the debug view is on (_gizmoHooksKept).
    HookList _gizmoDraws;
    bool _gizmoHooksKept = false;
    mutable uint64_t _sceneSearches = 0;
    uint64_t _nextOrder = 0;
    std::vector<Component*> _pendingStart;
    // The snapshots of the walks under way (nested when a hook starts another walk).
    std::vector<GameObject*> _walk;
    std::vector<Component*> _doomedComponents;
    std::vector<Component*> _startBatch;
    bool _destroysPending = false;
    bool _quitRequested = false;
    bool _applicationPausePending = false;
    bool _shutDown = false;
    std::unordered_map<const Template*, GameObject*> _prototypes;
    std::vector<std::unique_ptr<GameObject>> _prototypeObjects;
    // The engine that was current when this one was made.
    Engine* _previous = nullptr;
    uint64_t _id;  // unique for the process's life, unlike the engine's address
    std::thread::id _mainThread = std::this_thread::get_id();
};

}  // namespace engine
