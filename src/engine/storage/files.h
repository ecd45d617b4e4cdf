#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A file that could not be read, written or moved; the message names the file and the reason.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whole-file operations for save files and the files a user names for output. A save file is
// only ever a regular file of its own folder: nothing else at its name is read, followed or
// replaced.
namespace Files {

// Whether anything exists at `path`, a link to nothing included (false when the folder cannot
// be inspected).
bool Exists(const std::filesystem::path& path);
// The whole content of the regular file at `path`, byte for byte. Throws StorageError when it
// cannot be read, is anything but a regular file (a link, a FIFO, a device, a folder: never
// opened in a way that could wait), or is longer than `maxBytes` (a save file far beyond its
// size is refused unread, rather than parsed into gigabytes of memory).
std::string Read(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);
// Replaces the file's content so that a crash at any moment leaves either the old or the new
// content: the bytes go to a temporary file of a name no other writer uses, in the same
// folder, are flushed to the disk, and the temporary file is renamed over the old one. Throws
// StorageError when that fails, and when something other than a regular file sits at `path`
// (it is left as it is).
void WriteAtomically(const std::filesystem::path& path, std::string_view content);
// Writes a file that the user named (a report): a regular file or a new one is replaced as
// WriteAtomically does; a FIFO, a character device (/dev/stdout, /dev/null) or a link to one
// of these or to a regular file is written through, never replaced. Throws StorageError, with
// nothing changed, for a folder, a block device, a socket, a link to nothing, and a FIFO that
// nobody reads.
void WriteTo(const std::filesystem::path& path, std::string_view content);
// Removes the temporary files that writes cut short by a crash left in `folder`. Only for the
// one program that owns the folder (see FolderLock): another's write may be under way.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);
// Renames a file that must not be used any more to `path` + `suffix` (or + `suffix` + ".N" when
// that name is taken), so that nothing is deleted. Returns the new path. Throws StorageError.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);

// Sets what is called after each completed write or move with the folder it changed: a
// platform whose files are a copy of others (a browser's, kept in IndexedDB) hands the change
// on from here. Empty: nothing is called.
void SetWrittenHook(std::function<void(const std::filesystem::path& folder)> hook);
// Sets how to ask a platform whose files are a copy of others (a browser's, in IndexedDB)
// whether a change is still on its way there: a file written is only safe for good once it
// has arrived. Empty: files are safe once written.
void SetCopyingQuery(std::function<bool()> copying);
// Whether a change written is still on its way to the platform's copy.
bool Copying();
// Sets what is called before each write or move of a file directly in `folder`: it throws
// StorageError to refuse it (the folder's lock, FolderLock, checks that it still holds the
// folder). An empty check: nothing is called.
void SetWriteCheck(const std::filesystem::path& folder, std::function<void()> check);

}  // namespace Files
}  // namespace engine
