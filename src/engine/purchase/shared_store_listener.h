#pragma once

#include <string_view>
#include <vector>

#include "engine/purchase/product.h"
#include "engine/purchase/store_listener.h"

namespace engine {

class PurchaseButton;
class PurchaseService;

// The purchase service's own listener, shared by the purchase buttons: it looks products up
// for them, starts their purchases and hands each outcome to every enabled button of that
// product. It lives as long as the engine.
class SharedStoreListener {
public:
    explicit SharedStoreListener(PurchaseService& service) : _service(service) {}

    // The running engine's.
    static SharedStoreListener& Instance();

    // nullptr before the store is initialised.
    Product* GetProduct(std::string_view productId) const;
    bool HasProduct(std::string_view productId) const { return GetProduct(productId) != nullptr; }
    bool IsInitialized() const;
    void InitiatePurchase(std::string_view productId);

    // Called by the buttons' hooks.
    void AddButton(PurchaseButton& button);
    void RemoveButton(PurchaseButton& button);
    size_t ButtonCount() const { return _buttons.size(); }

private:
    friend class PurchaseService;
    void DeliverComplete(Product& product);
    void DeliverFailed(Product& product, PurchaseFailureReason reason);
    void Snapshot(const Product& product);
    void DropAll();

    PurchaseService& _service;
    std::vector<PurchaseButton*> _buttons;
    std::vector<PurchaseButton*> _scratch;
};

}  // namespace engine
