#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

class Engine;
class Container;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// Scenes are files Scenes/<Name> in the resource store; the build list gives them indices.
// Loads requested during a frame happen at its end. Unloading tells its listeners while the
// old scene and its services still exist, then destroys them; the new scene gets a new
// container.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetBuildList(std::vector<std::string> sceneNames) { _buildList = std::move(sceneNames); }
    const std::vector<std::string>& BuildList() const { return _buildList; }

    // Loads a scene by name at the end of the frame (replacing the active one).
    void LoadScene(std::string_view name);
    // Loads the scene with this build index at the end of the frame.
    void LoadScene(int buildIndex);
    // Loads the active scene again by its build index.
    void ReloadActiveScene();
    // Loads a scene right now; for start-up and tests, never from inside a frame's hooks.
    void LoadSceneNow(std::string_view name);
    // Reads the scene's file now, without loading it; throws ResourceError when there is no
    // such scene (so that a program can say so before it opens a window).
    void RequireScene(std::string_view name);

    const SceneInfo& ActiveScene() const { return _active; }
    bool HasActiveScene() const { return !_active.name.empty(); }
    bool LoadPending() const { return !_pending.empty(); }
    Container* ActiveContainer() const { return _container.get(); }

    Signal<const SceneInfo&> SceneLoaded;
    Signal<const SceneInfo&> SceneUnloaded;

    // Runs a pending load; called by the engine at the end of the frame.
    void ProcessPendingLoad();
    // Tears the active scene down (no unloaded notification); for shutdown.
    void TearDown();

private:
    int IndexOf(std::string_view name) const;
    void Unload();

    Engine& _engine;
    std::vector<std::string> _buildList;
    SceneInfo _active;
    std::string _pending;
    std::unique_ptr<Container> _container;
};

}  // namespace engine
