#pragma once

#include <memory>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// The parsed description of scene objects in a resource file.
struct ObjectTreeData;

// A stored scene object (with children) instantiated at run time: a window, a car, a tile.
// File form: {"type": "Template", "root": <object>}, where an object is
//   {"name": "...", "id": "...", "active": true, "position": [x, y, z],
//    "rotation": [x, y, z] (Euler degrees) or z, "scale": [x, y, z] or s,
//    "components": [{"type": "<registered name>", <fields>...}], "children": [<object>...]}
// Fields refer to objects of the same file by {"ref": "<id>"} and to assets by their path.
class Template : public Asset {
public:
    explicit Template(std::shared_ptr<const ObjectTreeData> data);
    ~Template() override;

    // Builds a dormant copy (no hooks have run) under `parent`, keeping its local placement.
    // Engine::Instantiate and Container::Instantiate build and then make the copy live.
    GameObject& Build(Engine& engine, Transform* parent, bool prototype = false) const;
    const ObjectTreeData& Data() const { return *_data; }

private:
    std::shared_ptr<const ObjectTreeData> _data;
};

// A scene: {"type": "Scene", "objects": [<object>...]}, in the same object form.
class SceneAsset : public Asset {
public:
    explicit SceneAsset(std::shared_ptr<const ObjectTreeData> data);
    ~SceneAsset() override;

    // Builds every root object of the scene, dormant, in file order.
    std::vector<GameObject*> Build(Engine& engine) const;

private:
    std::shared_ptr<const ObjectTreeData> _data;
};

}  // namespace engine
