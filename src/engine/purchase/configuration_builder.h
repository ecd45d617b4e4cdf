#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/purchase/product.h"

namespace engine {

class Engine;
class IStore;
struct LocalStoreSettings;

// Chooses the store backend a build talks to.
class IPurchasingModule {
public:
    virtual ~IPurchasingModule() = default;
    virtual std::string_view StoreName() const = 0;
    virtual std::unique_ptr<IStore> CreateStore(Engine& engine,
                                                const LocalStoreSettings& settings) const = 0;
};

// The build's own store: desktop and headless builds have no platform shop, so this is the
// local store over the resource catalogue (see local_store.h).
class StandardPurchasingModule : public IPurchasingModule {
public:
    static StandardPurchasingModule& Instance();
    std::string_view StoreName() const override;
    std::unique_ptr<IStore> CreateStore(Engine& engine,
                                        const LocalStoreSettings& settings) const override;
};

// The products a game wants from the store, built on a purchasing module.
class ConfigurationBuilder {
public:
    static ConfigurationBuilder Instance(IPurchasingModule& module) {
        return ConfigurationBuilder(module);
    }

    // Adds a product; a second definition of the same identifier replaces the first.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    const std::vector<ProductDefinition>& Products() const { return _products; }
    IPurchasingModule& Module() const { return *_module; }

private:
    explicit ConfigurationBuilder(IPurchasingModule& module) : _module(&module) {}
    IPurchasingModule* _module;
    std::vector<ProductDefinition> _products;
};

}  // namespace engine
