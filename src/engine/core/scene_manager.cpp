/*
 * Switches scenes in two stages: a request only stores a name, and ProcessPendingLoad later hands
 * it to LoadSceneNow. That finds the asset, unloads the active scene, builds the new objects
 * dormant, lets their installers fill a fresh container, and only then starts the objects and
 * tells systems and listeners. The name in _active doubles as the flag for a loaded scene, so
 * unloading clears it last.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/installer.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : _engine(engine) {}
SceneManager::~SceneManager() = default;

int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < _buildList.size(); ++i)
        if (_buildList[i] == name) return static_cast<int>(i);
    return -1;
}

// The name is looked up only when the load runs; a later request replaces an earlier one.
void SceneManager::LoadScene(std::string_view name) {
    _pending = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size()))
        throw std::out_of_range("no scene has build index " + std::to_string(buildIndex));
    _pending = _buildList[buildIndex];
}

void SceneManager::ReloadActiveScene() {
    // A scene outside the build list has index -1 and is reloaded by name.
    if (_active.buildIndex >= 0)
        LoadScene(_active.buildIndex);
    else
        LoadScene(_active.name);
}

void SceneManager::ProcessPendingLoad() {
    if (_pending.empty()) return;
    std::string name = std::move(_pending);
    // A moved-from string has no guaranteed value. Emptying it before the load also keeps a
    // request made by a hook during that load pending for the next call.
    _pending.clear();
    LoadSceneNow(name);
}

void SceneManager::Unload() {
    SceneInfo old = _active;
    // A pause belongs to the scene it was made in: the next one starts with time running.
    _engine._time.paused = false;
    for (auto& s : _engine._systems) s->OnSceneUnloading();
    SceneUnloaded.Invoke(old);
    _engine.DestroySceneObjects(false);
    _container.reset();
    _active = {};
}

// Unlike Unload, this leaves the pause flag as it is.
void SceneManager::TearDown() {
    if (!HasActiveScene()) return;
    for (auto& s : _engine._systems) s->OnSceneUnloading();
    _engine.DestroySceneObjects(false);
    _container.reset();
    _active = {};
}

namespace {
// Depth first, a parent's installers before its children's.
void CollectInstallers(GameObject& go, std::vector<IInstaller*>& out) {
    for (auto& c : go.Components())
        if (auto* i = dynamic_cast<IInstaller*>(c.get())) out.push_back(i);
    for (Transform* child : go.GetTransform().Children())
        CollectInstallers(child->GetGameObject(), out);
}
}  // namespace

namespace {
const SceneAsset& SceneNamed(Engine& engine, const std::string& name) {
    const SceneAsset* scene = engine.Resources().Load<SceneAsset>("Scenes/" + name);
    if (!scene) throw ResourceError("Scenes/" + name + ": no such scene in the resources");
    return *scene;
}
}  // namespace

void SceneManager::RequireScene(std::string_view name) {
    SceneNamed(_engine, std::string(name));
}

void SceneManager::LoadSceneNow(std::string_view name) {
    // Copied because the view may point into _active.name, which Unload resets.
    const std::string sceneName(name);
    // Looked up before Unload, so a missing scene throws while the old one still stands.
    const SceneAsset* scene = &SceneNamed(_engine, sceneName);
    if (HasActiveScene()) Unload();
    _active = {sceneName, IndexOf(sceneName)};
    _container = std::make_unique<Container>(_engine);
    std::vector<GameObject*> roots = scene->Build(_engine);
    std::vector<IInstaller*> installers;
    for (GameObject* root : roots) CollectInstallers(*root, installers);
    for (IInstaller* installer : installers) installer->InstallBindings(*_container);
    // Every marked component is injected before any creation hook of the scene runs.
    _engine.StartUp(roots, _container.get());
    for (auto& s : _engine._systems) s->OnSceneLoaded();
    SceneLoaded.Invoke(_active);
}

}  // namespace engine
