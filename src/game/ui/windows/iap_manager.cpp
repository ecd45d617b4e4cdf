#include "game/ui/windows/iap_manager.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/purchase/configuration_builder.h"
#include "engine/purchase/purchase_service.h"

namespace game {

engine::Handle<IAPManager> IAPManager::_instance;

void IAPManager::Awake() {
    engine::Engine& engine = GetGameObject().GetEngine();
    auto* service = engine.GetSystem<engine::PurchaseService>();
    engine::ConfigurationBuilder builder =
        engine::ConfigurationBuilder::Instance(engine::StandardPurchasingModule::Instance());
    builder.AddProduct(Donation1, engine::ProductType::Consumable)
        .AddProduct(Donation25, engine::ProductType::Consumable)
        .AddProduct(Donation100, engine::ProductType::Consumable);
    if (IAPManager* first = Instance(); first && first != this) {
        // Every load of the game scene brings another manager. Keeping each one alive would
        // pile up a listener per level for the whole run, so the copy stays with its scene and
        // only asks the store again, on the first manager's behalf, while it has not answered.
        if (service && !service->IsInitialized()) service->Initialize(*first, builder);
        return;
    }
    SetInstance(this);
    engine.DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    if (service) service->Initialize(*this, builder);
}

void IAPManager::OnDestroy() {
    // The service would skip a dead listener anyway; forgetting it says so plainly.
    if (auto* service = GetGameObject().GetEngine().GetSystem<engine::PurchaseService>())
        service->Forget(*this);
}

void IAPManager::OnInitialized(engine::IStoreController& storeController,
                               engine::IExtensionProvider& provider) {
    _controller = &storeController;
    _extensions = &provider;
    if (OnInitialize) OnInitialize();
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason /*reason*/) {}

engine::ProcessingResult IAPManager::ProcessPurchase(
    const engine::PurchaseEventArgs& /*purchase*/) {
    return engine::ProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(engine::Product& /*product*/,
                                  engine::PurchaseFailureReason /*reason*/) {}

}  // namespace game
