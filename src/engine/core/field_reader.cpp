/*
 * Turns parsed JSON values into typed fields and stops with a ResourceError, naming the file and
 * the field, at the first value that does not fit. A Field or Required call looks its key up with
 * Child, which notes the key as asked for, and then passes the value to the ReadValue overload for
 * the target's type. CheckAllRead compares those notes with the object's keys, so it has to come
 * after the last field is read. References and asset paths are resolved through the FieldContext.
 * A reader made from a FieldCopy has no JSON node at all and takes its values from a live record
 * instead.
 */
#include "engine/core/field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/resource_error.h"

namespace engine {

using json = nlohmann::json;

namespace {
// The pointer must come from a json value, as those handed out by Child and ArrayAt do; the cast
// checks nothing, and null must not reach it.
const json& J(const void* n) {
    return *static_cast<const json*>(n);
}

const char* KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color& out) {
    // The '#' may be left out, and six digits get an opaque alpha. "#FF8000" becomes FF8000FF,
    // which gives red 1, green 128/255 (about 0.502), blue 0 and alpha 1. On failure `out` is left
    // untouched.
    std::string s = text;
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    if (s.size() == 6) s += "FF";
    unsigned long v = 0;
    for (char ch : s) {
        v <<= 4;
        if (ch >= '0' && ch <= '9')
            v |= ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            v |= ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            v |= ch - 'A' + 10;
        else
            return false;
    }
    out = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
           (v & 255) / 255.0f};
    return true;
}
}  // namespace

std::string FieldPath::Text() const {
    // Only a path without a parent stands for its own text; the others are built from the
    // outermost parent inwards. "root", then member "components", then index 0 gives
    // "root.components[0]".
    if (!_parent) return std::string(_text);
    std::string text = _parent->Text();
    if (_index != NoIndex) return text + "[" + std::to_string(_index) + "]";
    // An empty parent adds no dot, so a member of an unnamed root reads "name" and not ".name".
    return text.empty() ? std::string(_text) : text + "." + std::string(_text);
}

// _path views the text held in _ownedPath, so _ownedPath must stay declared before it in the class
// and must not change afterwards.
FieldReader::FieldReader(const void* node, FieldContext& context, std::string path)
    : _node(node), _context(context), _ownedPath(std::move(path)), _path(_ownedPath) {
    if (!J(node).is_object())
        Fail(_path, std::string("expected an object, found ") + KindName(J(node)));
}

FieldReader::FieldReader(const void* node, FieldContext& context, const FieldPath& path)
    : _node(node), _context(context), _path(path) {
    if (!J(node).is_object())
        Fail(_path, std::string("expected an object, found ") + KindName(J(node)));
}

// _node is null here, so a method that can be called while copying has to test _copying before it
// touches the node.
FieldReader::FieldReader(const FieldCopy& copy, FieldContext& context, const FieldPath& path)
    : _node(nullptr), _context(context), _path(path), _copy(copy), _copying(true) {}

FieldReader::~FieldReader() = default;

bool FieldReader::Has(std::string_view name) const {
    // A copy has every field its source has.
    return _copying || J(_node).contains(name);
}

// The copy map knows objects and components but not transforms, so a transform is mapped by way of
// the object that owns it.
Transform* FieldReader::CopiedTransform(Transform* source) const {
    if (!source) return nullptr;
    return &CopiedObject(&source->GetGameObject())->GetTransform();
}

void FieldReader::MarkRead(const std::string* key) {
    if (_readCount < InlineRead)
        _read[_readCount++] = key;
    else
        _moreRead.push_back(key);
}

// Compares addresses and not text. This works because CheckAllRead walks the same object that
// Child searched, and its keys stay in place as long as that JSON is not modified.
bool FieldReader::WasRead(const std::string* key) const {
    return std::find(_read, _read + _readCount, key) != _read + _readCount ||
           std::find(_moreRead.begin(), _moreRead.end(), key) != _moreRead.end();
}

const void* FieldReader::Child(std::string_view name) {
    const json& obj = J(_node);
    auto it = obj.find(name);
    if (it == obj.end()) return nullptr;
    // Marked even if reading the value fails later. A key holding an explicit null counts as
    // present: a reference then becomes nullptr, while a number or boolean field reports an error.
    MarkRead(&it.key());
    return &*it;
}

void FieldReader::Skip(std::string_view name) {
    if (_copying) return;
    const json& obj = J(_node);
    if (auto it = obj.find(name); it != obj.end()) MarkRead(&it.key());
}

void FieldReader::CheckAllRead() const {
    if (_copying) return;
    const json& obj = J(_node);
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!WasRead(&it.key())) Fail(FieldPath(_path, it.key()), "is not a field of this type");
}

void FieldReader::Fail(const FieldPath& fieldPath, const std::string& problem) const {
    Fail(fieldPath.Text(), problem);
}

void FieldReader::Fail(const std::string& fieldPath, const std::string& problem) const {
    throw ResourceError(_context.FileName() + ": field '" + fieldPath + "' " + problem);
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, bool& out) const {
    if (!J(n).is_boolean()) Fail(path, std::string("expected a boolean, found ") + KindName(J(n)));
    out = J(n).get<bool>();
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, int& out) const {
    const json& j = J(n);
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) Fail(path, "is out of the 32-bit integer range");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_float()) {
        // A whole number written as a decimal (3.0) counts; its range is looked at before it
        // is converted, which past the range would be undefined.
        const double v = j.get<double>();
        // 3.0 is stored as 3; 3.5 falls through to the error at the end.
        if (v == std::trunc(v)) {
            if (v < INT32_MIN || v > INT32_MAX) Fail(path, "is out of the 32-bit integer range");
            out = static_cast<int>(v);
            return;
        }
    }
    Fail(path, std::string("expected an integer, found ") + KindName(j));
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, float& out) const {
    if (!J(n).is_number()) Fail(path, std::string("expected a number, found ") + KindName(J(n)));
    const double v = J(n).get<double>();
    // Compared while still a double, because converting a value beyond the float range is
    // undefined; 1e39 is refused here.
    if (std::fabs(v) > std::numeric_limits<float>::max()) Fail(path, "is out of the float range");
    out = static_cast<float>(v);
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, double& out) const {
    if (!J(n).is_number()) Fail(path, std::string("expected a number, found ") + KindName(J(n)));
    out = J(n).get<double>();
}

bool FieldReader::IsText(const void* n) const {
    return J(n).is_string();
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, std::string& out) const {
    if (!J(n).is_string()) Fail(path, std::string("expected a string, found ") + KindName(J(n)));
    out = J(n).get_ref<const std::string&>();
}

namespace {
// Writes N floats in a row from `out`, so callers pass the first component of a vector whose
// components lie next to each other. The length must match exactly: two or four numbers for a vec3
// are an error.
template <size_t N>
void ReadFloats(const FieldReader& r, const json& j, const FieldPath& path, float* out) {
    if (!j.is_array() || j.size() != N)
        r.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number())
            r.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
        out[i] = j[i].get<float>();
    }
}
}  // namespace

void FieldReader::ReadValue(const void* n, const FieldPath& path, glm::vec2& out) const {
    ReadFloats<2>(*this, J(n), path, &out.x);
}
void FieldReader::ReadValue(const void* n, const FieldPath& path, glm::vec3& out) const {
    ReadFloats<3>(*this, J(n), path, &out.x);
}
void FieldReader::ReadValue(const void* n, const FieldPath& path, glm::vec4& out) const {
    ReadFloats<4>(*this, J(n), path, &out.x);
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, Color& out) const {
    const json& j = J(n);
    if (j.is_string()) {
        if (!ParseHexColor(j.get<std::string>(), out))
            Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1 and is overwritten only by a fourth number, so [1, 0.5, 0] is opaque.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Fail(path, "expected colour channels as numbers");
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    Fail(path, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

GameObject* FieldReader::ReadObject(const void* n, const FieldPath& path) const {
    const json& j = J(n);
    if (j.is_null()) return nullptr;
    // The order of these tests matters: indexing a const object with a key it lacks is undefined,
    // so contains("ref") must come before j["ref"]. The size test rejects a reference that carries
    // further members.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        Fail(path, "expected a reference {\"ref\": \"<object id>\"}");
    const std::string& id = j["ref"].get_ref<const std::string&>();
    // The context must already be able to find the object by its id when the field is read, even
    // if it appears later in the file.
    GameObject* object = _context.ObjectById(id);
    if (!object) Fail(path, "refers to '" + id + "', which no object of this file has as its id");
    return object;
}

void FieldReader::ReadValue(const void* n, const FieldPath& path, Transform*& out) const {
    GameObject* object = ReadObject(n, path);
    out = object ? &object->GetTransform() : nullptr;
}

// Finds the asset whatever its type; the ReadValue templates that call this check the type
// afterwards. Null in the file means no asset and is not an error.
Asset* FieldReader::ReadAsset(const void* n, const FieldPath& path) const {
    const json& j = J(n);
    if (j.is_null()) return nullptr;
    if (!j.is_string()) Fail(path, "expected an asset path");
    const std::string& assetPath = j.get_ref<const std::string&>();
    Asset* asset = _context.AssetByPath(assetPath);
    if (!asset) Fail(path, "names the asset '" + assetPath + "', which does not exist");
    return asset;
}

size_t FieldReader::ArraySize(const void* n, const FieldPath& path) const {
    if (!J(n).is_array()) Fail(path, std::string("expected an array, found ") + KindName(J(n)));
    return J(n).size();
}

// Does no bounds check, so `i` must be below what ArraySize returned for the same value.
const void* FieldReader::ArrayAt(const void* n, size_t i) const {
    return &J(n)[i];
}

// The caller supplies the type test as a plain function, so the loop needs no template. If several
// components match, the first in the object's list is taken.
Component* FieldReader::FirstComponentOf(GameObject& object, bool (*matches)(Component*)) const {
    for (auto& c : object.Components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
