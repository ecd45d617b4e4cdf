#pragma once

#include <string_view>

#include "engine/purchase/product.h"

namespace engine {

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// The reason's own name ("PaymentDeclined").
std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);
// False when the text names no reason.
bool ParseReason(std::string_view text, InitializationFailureReason& out);
bool ParseReason(std::string_view text, PurchaseFailureReason& out);

// What a listener answers for a completed purchase: done with it, or still delivering it
// (the store keeps the transaction open until ConfirmPendingPurchase).
enum class ProcessingResult { Complete, Pending };

struct PurchaseEventArgs {
    Product& purchasedProduct;
};

// Given to a listener once the store is ready: starts purchases and lists the products.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& Products() const = 0;
    virtual void InitiatePurchase(Product& product) = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Closes a transaction that the listener answered with Pending.
    virtual void ConfirmPendingPurchase(Product& product) = 0;
};

// Store-specific extras; every store at least names itself.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual std::string_view StoreName() const = 0;
};

// The game's side of the purchase service. All callbacks run on the main thread, from the
// engine's frame, never inside the call that started the work.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual ProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
    virtual void OnPurchaseFailed(Product& product, PurchaseFailureReason reason) = 0;
};

}  // namespace engine
