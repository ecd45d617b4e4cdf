/*
 * Adds the purchase service to the engine and registers the store catalog asset and purchase
 * button component under their type names.
 */
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/modules.h"
#include "engine/purchase/purchase_button.h"
#include "engine/purchase/purchase_service.h"
#include "engine/purchase/store_catalog.h"

namespace engine {

void InstallPurchase(Engine& engine) {
    // The engine takes ownership of the service.
    engine.AddSystem(std::make_unique<PurchaseService>(engine));
    engine.Types().DataAsset<StoreCatalog>("StoreCatalog");
    engine.Types().Component<PurchaseButton>("PurchaseButton");
}

}  // namespace engine
