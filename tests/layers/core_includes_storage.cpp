// Built by CTest against the core module alone: core may include storage, so this compiles
// (the control for core_includes_game.cpp).
#include "engine/storage/files.h"

bool CoreSeesStorage() {
    return engine::Files::Exists("/");
}
