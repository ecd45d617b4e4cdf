#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/purchase/store.h"

namespace engine {

class ResourceStore;

// Switches of the local store, read when it answers (so a test or a debug menu can change
// them at any time). Each failure switch, when set, wins over the catalogue's field.
struct LocalStoreSettings {
    std::string catalogPath = "Store/Catalog";
    std::optional<InitializationFailureReason> failInitialization;
    std::optional<PurchaseFailureReason> failPurchases;
    int initializationFrames = 2;  // frames from a request for products to the answer
};

// The store of desktop and headless builds: products and prices come from a catalogue in the
// resource store, products arrive a couple of frames after they are asked for, and a purchase
// is answered after the catalogue's real-time delay. No money moves: it completes (or fails,
// when set to) without any payment, and says so by its name.
class LocalStore : public IStore {
public:
    static constexpr std::string_view StoreName = "LocalStore";

    LocalStore(ResourceStore& resources, const LocalStoreSettings& settings);

    std::string_view Name() const override { return StoreName; }
    bool TakesPayment() const override { return false; }
    void Initialize(IStoreCallback& callback) override { _callback = &callback; }
    void RetrieveProducts(const std::vector<ProductDefinition>& products) override;
    void Purchase(const ProductDefinition& product) override;
    void FinishTransaction(const ProductDefinition& product,
                           std::string_view transactionId) override;
    void Tick(float unscaledDeltaTime) override;

    // Transactions answered but not finished yet.
    const std::vector<std::string>& OpenTransactions() const { return _open; }

private:
    struct Retrieval {
        std::vector<ProductDefinition> products;
        int framesLeft;
    };
    struct PendingPurchase {
        ProductDefinition product;
        float secondsLeft;
    };
    const class StoreCatalog* Catalog() const;
    void Answer(const std::vector<ProductDefinition>& products);
    void Answer(const ProductDefinition& product);

    ResourceStore& _resources;
    const LocalStoreSettings& _settings;
    IStoreCallback* _callback = nullptr;
    std::vector<Retrieval> _retrievals;
    std::vector<PendingPurchase> _purchases;
    std::vector<std::string> _open;
    int _transactions = 0;
};

}  // namespace engine
