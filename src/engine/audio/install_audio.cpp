/*
 * Sets up audio in an engine: the system, the component type and one loader for each file
 * extension. A loader reads the whole file into memory and moves the bytes into the matching
 * AudioClip reader, with the file name for error messages.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/modules.h"

namespace engine {

void InstallAudio(Engine& engine) {
    engine.AddSystem(std::make_unique<AudioSystem>());
    engine.Types().Component<AudioSource>("AudioSource");
    using Reader = std::unique_ptr<AudioClip> (*)(std::string, const std::string&);
    const std::pair<const char*, Reader> formats[] = {{".wav", &AudioClip::FromWav},
                                                      {".ogg", &AudioClip::FromOgg}};
    for (const auto& format : formats) {
        // Copied so that the lambda holds the function pointer itself; the formats array is gone
        // when the loaders run.
        const Reader reader = format.second;
        engine.Resources().AddLoader(
            format.first, [reader](const std::filesystem::path& file) -> std::unique_ptr<Asset> {
                std::optional<std::string> bytes = ResourceStore::ReadFile(file);
                if (!bytes) throw ResourceError(file.string() + ": cannot be read");
                return reader(std::move(*bytes), file.string());
            });
    }
}

}  // namespace engine
