#include "engine/core/template.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/json_assets.h"
#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"

namespace engine {

using json = nlohmann::json;

struct ObjectTreeData {
    std::string file;
    json roots;  // an array of object descriptions
};

namespace {

// Resolves the references of one build: ids among the objects built, paths in the store.
class BuildContext : public FieldContext {
public:
    BuildContext(const std::string& file, ResourceStore& store) : _file(file), _store(store) {}
    const std::string& FileName() const override { return _file; }
    GameObject* ObjectById(std::string_view id) override {
        auto it = _ids.find(std::string(id));
        return it == _ids.end() ? nullptr : it->second;
    }
    Asset* AssetByPath(std::string_view path) override { return _store.Load(path); }
    void AddId(const std::string& id, GameObject* object) { _ids[id] = object; }

private:
    const std::string& _file;
    ResourceStore& _store;
    std::unordered_map<std::string, GameObject*> _ids;
};

struct PendingFields {
    Component* component;
    const ComponentType* type;
    const json* node;
    std::string path;
};

[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
    throw ResourceError(file + ": " + path + " " + what);
}

glm::vec3 ReadVec3(const std::string& file, const std::string& path, const json& j, float fill) {
    if (j.is_number()) return glm::vec3(j.get<float>());
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        glm::vec3 v(fill);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Fail(file, path, "must hold numbers");
            v[static_cast<int>(i)] = j[i].get<float>();
        }
        return v;
    }
    Fail(file, path, "must be a number or an array of 2 or 3 numbers");
}

// Checks an object description's shape and component names, recursively.
void Validate(const std::string& file, const json& obj, const std::string& path,
              const Registry& registry) {
    if (!obj.is_object()) Fail(file, path, "must be an object");
    static const char* known[] = {"name",     "id",    "active",     "position",
                                  "rotation", "scale", "components", "children"};
    for (auto& [key, value] : obj.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) Fail(file, path + "." + key, "is not a property of a scene object");
    }
    if (obj.contains("name") && !obj["name"].is_string())
        Fail(file, path + ".name", "must be a string");
    if (obj.contains("id") && !obj["id"].is_string()) Fail(file, path + ".id", "must be a string");
    if (obj.contains("active") && !obj["active"].is_boolean())
        Fail(file, path + ".active", "must be true or false");
    if (obj.contains("components")) {
        const json& comps = obj["components"];
        if (!comps.is_array()) Fail(file, path + ".components", "must be an array");
        for (size_t i = 0; i < comps.size(); ++i) {
            const std::string cp = path + ".components[" + std::to_string(i) + "]";
            const json& c = comps[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(file, cp, "must be an object with a \"type\"");
            const std::string type = c["type"].get<std::string>();
            if (!registry.FindComponent(type))
                Fail(file, cp + ".type", "names '" + type + "', which is not a component type");
        }
    }
    if (obj.contains("children")) {
        const json& kids = obj["children"];
        if (!kids.is_array()) Fail(file, path + ".children", "must be an array");
        for (size_t i = 0; i < kids.size(); ++i)
            Validate(file, kids[i], path + ".children[" + std::to_string(i) + "]", registry);
    }
}

GameObject& BuildObject(Engine& engine, const ObjectTreeData& data, const json& obj,
                        const std::string& path, Transform* parent, bool prototype,
                        BuildContext& context, std::vector<PendingFields>& pending,
                        std::vector<std::unique_ptr<GameObject>>* prototypeOwner) {
    const std::string name = obj.value("name", std::string("Object"));
    GameObject* go;
    if (prototype) {
        prototypeOwner->push_back(std::make_unique<GameObject>(engine, name));
        go = prototypeOwner->back().get();
    } else {
        go = &engine.CreateDormant(name);
    }
    Transform& t = go->GetTransform();
    if (parent) t.SetParent(parent, false);
    if (obj.contains("position"))
        t.SetLocalPosition(ReadVec3(data.file, path + ".position", obj["position"], 0.0f));
    if (obj.contains("rotation")) {
        const json& r = obj["rotation"];
        glm::vec3 e = r.is_number() ? glm::vec3(0, 0, r.get<float>())
                                    : ReadVec3(data.file, path + ".rotation", r, 0.0f);
        t.SetLocalEulerAngles(e);
    }
    if (obj.contains("scale"))
        t.SetLocalScale(ReadVec3(data.file, path + ".scale", obj["scale"], 1.0f));
    if (obj.contains("active")) go->SetActive(obj["active"].get<bool>());
    if (obj.contains("id")) {
        const std::string id = obj["id"].get<std::string>();
        if (context.ObjectById(id)) Fail(data.file, path + ".id", "'" + id + "' is used twice");
        context.AddId(id, go);
    }
    if (obj.contains("components")) {
        const json& comps = obj["components"];
        for (size_t i = 0; i < comps.size(); ++i) {
            const ComponentType* type =
                engine.Types().FindComponent(comps[i]["type"].get<std::string>());
            Component& c = type->add(*go);
            pending.push_back(
                {&c, type, &comps[i], path + ".components[" + std::to_string(i) + "]"});
        }
    }
    if (obj.contains("children")) {
        const json& kids = obj["children"];
        for (size_t i = 0; i < kids.size(); ++i)
            BuildObject(engine, data, kids[i], path + ".children[" + std::to_string(i) + "]", &t,
                        prototype, context, pending, prototypeOwner);
    }
    return *go;
}

void ReadAllFields(BuildContext& context, std::vector<PendingFields>& pending) {
    for (auto& p : pending) {
        FieldReader reader(p.node, context, p.path);
        reader.Skip("type");
        if (p.type->readFields) p.type->readFields(*p.component, reader);
        reader.CheckAllRead();
    }
}

}  // namespace

std::unique_ptr<Asset> MakeTreeAsset(const std::string& file, const json& doc,
                                     const Registry& registry) {
    auto data = std::make_shared<ObjectTreeData>();
    data->file = file;
    const std::string type = doc["type"].get<std::string>();
    for (auto& [key, value] : doc.items())
        if (key != "type" && key != (type == "Template" ? "root" : "objects"))
            Fail(file, key, "is not a property of a " + type);
    if (type == "Template") {
        if (!doc.contains("root")) Fail(file, "root", "is missing");
        data->roots = json::array({doc["root"]});
        Validate(file, doc["root"], "root", registry);
    } else {
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail(file, "objects", "must be an array");
        data->roots = doc["objects"];
        for (size_t i = 0; i < data->roots.size(); ++i)
            Validate(file, data->roots[i], "objects[" + std::to_string(i) + "]", registry);
    }
    if (type == "Template") return std::make_unique<Template>(data);
    return std::make_unique<SceneAsset>(data);
}

Template::Template(std::shared_ptr<const ObjectTreeData> data) : _data(std::move(data)) {}
Template::~Template() = default;

GameObject& Template::Build(Engine& engine, Transform* parent, bool prototype) const {
    BuildContext context(_data->file, engine.Resources());
    std::vector<PendingFields> pending;
    std::vector<std::unique_ptr<GameObject>> owned;
    GameObject& root = BuildObject(engine, *_data, _data->roots[0], "root", parent, prototype,
                                   context, pending, &owned);
    root._sourceTemplate = this;
    ReadAllFields(context, pending);
    if (prototype) engine.AdoptPrototype(*this, std::move(owned));
    return root;
}

SceneAsset::SceneAsset(std::shared_ptr<const ObjectTreeData> data) : _data(std::move(data)) {}
SceneAsset::~SceneAsset() = default;

std::vector<GameObject*> SceneAsset::Build(Engine& engine) const {
    BuildContext context(_data->file, engine.Resources());
    std::vector<PendingFields> pending;
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < _data->roots.size(); ++i)
        roots.push_back(&BuildObject(engine, *_data, _data->roots[i],
                                     "objects[" + std::to_string(i) + "]", nullptr, false, context,
                                     pending, nullptr));
    ReadAllFields(context, pending);
    return roots;
}

}  // namespace engine
