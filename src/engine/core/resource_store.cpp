/*
 * Turns paths into assets and keeps what it has built. Load asks _byPath first, then has FileFor
 * find the file and LoadFile return the cached asset or build it, through LoadJson or the loader
 * for its extension; LoadAll hands the files of a folder straight to LoadFile. _cache owns the
 * assets and _byPath only points to them. Loading can re-enter the store, because a data asset's
 * fields may name other assets, which AssetFieldContext loads on the spot.
 */
#include "engine/core/resource_store.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/field_reader.h"
#include "engine/core/json_assets.h"
#include "engine/core/json_parse.h"
#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "engine/storage/files.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
// Data assets may refer to other assets by path, never to scene objects.
class AssetFieldContext : public FieldContext {
public:
    AssetFieldContext(std::string file, ResourceStore& store)
        : _file(std::move(file)), _store(store) {}
    const std::string& FileName() const override { return _file; }
    GameObject* ObjectById(std::string_view) override { return nullptr; }
    Asset* AssetByPath(std::string_view path) override { return _store.Load(path); }

private:
    std::string _file;
    ResourceStore& _store;
};
}  // namespace

ResourceStore::ResourceStore(fs::path root, Registry& registry)
    : _root(std::move(root)), _registry(registry) {}

ResourceStore::~ResourceStore() = default;

void ResourceStore::AddLoader(std::string extension, Loader loader) {
    _loaders[std::move(extension)] = std::move(loader);
}

std::optional<std::string> ResourceStore::ReadFile(const fs::path& file) {
    try {
        return Files::Read(file, MaxFileBytes);
    } catch (const StorageError&) {
        return std::nullopt;
    }
}

fs::path ResourceStore::FileFor(std::string_view path) const {
    const fs::path base = _root / fs::path(std::string(path));
    std::error_code ec;
    fs::path candidate = base;
    // The ending is appended rather than replaced, so a dot in the name survives: 'Cars/v1.2'
    // becomes 'Cars/v1.2.json', where replace_extension would give 'Cars/v1.json'.
    candidate += ".json";
    if (fs::is_regular_file(candidate, ec)) return candidate;
    for (auto& [ext, loader] : _loaders) {
        candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

Asset* ResourceStore::Load(std::string_view path) {
    if (auto it = _byPath.find(path); it != _byPath.end()) return it->second;
    if (path.empty() || path.find("..") != std::string_view::npos) return nullptr;
    const fs::path file = FileFor(path);
    // A miss is not remembered in _byPath, so a file added later is found by the next call.
    if (file.empty()) return nullptr;
    Asset* asset = LoadFile(file, std::string(path));
    _byPath.emplace(std::string(path), asset);
    return asset;
}

std::vector<Asset*> ResourceStore::LoadAll(std::string_view path) {
    std::vector<Asset*> result;
    if (path.find("..") != std::string_view::npos) return result;
    const fs::path folder = _root / fs::path(std::string(path));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (Asset* a = Load(path)) result.push_back(a);
        return result;
    }
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // A directory is iterated in no specified order; without the sort, the asset LoadFirst picks
    // could differ between machines.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    for (const fs::path& f : files) {
        const std::string ext = f.extension().string();
        if (ext != ".json" && !_loaders.contains(ext)) continue;  // licences, notes
        // In the folder 'Cars', 'taxi.json' gets the path 'Cars/taxi'; for the empty path, which
        // is the root itself, it gets 'taxi' with no leading slash.
        std::string assetPath = std::string(path);
        if (!assetPath.empty() && assetPath.back() != '/') assetPath += '/';
        assetPath += f.stem().string();
        result.push_back(LoadFile(f, assetPath));
    }
    return result;
}

Asset* ResourceStore::LoadFile(const fs::path& file, std::string path) {
    const std::string key = file.string();
    // On a hit the path argument is ignored: the asset keeps the path it was first loaded by.
    if (auto it = _cache.find(key); it != _cache.end()) return it->second.get();
    std::unique_ptr<Asset> asset;
    const std::string ext = file.extension().string();
    if (ext == ".json") {
        asset = LoadJson(file);
    } else {
        asset = _loaders.at(ext)(file);
        if (!asset) throw ResourceError(key + ": cannot be read");
    }
    asset->_path = std::move(path);
    asset->_file = key;
    Asset* raw = asset.get();
    // Stored only once loading has succeeded, so a file that threw is read again when next asked
    // for. The key is looked up afresh because reading the fields may have added other assets to
    // the map.
    _cache[key] = std::move(asset);
    return raw;
}

std::unique_ptr<Asset> ResourceStore::LoadJson(const fs::path& file) {
    const std::string name = file.string();
    const std::optional<std::string> text = ReadFile(file);
    if (!text) throw ResourceError(name + ": cannot be opened");
    json doc;
    try {
        doc = ParseJson<json>(*text);
    } catch (const JsonError& e) {
        throw ResourceError(name + ": not valid JSON (" + e.what() + ")");
    }
    // The order of the tests matters: on an array, doc["type"] would throw the JSON library's own
    // exception, and on an object without the key it would insert a null.
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw ResourceError(name +
                            ": field 'type' is missing (every resource file names its type)");
    const std::string type = doc["type"].get<std::string>();
    if (type == "Template" || type == "Scene") return MakeTreeAsset(name, doc, _registry);
    const AssetType* info = _registry.FindAsset(type);
    if (!info)
        throw ResourceError(name + ": field 'type' names '" + type +
                            "', which is not an asset type");
    std::unique_ptr<Asset> asset = info->create();
    // LoadFile sets the asset's own file name only after this method returns, so while the fields
    // are read the name comes from the context.
    AssetFieldContext context(name, *this);
    FieldReader reader(&doc, context, "");
    reader.Skip("type");
    if (info->readFields) info->readFields(*asset, reader);
    reader.CheckAllRead();
    return asset;
}

}  // namespace engine
