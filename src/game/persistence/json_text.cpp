/*
 * Turns records into JSON text and back by walking their fields with a visitor. Serialize has
 * JsonOut build a JSON tree and dumps it; Deserialize parses the text and has JsonIn copy values
 * from the tree into the record. Nested records and list elements get a fresh visitor over their
 * own node. JsonIn also keeps the first difference between the text's members and the record's,
 * passed up from nested visitors, while a value of the wrong kind ends the read with a
 * SaveFileError.
 */
#include "game/persistence/json_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/json_parse.h"
#include "game/persistence/save_file_error.h"
#include "game/util/number_text.h"

namespace game::JsonText {

namespace {

using Json = nlohmann::ordered_json;

// Writes each visited field as a member of an object, or as the value itself for a list element.
class JsonOut final : public IFieldVisitor {
public:
    JsonOut(Json& node, bool element) : _node(node), _element(element) {}

    void Field(std::string_view name, int32_t& v) override { Put(name, v); }
    void Field(std::string_view name, int64_t& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override {
        // The double nearest to the float's shortest text prints as that same text.
        if (!std::isfinite(v)) return Put(name, nullptr);
        // Widening 0.1f directly would print 0.10000000149011612; going through its short text
        // gives 0.1.
        Put(name, *NumberText::ParseDouble(NumberText::FormatFloat(v)));
    }
    void Field(std::string_view name, double& v) override {
        if (!std::isfinite(v)) return Put(name, nullptr);
        Put(name, v);
    }
    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void Record(std::string_view name, IRecord& record) override {
        // The reference stays good through the nested visit, which adds members only beneath this
        // node and none beside it.
        Json& node = Slot(name);
        node = Json::object();
        JsonOut nested(node, false);
        record.VisitFields(nested);
    }
    void List(std::string_view name, IList& list) override {
        Json& node = Slot(name);
        node = Json::array();
        for (size_t i = 0; i < list.Size(); ++i) {
            // The null makes a place to write to. The reference is taken anew each round, since
            // growing the array can move earlier elements.
            node.push_back(nullptr);
            JsonOut element(node.back(), true);
            list.VisitElement(i, element);
        }
    }

private:
    // Indexing an ordered object by a new name appends it, so members come out in the order
    // visited.
    Json& Slot(std::string_view name) { return _element ? _node : _node[std::string(name)]; }
    template <class T>
    void Put(std::string_view name, T&& value) {
        Slot(name) = std::forward<T>(value);
    }

    Json& _node;
    bool _element;
};

// Assigns each visited field from a member of an object (or from a list element).
class JsonIn final : public IFieldVisitor {
public:
    JsonIn(const Json& node, bool element, const std::string& source, std::string path)
        : _node(node), _element(element), _source(source), _path(std::move(path)) {}

    int Found() const { return _found; }
    int Visited() const { return _visited; }
    // The first way in which the members read differ from the record's: a member missing, or
    // one the record does not have; empty when they are the same.
    const std::string& Unlike() const { return _unlike; }
    // Notes the members of this object that no field visited; called after the visit.
    void NoteUnknownMembers() {
        // An element visitor records no names to compare with, and an earlier difference would win
        // over one found here anyway.
        if (_element || !_unlike.empty() || !_node.is_object()) return;
        for (auto it = _node.begin(); it != _node.end(); ++it)
            if (std::find(_names.begin(), _names.end(), it.key()) == _names.end())
                return Note("'" + PathOf(it.key()) + "' is not a member of its record");
    }

    void Field(std::string_view name, int32_t& v) override {
        if (const Json* n = Find(name))
            v = static_cast<int32_t>(Integer(*n, name, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max()));
    }
    void Field(std::string_view name, int64_t& v) override {
        if (const Json* n = Find(name))
            v = Integer(*n, name, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max());
    }
    void Field(std::string_view name, float& v) override {
        if (const Json* n = Find(name)) {
            const double d = Number(*n, name);
            const float f = static_cast<float>(d);
            // 1e39 is a valid double but becomes infinity as a float; failing before the
            // assignment leaves v as it was.
            if (std::isinf(f)) Fail(name, "is beyond the range of a float");
            v = f;
        }
    }
    void Field(std::string_view name, double& v) override {
        if (const Json* n = Find(name)) v = Number(*n, name);
    }
    void Field(std::string_view name, bool& v) override {
        if (const Json* n = Find(name)) {
            if (!n->is_boolean()) Fail(name, "is not true or false");
            v = n->get<bool>();
        }
    }
    void Field(std::string_view name, std::string& v) override {
        if (const Json* n = Find(name)) {
            if (!n->is_string()) Fail(name, "is not a text");
            v = n->get<std::string>();
        }
    }
    void Record(std::string_view name, IRecord& record) override {
        if (const Json* n = Find(name)) {
            if (!n->is_object()) Fail(name, "is not an object");
            // The nested visitor keeps its own counts, so to the outer one this record is a single
            // found member, whatever it holds.
            JsonIn nested(*n, false, _source, PathOf(name));
            record.VisitFields(nested);
            nested.NoteUnknownMembers();
            Note(nested.Unlike());
        }
    }
    void List(std::string_view name, IList& list) override {
        if (const Json* n = Find(name)) {
            if (!n->is_array()) Fail(name, "is not a list");
            // Sized before the walk so that each index exists; the list ends up exactly as long as
            // the array, and an empty array empties it.
            list.Resize(n->size());
            for (size_t i = 0; i < n->size(); ++i) {
                JsonIn element((*n)[i], true, _source,
                               PathOf(name) + "[" + std::to_string(i) + "]");
                list.VisitElement(i, element);
                Note(element.Unlike());
            }
        }
    }

private:
    // Counts the visit whether or not the member exists, and returns null after noting a missing
    // one. A member holding JSON null counts as found, so the caller's type check refuses it.
    const Json* Find(std::string_view name) {
        ++_visited;
        const Json* found = nullptr;
        if (_element) {
            found = &_node;
        } else {
            _names.emplace_back(name);
            if (auto it = _node.find(_names.back()); it != _node.end()) found = &*it;
        }
        if (found)
            ++_found;
        else
            Note("'" + PathOf(name) + "' is missing");
        return found;
    }
    int64_t Integer(const Json& n, std::string_view name, int64_t min, int64_t max) const {
        // Compared as unsigned, so a value above the int64_t maximum is refused instead of
        // wrapping negative. 3000000000 read into an int32_t exceeds 2147483647 and fails. The
        // lower bound needs no check here, as both callers pass a negative minimum.
        if (n.is_number_unsigned()) {
            const uint64_t u = n.get<uint64_t>();
            if (u > static_cast<uint64_t>(max)) Fail(name, "is out of range");
            return static_cast<int64_t>(u);
        }
        if (!n.is_number_integer()) Fail(name, "is not a whole number");
        const int64_t i = n.get<int64_t>();
        if (i < min || i > max) Fail(name, "is out of range");
        return i;
    }
    double Number(const Json& n, std::string_view name) const {
        // Whole numbers pass too, so 3 reads as 3.0.
        if (!n.is_number()) Fail(name, "is not a number");
        return n.get<double>();
    }
    // For member x in the third record of a list named items, the element visitor holds
    // "items[2]", the empty name keeps that path, and the nested visitor makes "items[2].x". At
    // the root the name stands alone.
    std::string PathOf(std::string_view name) const {
        if (_element || name.empty()) return _path;
        return _path.empty() ? std::string(name) : _path + "." + std::string(name);
    }
    // Only the first difference is kept; passing an empty one, as a matching nested record does,
    // changes nothing.
    void Note(const std::string& difference) {
        if (_unlike.empty()) _unlike = difference;
    }
    [[noreturn]] void Fail(std::string_view name, const std::string& problem) const {
        const std::string path = PathOf(name);
        throw SaveFileError(_source + ": " + (path.empty() ? "the value" : "'" + path + "'") + " " +
                            problem);
    }

    const Json& _node;
    bool _element;
    const std::string& _source;
    std::string _path;
    int _found = 0;
    int _visited = 0;
    std::vector<std::string> _names;
    std::string _unlike;
};

}  // namespace

std::string Serialize(IRecord& record, bool pretty) {
    Json root = Json::object();
    JsonOut out(root, false);
    record.VisitFields(out);
    // Broken UTF-8 in a text is replaced rather than refused, so a save never fails on it.
    return root.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

bool Deserialize(std::string_view text, IRecord& record, const std::string& source,
                 std::string* unlike) {
    // Returns before the record or unlike is touched.
    if (text.empty()) return false;
    Json root;
    try {
        root = engine::ParseJson<Json>(text);
    } catch (const engine::JsonError& e) {
        throw SaveFileError(source + ": not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object()) throw SaveFileError(source + ": does not hold a JSON object");
    JsonIn in(root, false, source, "");
    // Fields are assigned as they are met, so a throw on a later member leaves the earlier ones
    // already changed.
    record.VisitFields(in);
    // Only top-level members count. One found member is enough, and a record that visits no fields
    // accepts any object.
    if (in.Visited() > 0 && in.Found() == 0)
        throw SaveFileError(source + ": holds none of the members of its record");
    if (unlike) {
        in.NoteUnknownMembers();
        *unlike = in.Unlike();
        // Members the same, and still not byte for byte what the game writes: white space, a
        // number written another way, members in another order, bytes after the object.
        if (unlike->empty() && Serialize(record) != text)
            *unlike = "it is not written the way the game writes it";
    }
    return true;
}

}  // namespace game::JsonText
