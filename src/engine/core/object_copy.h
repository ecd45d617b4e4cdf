#pragma once

namespace engine {

class Engine;
class GameObject;
class Transform;

// Builds a dormant copy of a scene object with its children under `parent`, keeping its local
// placement: each object's name, active flag and placement, each component of a registered
// type with its enabled flag and the fields its type reads from files (see FieldReader), with
// references into the copied tree pointing into the copy. Objects and components on their way
// out (destroyed this frame) are left out. No hook has run; Engine::Instantiate and
// Container::Instantiate make the copy live. A component of a type that is not registered
// cannot be copied: that stops the copy with an error naming it.
GameObject& BuildCopy(Engine& engine, const GameObject& source, Transform* parent);

}  // namespace engine
