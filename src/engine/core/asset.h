#pragma once

#include <string>

namespace engine {

// Anything the resource store loads by path: settings records, templates, sprites, clips.
class Asset {
public:
    virtual ~Asset() = default;
    // The store path it was loaded from ("Settings/GlobalSettings/WorldSettings").
    const std::string& Path() const { return _path; }
    // The file it was loaded from, for messages.
    const std::string& File() const { return _file; }

private:
    friend class ResourceStore;
    std::string _path;
    std::string _file;
};

}  // namespace engine
