#include <fstream>
#include <iterator>
#include <memory>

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
    engine.Resources().AddLoader(".wav",
                                 [](const std::filesystem::path& file) -> std::unique_ptr<Asset> {
                                     std::ifstream in(file, std::ios::binary);
                                     if (!in)
                                         throw ResourceError(file.string() + ": cannot be read");
                                     std::string bytes((std::istreambuf_iterator<char>(in)),
                                                       std::istreambuf_iterator<char>());
                                     return AudioClip::FromWav(std::move(bytes), file.string());
                                 });
}

}  // namespace engine
