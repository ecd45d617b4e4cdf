/*
 * Links a UI button on the same object to the purchase service: a click asks the service to buy
 * the product, and the button is registered with the shared listener while enabled.
 */
#include "engine/purchase/purchase_button.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/purchase/purchase_service.h"
#include "engine/purchase/shared_store_listener.h"
#include "engine/ui/button.h"

namespace engine {

PurchaseButton::~PurchaseButton() {
    if (_listener) _listener->RemoveButton(*this);
}

Product* PurchaseButton::GetProduct() const {
    auto* service = GetGameObject().GetEngine().GetSystem<PurchaseService>();
    return service ? service->GetProduct(_productId) : nullptr;
}

void PurchaseButton::Click() {
    if (auto* service = GetGameObject().GetEngine().GetSystem<PurchaseService>())
        service->InitiatePurchase(_productId);
}

void PurchaseButton::ReadFields(FieldReader& r) {
    r.Field("productId", _productId);
}

void PurchaseButton::Awake() {
    if (Button* button = GetGameObject().GetComponent<Button>()) {
        _button.Reset(button);
        _clickSubscription = button->OnClick.Subscribe([this] {
            // The flag is read at each click, so SetBuysOnClick takes effect without subscribing
            // again.
            if (_buysOnClick) Click();
        });
    }
}

void PurchaseButton::OnEnable() {
    if (auto* service = GetGameObject().GetEngine().GetSystem<PurchaseService>())
        service->Shared().AddButton(*this);
}

void PurchaseButton::OnDisable() {
    if (_listener) _listener->RemoveButton(*this);
}

void PurchaseButton::OnDestroy() {
    // The subscribed lambda captures `this`, so it is dropped here to keep a later click from
    // reaching a destroyed component.
    _clickSubscription.Reset();
    _button.Reset();
}

}  // namespace engine
