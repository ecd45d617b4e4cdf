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

// Where a value sits in its file ("root.components[0].sprite"), written out only when an
// error names it, so that reading a file builds no text. A path refers to its parent and to
// the text it starts from: both must outlive it (they are the reader's caller's).
class FieldPath {
public:
    explicit FieldPath(std::string_view text) : _text(text) {}
    FieldPath(const FieldPath& parent, std::string_view member) : _parent(&parent), _text(member) {}
    FieldPath(const FieldPath& parent, size_t index) : _parent(&parent), _index(index) {}
    std::string Text() const;

private:
    static constexpr size_t NoIndex = static_cast<size_t>(-1);
    const FieldPath* _parent = nullptr;
    std::string_view _text;
    size_t _index = NoIndex;
};

template <class T>
concept ReadableRecord = requires(T& t, FieldReader& r) {
    t.ReadFields(r);
};

// The objects and components of a tree being copied, each with its copy. References to
// anything outside the tree map to themselves.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    virtual GameObject* Copied(GameObject* source) const = 0;
    virtual Component* Copied(Component* source) const = 0;
};

// A record being copied: the fields of `target` are taken from `source`, of the same type and
// `size` bytes, through the map.
struct FieldCopy {
    const char* source = nullptr;
    char* target = nullptr;
    size_t size = 0;
    const CopyMap* map = nullptr;
};

// Reads the fields of one component or record from a resource file. A field that is absent
// keeps the value it has; a field of the wrong kind, a reference to nothing, or a field the
// type does not read is an error that names the file and the field.
//
// The same reader copies a live component: given a FieldCopy, each field a type reads is
// taken from the same field of the source, with references into the copied tree mapped onto
// the copies. So the list of fields that reads a type from a file is also the list that
// copies it, and a field must be read into a member of the record (not a local first) to be
// copied: one that is not stops the copy, naming the field.
class FieldReader {
public:
    // `node` is an opaque pointer to the file's value for this record (a JSON object).
    FieldReader(const void* node, FieldContext& context, std::string path);
    // The same at a path the caller keeps for the reader's lifetime.
    FieldReader(const void* node, FieldContext& context, const FieldPath& path);
    // Copies the fields of `copy.source` into `copy.target` (see above).
    FieldReader(const FieldCopy& copy, FieldContext& context, const FieldPath& path);
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool Has(std::string_view name) const;

    // Reads the field `name` into `out` if present.
    template <class T>
    void Field(std::string_view name, T& out) {
        if (_copying) return CopyValue(FieldPath(_path, name), out, SourceOf(name, out));
        if (const void* n = Child(name)) ReadValue(n, FieldPath(_path, name), out);
    }
    // As Field, but the field must be present.
    template <class T>
    void Required(std::string_view name, T& out) {
        if (_copying) return CopyValue(FieldPath(_path, name), out, SourceOf(name, out));
        const void* n = Child(name);
        if (!n) Fail(FieldPath(_path, name), "is missing");
        ReadValue(n, FieldPath(_path, name), out);
    }
    // Fails on every member that no Field/Required call asked for.
    void CheckAllRead() const;
    // Marks a member as handled by the caller (e.g. "type").
    void Skip(std::string_view name);

    [[noreturn]] void Fail(const std::string& fieldPath, const std::string& problem) const;
    [[noreturn]] void Fail(const FieldPath& fieldPath, const std::string& problem) const;
    FieldContext& Context() const { return _context; }

private:
    const void* Child(std::string_view name);
    void MarkRead(const std::string* key);
    bool WasRead(const std::string* key) const;

    // Primitive readers, on the file's own value types.
    void ReadValue(const void* n, const FieldPath& path, bool& out) const;
    void ReadValue(const void* n, const FieldPath& path, int& out) const;
    void ReadValue(const void* n, const FieldPath& path, float& out) const;
    void ReadValue(const void* n, const FieldPath& path, double& out) const;
    void ReadValue(const void* n, const FieldPath& path, std::string& out) const;
    void ReadValue(const void* n, const FieldPath& path, glm::vec2& out) const;
    void ReadValue(const void* n, const FieldPath& path, glm::vec3& out) const;
    void ReadValue(const void* n, const FieldPath& path, glm::vec4& out) const;
    void ReadValue(const void* n, const FieldPath& path, Color& out) const;
    GameObject* ReadObject(const void* n, const FieldPath& path) const;
    Asset* ReadAsset(const void* n, const FieldPath& path) const;
    bool IsText(const void* n) const;
    size_t ArraySize(const void* n, const FieldPath& path) const;
    const void* ArrayAt(const void* n, size_t i) const;
    Component* FirstComponentOf(GameObject& object, bool (*matches)(Component*)) const;

    // An enumeration is read from its number, or from a name when the enumeration has a
    // `bool ParseEnumName(std::string_view, E&)` beside it.
    template <class E>
    requires std::is_enum_v<E>
    void ReadValue(const void* n, const FieldPath& path, E& out) const {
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
    void ReadValue(const void* n, const FieldPath& path, GameObject*& out) const {
        out = ReadObject(n, path);
    }
    void ReadValue(const void* n, const FieldPath& path, Transform*& out) const;
    template <class T>
    requires std::derived_from<T, Component>
    void ReadValue(const void* n, const FieldPath& path, T*& out) const {
        GameObject* object = ReadObject(n, path);
        out = nullptr;
        if (!object) return;
        out = static_cast<T*>(
            FirstComponentOf(*object, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
        if (!out) Fail(path, "the referenced object has no component of the expected type");
    }
    template <class T>
    requires std::derived_from<T, Asset>
    void ReadValue(const void* n, const FieldPath& path, const T*& out) const {
        Asset* asset = ReadAsset(n, path);
        out = nullptr;
        if (!asset) return;
        out = dynamic_cast<const T*>(asset);
        if (!out) Fail(path, "the asset is not of the expected type");
    }
    template <class T>
    requires std::derived_from<T, Asset>
    void ReadValue(const void* n, const FieldPath& path, T*& out) const {
        const T* c = nullptr;
        ReadValue(n, path, c);
        out = const_cast<T*>(c);
    }
    template <class T>
    void ReadValue(const void* n, const FieldPath& path, Handle<T>& out) const {
        T* raw = nullptr;
        ReadValue(n, path, raw);
        out.Reset(raw);
    }
    template <class T>
    void ReadValue(const void* n, const FieldPath& path, std::vector<T>& out) const {
        const size_t count = ArraySize(n, path);
        out.clear();
        out.resize(count);
        for (size_t i = 0; i < count; ++i) ReadValue(ArrayAt(n, i), FieldPath(path, i), out[i]);
    }
    template <class T>
    requires ReadableRecord<T>
    void ReadValue(const void* n, const FieldPath& path, T& out) const {
        FieldReader nested(n, _context, path);
        out.ReadFields(nested);
        nested.CheckAllRead();
    }

    // The same field of the record being copied.
    template <class T>
    const T& SourceOf(std::string_view name, T& out) const {
        const char* at = reinterpret_cast<const char*>(&out);
        if (at < _copy.target || at + sizeof(T) > _copy.target + _copy.size)
            Fail(FieldPath(_path, name),
                 "is not read into a member of its record, so a copy cannot carry it");
        return *reinterpret_cast<const T*>(_copy.source + (at - _copy.target));
    }
    GameObject* CopiedObject(GameObject* source) const { return _copy.map->Copied(source); }
    Transform* CopiedTransform(Transform* source) const;
    Component* CopiedComponent(Component* source) const { return _copy.map->Copied(source); }

    template <class T>
    void CopyValue(const FieldPath& path, T& out, const T& source) const {
        if constexpr (std::is_same_v<T, GameObject*>) {
            out = CopiedObject(source);
        } else if constexpr (std::is_same_v<T, Transform*>) {
            out = CopiedTransform(source);
        } else if constexpr (std::is_pointer_v<T> &&
                             std::derived_from<std::remove_cv_t<std::remove_pointer_t<T>>,
                                               Component>) {
            using C = std::remove_cv_t<std::remove_pointer_t<T>>;
            out = source ? static_cast<C*>(CopiedComponent(const_cast<C*>(source))) : nullptr;
        } else if constexpr (IsHandle<T>::value) {
            using C = typename IsHandle<T>::Target;
            if constexpr (std::is_same_v<C, GameObject>)
                out.Reset(CopiedObject(source.Get()));
            else
                out.Reset(source ? static_cast<C*>(CopiedComponent(source.Get())) : nullptr);
        } else if constexpr (IsVector<T>::value) {
            out.resize(source.size());
            for (size_t i = 0; i < source.size(); ++i)
                CopyValue(FieldPath(path, i), out[i], source[i]);
        } else if constexpr (ReadableRecord<T>) {
            if constexpr (std::is_copy_assignable_v<T>) out = source;
            const FieldCopy nested{reinterpret_cast<const char*>(&source),
                                   reinterpret_cast<char*>(&out), sizeof(T), _copy.map};
            FieldReader reader(nested, _context, path);
            out.ReadFields(reader);
        } else {
            out = source;
        }
    }
    template <class T>
    struct IsHandle : std::false_type {};
    template <class T>
    struct IsHandle<Handle<T>> : std::true_type {
        using Target = T;
    };
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    const void* _node;
    FieldContext& _context;
    std::string _ownedPath;
    FieldPath _path;
    // The members asked for, by the address of their key in the file's object; most records
    // have few fields, so the list usually stays in place.
    static constexpr size_t InlineRead = 24;
    const std::string* _read[InlineRead];
    size_t _readCount = 0;
    std::vector<const std::string*> _moreRead;
    FieldCopy _copy;
    bool _copying = false;
};

}  // namespace engine
