#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "engine/purchase/product.h"
#include "engine/purchase/store_listener.h"

namespace engine {

class Button;
class FieldReader;
class SharedStoreListener;

// Buys one product when the UI Button on the same object is clicked, and tells of the
// outcome. Every enabled button of a product hears every outcome of that product.
class PurchaseButton : public Component {
public:
    ~PurchaseButton() override;

    Signal<Product&> OnPurchaseComplete;
    Signal<Product&, PurchaseFailureReason> OnPurchaseFailed;

    const std::string& ProductId() const { return _productId; }
    void SetProductId(std::string productId) { _productId = std::move(productId); }
    // The product from the shared store listener; nullptr before the store is initialised.
    Product* GetProduct() const;
    // Starts the purchase of the product (what a click does, unless told not to).
    void Click();
    // Whether a click of the button starts the purchase at once; a window that asks the
    // player first turns it off and calls Click itself once the player agrees.
    bool BuysOnClick() const { return _buysOnClick; }
    void SetBuysOnClick(bool buys) { _buysOnClick = buys; }

    // Reads "productId".
    void ReadFields(FieldReader& r);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SharedStoreListener;
    std::string _productId;
    bool _buysOnClick = true;
    Handle<Button> _button;
    Subscription _clickSubscription;
    SharedStoreListener* _listener = nullptr;  // while registered
};

}  // namespace engine
