/*
 * Keeps the registered buttons and passes each purchase outcome to those with the matching product
 * identifier. A list entry and the button's _listener are set and cleared together; product
 * lookups and purchases go straight to the service.
 */
#include "engine/purchase/shared_store_listener.h"

#include <algorithm>

#include "engine/purchase/purchase_button.h"
#include "engine/purchase/purchase_service.h"

namespace engine {

SharedStoreListener& SharedStoreListener::Instance() {
    return Purchasing::Service().Shared();
}

Product* SharedStoreListener::GetProduct(std::string_view productId) const {
    return _service.GetProduct(productId);
}

bool SharedStoreListener::IsInitialized() const {
    return _service.IsInitialized();
}

void SharedStoreListener::InitiatePurchase(std::string_view productId) {
    _service.InitiatePurchase(productId);
}

void SharedStoreListener::AddButton(PurchaseButton& button) {
    // A button already registered is not added again, or it would hear each outcome twice.
    if (button._listener) return;
    button._listener = this;
    _buttons.push_back(&button);
}

void SharedStoreListener::RemoveButton(PurchaseButton& button) {
    if (button._listener != this) return;
    button._listener = nullptr;
    std::erase(_buttons, &button);
}

void SharedStoreListener::Snapshot(const Product& product) {
    // Delivery walks this copy because a callback may enable or disable buttons and so change
    // _buttons. A button enabled meanwhile does not hear the current outcome.
    _scratch.clear();
    for (PurchaseButton* b : _buttons)
        if (b->ProductId() == product.Id()) _scratch.push_back(b);
}

// A button's listeners may disable or destroy buttons: each is checked again before it is told.
void SharedStoreListener::DeliverComplete(Product& product) {
    Snapshot(product);
    for (size_t i = 0; i < _scratch.size(); ++i)
        if (_scratch[i]->_listener == this) _scratch[i]->OnPurchaseComplete.Invoke(product);
    _scratch.clear();
}

void SharedStoreListener::DeliverFailed(Product& product, PurchaseFailureReason reason) {
    Snapshot(product);
    for (size_t i = 0; i < _scratch.size(); ++i)
        if (_scratch[i]->_listener == this) _scratch[i]->OnPurchaseFailed.Invoke(product, reason);
    _scratch.clear();
}

void SharedStoreListener::DropAll() {
    // Buttons can outlive the service; with a null _listener their destructors do not call back
    // into it.
    for (PurchaseButton* b : _buttons) b->_listener = nullptr;
    _buttons.clear();
}

}  // namespace engine
