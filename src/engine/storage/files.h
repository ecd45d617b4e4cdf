#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A file that could not be read, written or moved; the message names the file and the reason.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whole-file operations for save files.
namespace Files {

// Whether anything exists at `path` (false when the folder cannot be inspected).
bool Exists(const std::filesystem::path& path);
// The whole content of the file, byte for byte. Throws StorageError when it cannot be read or
// is longer than `maxBytes` (a save file far beyond its size is refused unread, rather than
// parsed into gigabytes of memory).
std::string Read(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);
// Replaces the file's content so that a crash at any moment leaves either the old or the new
// content: the bytes go to a temporary file in the same folder, are flushed to the disk, and
// the temporary file is renamed over the old one. Throws StorageError when that fails.
void WriteAtomically(const std::filesystem::path& path, std::string_view content);
// Renames a file that must not be used any more to `path` + `suffix` (or + `suffix` + ".N" when
// that name is taken), so that nothing is deleted. Returns the new path. Throws StorageError.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace Files
}  // namespace engine
