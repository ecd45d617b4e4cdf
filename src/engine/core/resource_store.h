#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class Registry;

// Assets by path under the resources folder: forward slashes, no extension. A path names one
// file or a folder; a folder lists its files sorted by file name. Loaded assets are kept for
// the life of the store. A file that cannot be used throws ResourceError naming it.
class ResourceStore {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file)>;

    ResourceStore(std::filesystem::path root, Registry& registry);
    ~ResourceStore();

    const std::filesystem::path& Root() const { return _root; }
    // Teaches the store a file kind (".svg", ".wav"); ".json" is built in.
    void AddLoader(std::string extension, Loader loader);

    // The asset at `path`, or nullptr when there is none.
    Asset* Load(std::string_view path);
    // The asset at `path` if its type is exactly T, else nullptr.
    template <class T>
    T* Load(std::string_view path) {
        Asset* a = Load(path);
        return a && typeid(*a) == typeid(T) ? static_cast<T*>(a) : nullptr;
    }
    // Every asset in the folder at `path` (or the one asset the path names), in file-name order.
    std::vector<Asset*> LoadAll(std::string_view path);
    // The first asset under `path` whose type is exactly T, else nullptr.
    template <class T>
    T* LoadFirst(std::string_view path) {
        for (Asset* a : LoadAll(path))
            if (typeid(*a) == typeid(T)) return static_cast<T*>(a);
        return nullptr;
    }

    // The longest file the game ships with that is read (the music is a few megabytes).
    static constexpr size_t MaxFileBytes = size_t{64} << 20;
    // The whole of a file the game ships with, read as a save file is: only a regular file,
    // never through a link, and none longer than MaxFileBytes (refused unread); nothing when
    // it is not such a file or cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

private:
    Asset* LoadFile(const std::filesystem::path& file, std::string path);
    std::unique_ptr<Asset> LoadJson(const std::filesystem::path& file);
    std::filesystem::path FileFor(std::string_view path) const;

    std::filesystem::path _root;
    Registry& _registry;
    std::unordered_map<std::string, Loader> _loaders;
    std::unordered_map<std::string, std::unique_ptr<Asset>> _cache;  // by file
    // Paths already resolved, so that building a template again looks no file up on disk.
    std::map<std::string, Asset*, std::less<>> _byPath;
};

}  // namespace engine
