/*
 * Supplies the module that creates the local store, and gathers the product definitions a game
 * asks for.
 */
#include "engine/purchase/configuration_builder.h"

#include "engine/core/engine.h"
#include "engine/purchase/local_store.h"

namespace engine {

StandardPurchasingModule& StandardPurchasingModule::Instance() {
    // Built on the first call and shared by all later ones.
    static StandardPurchasingModule module;
    return module;
}

std::string_view StandardPurchasingModule::StoreName() const {
    return LocalStore::StoreName;
}

std::unique_ptr<IStore> StandardPurchasingModule::CreateStore(
    Engine& engine, const LocalStoreSettings& settings) const {
    return std::make_unique<LocalStore>(engine.Resources(), settings);
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    // A repeated identifier changes only the type, so the product keeps its place in the list.
    for (ProductDefinition& p : _products) {
        if (p.id == id) {
            p.type = type;
            return *this;
        }
    }
    _products.push_back({std::move(id), type});
    return *this;
}

}  // namespace engine
