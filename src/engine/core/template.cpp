/*
 * Turns the parsed JSON of templates and scenes into game objects, in two stages. MakeTreeAsset
 * checks a file once through Validate and records, in visiting order, the path of each object and
 * the path and type of each component. A build then walks the same tree in the same order, and a
 * Cursor picks the matching entries from those lists, so Validate and BuildObject must keep
 * visiting alike. Objects and empty components come first; ReadAllFields fills in the fields once
 * the whole tree exists, so a reference may point to an object described later.
 */
#include "engine/core/template.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/json_assets.h"
#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"

namespace engine {

using json = nlohmann::json;

// Per object and per component of the tree, in the order a build visits them (an object, its
// components, then its children): its path in the file, for messages, and a component's type.
// Found once when the file is read, so that a build makes no text and looks up no names.
struct ComponentPlan {
    // Such as root.children[0].components[1].
    std::string path;
    // Points to the entry the registry returned, so that entry must stay in place as long as the
    // asset is used.
    const ComponentType* type;
};

// Not changed once MakeTreeAsset has filled it. A running build keeps pointers and string views
// into `roots` and `components`, so neither may be altered or freed before the build ends.
struct ObjectTreeData {
    std::string file;
    json roots;  // an array of object descriptions
    // One entry per object, a parent before its children: a root with two childless children fills
    // entries 0, 1 and 2.
    std::vector<std::string> objectPaths;
    std::vector<ComponentPlan> components;
};

namespace {

// Resolves the references of one build: ids among the objects built, paths in the store.
class BuildContext : public FieldContext {
public:
    BuildContext(const std::string& file, ResourceStore& store) : _file(file), _store(store) {}
    const std::string& FileName() const override { return _file; }
    GameObject* ObjectById(std::string_view id) override {
        // Gives null for an unknown id; BuildObject relies on that to tell a new id from a
        // repeated one.
        for (const auto& [key, object] : _ids)
            if (key == id) return object;
        return nullptr;
    }
    Asset* AssetByPath(std::string_view path) override { return _store.Load(path); }
    // `id` is the file's own text, which outlives the build.
    void AddId(std::string_view id, GameObject* object) { _ids.emplace_back(id, object); }

    // Starts a build on lists that keep their storage from the last one.
    void Reset(std::vector<std::pair<std::string_view, GameObject*>>& ids) {
        // Clearing keeps the capacity, and the swap hands that storage to this context.
        ids.clear();
        _ids.swap(ids);
    }
    // Gives the storage back with its old entries still in it. They may point to objects that are
    // gone by then, so Reset clears them before the list is used again.
    void Release(std::vector<std::pair<std::string_view, GameObject*>>& ids) { _ids.swap(ids); }

private:
    const std::string& _file;
    ResourceStore& _store;
    // A file has a few dozen ids at most: a list is quicker than a map and keeps its storage.
    std::vector<std::pair<std::string_view, GameObject*>> _ids;
};

// A component already added to its object, with the JSON its fields will be read from once all
// objects exist.
struct PendingFields {
    Component* component;
    const json* node;
    const ComponentPlan* plan;
};

// Where one build is: the next object and component of the tree's plan.
struct Cursor {
    // Both counts only go up during a build and run across the whole tree, not per object.
    size_t object = 0;
    size_t component = 0;
};

// Throws a message of the form "file: path what". Being noreturn, it can stand as the last
// statement of a function that returns a value.
[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
    throw ResourceError(file + ": " + path + " " + what);
}

// A single number fills all three axes; in an array of two, z takes `fill`. With a fill of 1, the
// scale [2, 3] becomes (2, 3, 1) and the scale 2 becomes (2, 2, 2). Positions use a fill of 0.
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
              const Registry& registry, ObjectTreeData& plan) {
    if (!obj.is_object()) Fail(file, path, "must be an object");
    // Added before the children are visited, which puts it at the index BuildObject will read for
    // this object.
    plan.objectPaths.push_back(path);
    static const char* known[] = {"name",     "id",    "active",     "position",
                                  "rotation", "scale", "components", "children"};
    // An unknown key is an error, so a misspelt property stops the load instead of being ignored.
    // The values of position, rotation and scale are not looked at here; ReadVec3 checks them
    // during a build.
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
            const ComponentType* found = registry.FindComponent(type);
            if (!found)
                Fail(file, cp + ".type", "names '" + type + "', which is not a component type");
            // Components go in before those of the children, as BuildObject takes them out again.
            plan.components.push_back({cp, found});
        }
    }
    if (obj.contains("children")) {
        const json& kids = obj["children"];
        if (!kids.is_array()) Fail(file, path + ".children", "must be an array");
        for (size_t i = 0; i < kids.size(); ++i)
            Validate(file, kids[i], path + ".children[" + std::to_string(i) + "]", registry, plan);
    }
}

// Builds one object and, by recursion, its children. It takes the next path and component entries
// from `cursor`, and adds each component to `pending` without reading its fields. With `prototype`
// set, the objects go into `prototypeOwner`, which must then not be null; otherwise the engine
// creates them and that pointer is not used.
GameObject& BuildObject(Engine& engine, const ObjectTreeData& data, const json& obj, Cursor& cursor,
                        Transform* parent, bool prototype, BuildContext& context,
                        std::vector<PendingFields>& pending,
                        std::vector<std::unique_ptr<GameObject>>* prototypeOwner) {
    const std::string& path = data.objectPaths[cursor.object++];
    const auto named = obj.find("name");
    std::string name = named != obj.end() ? named->get_ref<const std::string&>() : "Object";
    GameObject* go;
    if (prototype) {
        prototypeOwner->push_back(std::make_unique<GameObject>(engine, std::move(name)));
        go = prototypeOwner->back().get();
    } else {
        go = &engine.CreateDormant(std::move(name));
    }
    Transform& t = go->GetTransform();
    // Local values are kept, not world ones: the placement read below is relative to the parent,
    // and a property the file leaves out stays at its default.
    if (parent) t.SetParent(parent, false);
    if (obj.contains("position"))
        t.SetLocalPosition(ReadVec3(data.file, path + ".position", obj["position"], 0.0f));
    if (obj.contains("rotation")) {
        // A lone number turns the object about z, unlike in ReadVec3, where it would fill all
        // three axes: 90 gives (0, 0, 90).
        const json& r = obj["rotation"];
        glm::vec3 e = r.is_number() ? glm::vec3(0, 0, r.get<float>())
                                    : ReadVec3(data.file, path + ".rotation", r, 0.0f);
        t.SetLocalEulerAngles(e);
    }
    if (obj.contains("scale"))
        t.SetLocalScale(ReadVec3(data.file, path + ".scale", obj["scale"], 1.0f));
    if (obj.contains("active")) go->SetActive(obj["active"].get<bool>());
    if (const auto id = obj.find("id"); id != obj.end()) {
        // A reference into the file's JSON, not a copy, because the context stores only a view of
        // this text.
        const std::string& text = id->get_ref<const std::string&>();
        if (context.ObjectById(text)) Fail(data.file, path + ".id", "'" + text + "' is used twice");
        context.AddId(text, go);
    }
    if (const auto comps = obj.find("components"); comps != obj.end()) {
        for (size_t i = 0; i < comps->size(); ++i) {
            const ComponentPlan& plan = data.components[cursor.component++];
            Component& c = plan.type->add(*go);
            // The JSON node and the plan entry are held by address, which works because the tree
            // data does not change during a build.
            pending.push_back({&c, &(*comps)[i], &plan});
        }
    }
    if (const auto kids = obj.find("children"); kids != obj.end()) {
        for (size_t i = 0; i < kids->size(); ++i)
            BuildObject(engine, data, (*kids)[i], cursor, &t, prototype, context, pending,
                        prototypeOwner);
    }
    return *go;
}

// Must run after the last BuildObject call of a build: only then does the context know all the ids
// that a field may refer to.
void ReadAllFields(BuildContext& context, std::vector<PendingFields>& pending) {
    for (auto& p : pending) {
        const FieldPath path(p.plan->path);
        FieldReader reader(p.node, context, path);
        // The type was already resolved in Validate and is not one of the component's own fields.
        reader.Skip("type");
        if (p.plan->type->readFields) p.plan->type->readFields(*p.component, reader);
        reader.CheckAllRead();
    }
}

// The lists of a build, kept from one build to the next so that building a template again
// (a car after a car was destroyed) allocates nothing for them. A build started while
// another is under way (nothing does that today) gets lists of its own.
class BuildLists {
public:
    // Takes this thread's shared lists, or its own when an outer build holds the shared ones;
    // clearing those would lose the outer build's pending fields.
    explicit BuildLists(BuildContext& context) : _context(context) {
        static thread_local Lists shared;
        _lists = shared.busy ? &_own : &shared;
        _lists->busy = true;
        _lists->pending.clear();
        _context.Reset(_lists->ids);
    }
    // Also runs when a build throws, so a bad file does not leave the shared lists marked busy.
    ~BuildLists() {
        _context.Release(_lists->ids);
        _lists->busy = false;
    }
    BuildLists(const BuildLists&) = delete;
    BuildLists& operator=(const BuildLists&) = delete;
    std::vector<PendingFields>& Pending() { return _lists->pending; }

private:
    struct Lists {
        std::vector<PendingFields> pending;
        std::vector<std::pair<std::string_view, GameObject*>> ids;
        bool busy = false;
    };
    BuildContext& _context;
    Lists _own;
    Lists* _lists;
};

}  // namespace

// `doc` must be an object with a string under "type". "Template" selects the template form, and
// any other value is handled as a scene. Errors in shape or component names throw here, before an
// asset exists.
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
        // Wrapped in an array of one, so both kinds of asset share the same data form;
        // Template::Build takes element 0.
        data->roots = json::array({doc["root"]});
        Validate(file, doc["root"], "root", registry, *data);
    } else {
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail(file, "objects", "must be an array");
        data->roots = doc["objects"];
        for (size_t i = 0; i < data->roots.size(); ++i)
            Validate(file, data->roots[i], "objects[" + std::to_string(i) + "]", registry, *data);
    }
    if (type == "Template") return std::make_unique<Template>(data);
    return std::make_unique<SceneAsset>(data);
}

Template::Template(std::shared_ptr<const ObjectTreeData> data) : _data(std::move(data)) {}
Template::~Template() = default;

GameObject& Template::Build(Engine& engine, Transform* parent, bool prototype) const {
    BuildContext context(_data->file, engine.Resources());
    // Declared after the context so that it is destroyed first: its destructor still uses the
    // context.
    BuildLists lists(context);
    std::vector<std::unique_ptr<GameObject>> owned;
    Cursor cursor;
    GameObject& root = BuildObject(engine, *_data, _data->roots[0], cursor, parent, prototype,
                                   context, lists.Pending(), &owned);
    root._sourceTemplate = this;
    ReadAllFields(context, lists.Pending());
    // Handed over only after the fields are read, so a prototype whose fields fail never reaches
    // the engine. Moving the owning pointers leaves the objects in place, so `root` still refers
    // to the same object.
    if (prototype) engine.AdoptPrototype(*this, std::move(owned));
    return root;
}

SceneAsset::SceneAsset(std::shared_ptr<const ObjectTreeData> data) : _data(std::move(data)) {}
SceneAsset::~SceneAsset() = default;

std::vector<GameObject*> SceneAsset::Build(Engine& engine) const {
    // One context serves all roots, so an id must be unique in the whole scene and a field may
    // refer to an object under another root.
    BuildContext context(_data->file, engine.Resources());
    BuildLists lists(context);
    std::vector<GameObject*> roots;
    Cursor cursor;
    // The cursor carries on from root to root, as the lists were filled: if the first root has two
    // childless children, the second root starts at object entry 3.
    for (size_t i = 0; i < _data->roots.size(); ++i)
        roots.push_back(&BuildObject(engine, *_data, _data->roots[i], cursor, nullptr, false,
                                     context, lists.Pending(), nullptr));
    ReadAllFields(context, lists.Pending());
    return roots;
}

}  // namespace engine
