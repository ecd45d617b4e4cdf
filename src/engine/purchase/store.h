#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/purchase/product.h"
#include "engine/purchase/store_listener.h"

namespace engine {

// A product as a store lists it.
struct StoreProduct {
    std::string id;
    ProductMetadata metadata;
};

// How a store answers the purchase service. Each answer comes from a later Tick.
class IStoreCallback {
public:
    virtual ~IStoreCallback() = default;
    // Answers one RetrieveProducts, in the order they were asked.
    virtual void OnProductsRetrieved(const std::vector<StoreProduct>& products) = 0;
    virtual void OnSetupFailed(InitializationFailureReason reason) = 0;
    virtual void OnPurchaseSucceeded(std::string_view productId,
                                     std::string_view transactionId) = 0;
    virtual void OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) = 0;
};

// A store backend: the platform's shop, or the local store of desktop and headless builds.
class IStore {
public:
    virtual ~IStore() = default;
    virtual std::string_view Name() const = 0;
    // Whether a purchase takes real money: false for a store that only pretends to sell.
    virtual bool TakesPayment() const = 0;
    virtual void Initialize(IStoreCallback& callback) = 0;
    // Asks which of these products the store sells.
    virtual void RetrieveProducts(const std::vector<ProductDefinition>& products) = 0;
    virtual void Purchase(const ProductDefinition& product) = 0;
    virtual void FinishTransaction(const ProductDefinition& product,
                                   std::string_view transactionId) = 0;
    // Once a frame, with the frame's real duration (purchases take real time, whatever the
    // game's time scale).
    virtual void Tick(float unscaledDeltaTime) = 0;
};

}  // namespace engine
