#pragma once

#include <concepts>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// What a reader needs from the file being read: references to the objects built from it and
// to assets of the store.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual const std::string& FileName() const = 0;
    // The object with this id in the file, or nullptr.
    virtual GameObject* ObjectById(std::string_view id) = 0;
    // The asset at this store path, or nullptr.
    virtual Asset* AssetByPath(std::string_view path) = 0;
};

class FieldReader;

template <class T>
concept ReadableRecord = requires(T& t, FieldReader& r) {
    t.ReadFields(r);
};

// Reads the fields of one component or record from a resource file. A field that is absent
// keeps the value it has; a field of the wrong kind, a reference to nothing, or a field the
// type does not read is an error that names the file and the field.
class FieldReader {
public:
    // `node` is an opaque pointer to the file's value for this record (a JSON object).
    FieldReader(const void* node, FieldContext& context, std::string path);
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool Has(std::string_view name) const;

    // Reads the field `name` into `out` if present.
    template <class T>
    void Field(std::string_view name, T& out) {
        if (const void* n = Child(name)) ReadValue(n, Join(name), out);
    }
    // As Field, but the field must be present.
    template <class T>
    void Required(std::string_view name, T& out) {
        const void* n = Child(name);
        if (!n) Fail(Join(name), "is missing");
        ReadValue(n, Join(name), out);
    }
    // Fails on every member that no Field/Required call asked for.
    void CheckAllRead() const;
    // Marks a member as handled by the caller (e.g. "type").
    void Skip(std::string_view name);

    [[noreturn]] void Fail(const std::string& fieldPath, const std::string& problem) const;
    FieldContext& Context() const { return _context; }

private:
    const void* Child(std::string_view name);
    std::string Join(std::string_view name) const;
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    // Primitive readers, on the file's own value types.
    void ReadValue(const void* n, const std::string& path, bool& out) const;
    void ReadValue(const void* n, const std::string& path, int& out) const;
    void ReadValue(const void* n, const std::string& path, float& out) const;
    void ReadValue(const void* n, const std::string& path, double& out) const;
    void ReadValue(const void* n, const std::string& path, std::string& out) const;
    void ReadValue(const void* n, const std::string& path, glm::vec2& out) const;
    void ReadValue(const void* n, const std::string& path, glm::vec3& out) const;
    void ReadValue(const void* n, const std::string& path, glm::vec4& out) const;
    void ReadValue(const void* n, const std::string& path, Color& out) const;
    GameObject* ReadObject(const void* n, const std::string& path) const;
    Asset* ReadAsset(const void* n, const std::string& path) const;
    bool IsText(const void* n) const;
    size_t ArraySize(const void* n, const std::string& path) const;
    const void* ArrayAt(const void* n, size_t i) const;
    Component* FirstComponentOf(GameObject& object, bool (*matches)(Component*)) const;

    // An enumeration is read from its number, or from a name when the enumeration has a
    // `bool ParseEnumName(std::string_view, E&)` beside it.
    template <class E>
    requires std::is_enum_v<E>
    void ReadValue(const void* n, const std::string& path, E& out) const {
        if constexpr (requires(std::string_view s, E & e) {
                          { ParseEnumName(s, e) } -> std::same_as<bool>;
                      }) {
            if (IsText(n)) {
                std::string name;
                ReadValue(n, path, name);
                if (!ParseEnumName(name, out)) Fail(path, "has no value named \"" + name + "\"");
                return;
            }
        }
        int v = 0;
        ReadValue(n, path, v);
        out = static_cast<E>(v);
    }
    void ReadValue(const void* n, const std::string& path, GameObject*& out) const {
        out = ReadObject(n, path);
    }
    void ReadValue(const void* n, const std::string& path, Transform*& out) const;
    template <class T>
    requires std::derived_from<T, Component>
    void ReadValue(const void* n, const std::string& path, T*& out) const {
        GameObject* object = ReadObject(n, path);
        out = nullptr;
        if (!object) return;
        out = static_cast<T*>(
            FirstComponentOf(*object, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
        if (!out) Fail(path, "the referenced object has no component of the expected type");
    }
    template <class T>
    requires std::derived_from<T, Asset>
    void ReadValue(const void* n, const std::string& path, const T*& out) const {
        Asset* asset = ReadAsset(n, path);
        out = nullptr;
        if (!asset) return;
        out = dynamic_cast<const T*>(asset);
        if (!out) Fail(path, "the asset is not of the expected type");
    }
    template <class T>
    requires std::derived_from<T, Asset>
    void ReadValue(const void* n, const std::string& path, T*& out) const {
        const T* c = nullptr;
        ReadValue(n, path, c);
        out = const_cast<T*>(c);
    }
    template <class T>
    void ReadValue(const void* n, const std::string& path, WeakRef<T>& out) const {
        T* raw = nullptr;
        ReadValue(n, path, raw);
        out.Reset(raw);
    }
    template <class T>
    void ReadValue(const void* n, const std::string& path, std::vector<T>& out) const {
        const size_t count = ArraySize(n, path);
        out.clear();
        out.resize(count);
        for (size_t i = 0; i < count; ++i) ReadValue(ArrayAt(n, i), Index(path, i), out[i]);
    }
    template <class T>
    requires ReadableRecord<T>
    void ReadValue(const void* n, const std::string& path, T& out) const {
        FieldReader nested(n, _context, path);
        out.ReadFields(nested);
        nested.CheckAllRead();
    }

    const void* _node;
    FieldContext& _context;
    std::string _path;
    std::vector<std::string> _read;
};

}  // namespace engine
