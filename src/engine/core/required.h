#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/type_name.h"

namespace engine {

// Checks of what a scene cannot run without, made when it starts: each throws ResourceError
// naming the file and the field, so that a broken resource stops the program before play
// rather than failing somewhere in it.

// The name resource files give component type T.
template <class T>
std::string ComponentName(Engine& engine) {
    const ComponentType* info = engine.Types().FindComponent(typeid(T));
    return info ? info->name : TypeName<T>();
}

// The template that field `field` of the scene's component `Owner` holds, which must name one.
template <class Owner>
const Template& RequireTemplate(Engine& engine, const Template* source, std::string_view field) {
    if (source) return *source;
    const std::string scene = "Scenes/" + engine.Scenes().ActiveScene().name;
    const Asset* file = engine.Resources().Load(scene);
    throw ResourceError((file ? file->File() : scene) + ": field '" + std::string(field) +
                        "' of the " + ComponentName<Owner>(engine) +
                        " component is missing (it names the template the game needs)");
}

// The component T on the root object of `source`, which must have one.
template <class T>
T& RequireRootComponent(Engine& engine, const Template& source) {
    if (T* component = engine.Prototype(source).GetComponent<T>()) return *component;
    throw ResourceError(source.File() + ": field 'root.components' holds no " +
                        ComponentName<T>(engine) + ", which the game needs on this template");
}

}  // namespace engine
