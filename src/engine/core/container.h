#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/type_name.h"

namespace engine {

class Engine;
class GameObject;
class Component;
class Transform;
class Template;

// A request for a contract that nothing binds, or a cycle between constructors.
class InjectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scene's dependency-injection container. Every binding is one instance per container,
// created the first time it is asked for (its constructor dependencies first), or an instance
// that already exists. The container answers for itself. Instances it created are destroyed
// with it, the last created first.
class Container {
public:
    explicit Container(Engine& engine) : _engine(engine) {}
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Binds Contract to a single Impl made from the resolved Deps, in order.
    template <class Contract, class Impl = Contract, class... Deps>
    void Bind() {
        static_assert(std::is_base_of_v<Contract, Impl>);
        Add(typeid(Contract), TypeName<Contract>(), [](Container& c) -> void* {
            std::tuple<Deps&...> deps{c.Resolve<Deps>()...};
            auto instance =
                std::apply([](Deps&... d) { return std::make_shared<Impl>(d...); }, deps);
            c._owned.push_back(instance);
            return static_cast<Contract*>(instance.get());
        });
    }
    // Binds Contract to an existing object that the container does not own.
    template <class Contract>
    void BindInstance(Contract& instance) {
        Add(typeid(Contract), TypeName<Contract>(), nullptr, &instance);
    }
    // Binds Contract to whatever `make` returns when first asked (the container keeps it).
    template <class Contract>
    void BindFactory(std::function<std::shared_ptr<Contract>(Container&)> make) {
        Add(typeid(Contract), TypeName<Contract>(), [make](Container& c) -> void* {
            auto instance = make(c);
            c._owned.push_back(instance);
            return instance.get();
        });
    }

    template <class T>
    bool IsBound() const {
        if constexpr (std::is_same_v<T, Container>) return true;
        return _bindings.contains(typeid(T));
    }
    // Whether the single instance of T exists yet.
    template <class T>
    bool IsCreated() const {
        auto it = _bindings.find(typeid(T));
        return it != _bindings.end() && it->second.instance;
    }
    // The single instance of T, created on first request.
    template <class T>
    T& Resolve() {
        if constexpr (std::is_same_v<T, Container>) {
            return *this;
        } else {
            return *static_cast<T*>(ResolveRaw(typeid(T), TypeName<T>()));
        }
    }

    // Calls the injection operation of a component marked for injection (no-op otherwise).
    void Inject(Component& component);
    // Injects every marked component of an object tree, parents first.
    void InjectTree(GameObject& root);
    // Instantiates a template under `parent` and injects its marked components before their
    // creation hooks run and before the call returns.
    GameObject& Instantiate(const Template& source, Transform* parent);
    GameObject& Instantiate(const Template& source, const glm::vec3& position, Transform* parent);
    // Copies a live object (see Engine::Instantiate) and injects the copy's marked components
    // before their creation hooks run and before the call returns.
    GameObject& Instantiate(const GameObject& source, Transform* parent);

    Engine& GetEngine() const { return _engine; }

private:
    struct Binding {
        std::string name;
        std::function<void*(Container&)> make;
        void* instance = nullptr;
        bool creating = false;
    };
    void Add(std::type_index type, std::string name, std::function<void*(Container&)> make,
             void* instance = nullptr);
    void* ResolveRaw(std::type_index type, const std::string& name);

    Engine& _engine;
    std::unordered_map<std::type_index, Binding> _bindings;
    std::vector<std::shared_ptr<void>> _owned;
};

}  // namespace engine
