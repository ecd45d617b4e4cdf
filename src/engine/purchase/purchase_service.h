#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/purchase/configuration_builder.h"
#include "engine/purchase/local_store.h"
#include "engine/purchase/product.h"
#include "engine/purchase/store.h"
#include "engine/purchase/store_listener.h"

namespace engine {

class Engine;
class SharedStoreListener;

// The in-app purchase service. It belongs to the engine, not to a scene, so its products,
// its shared store listener and the listeners it was initialised with outlive scene loads.
// Everything it reports runs from the frame's late update, never inside the call that asked.
class PurchaseService : public EngineSystem, private IStoreCallback {
public:
    explicit PurchaseService(Engine& engine);
    ~PurchaseService() override;

    // Asks the store for the builder's products; the listener hears from a later frame. A
    // listener that is an engine object (a scene component) is dropped once it is destroyed;
    // any other must outlive the service or be forgotten first.
    void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
    void Forget(IStoreListener& listener);
    // After the store's first successful answer.
    bool IsInitialized() const { return _initialized; }
    // The configured product with this identifier; nullptr before initialisation.
    Product* GetProduct(std::string_view productId) const;
    const ProductCollection& Products() const { return _products; }
    // Starts a purchase. Its outcome goes to the purchase buttons of that product, then to the
    // initialised listeners; a purchase that cannot start fails the same way.
    void InitiatePurchase(std::string_view productId);
    void ConfirmPendingPurchase(Product& product);
    bool PurchaseInProgress() const { return _purchaseInProgress; }
    // The backend's name ("LocalStore"); empty before the first Initialize.
    std::string_view StoreName() const;
    // Whether a purchase takes real money; false before the first Initialize and for the
    // local store.
    bool TakesPayment() const;

    // Switches of the local store (catalogue path, forced failures).
    LocalStoreSettings& LocalSettings() { return _localSettings; }
    SharedStoreListener& Shared() { return *_shared; }

    void OnLateUpdate() override;

private:
    struct ListenerRef {
        IStoreListener* listener = nullptr;
        ObjectId id;           // an engine object's: whether it is alive
        bool tracked = false;  // an engine object
        bool Alive() const;
    };
    struct InitRequest {
        ListenerRef listener;
        std::vector<ProductDefinition> products;
    };
    struct Failure {
        std::string productId;
        PurchaseFailureReason reason;
    };
    class Controller;
    class Extensions;

    static ListenerRef Track(IStoreListener& listener);
    Product& ProductFor(std::string_view productId);
    void Fail(std::string_view productId, PurchaseFailureReason reason);
    // Tells the buttons of the product, then the listeners, of a failed purchase.
    void Report(std::string_view productId, PurchaseFailureReason reason);

    void OnProductsRetrieved(const std::vector<StoreProduct>& products) override;
    void OnSetupFailed(InitializationFailureReason reason) override;
    void OnPurchaseSucceeded(std::string_view productId, std::string_view transactionId) override;
    void OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) override;

    Engine& _engine;
    LocalStoreSettings _localSettings;
    std::unique_ptr<IStore> _store;
    std::unique_ptr<Controller> _controller;
    std::unique_ptr<Extensions> _extensions;
    std::unique_ptr<SharedStoreListener> _shared;
    ProductCollection _products;
    ProductCollection _unknown;  // stand-ins for identifiers never configured, for failure reports
    std::vector<ListenerRef> _listeners;  // initialised ones
    std::vector<InitRequest> _requests;   // waiting for the store, in order
    std::vector<Failure> _failures;       // to report on the next late update
    std::vector<Failure> _failing;
    std::vector<Product*> _awaitingConfirmation;
    bool _initialized = false;
    bool _purchaseInProgress = false;
};

// Shorthands for the running engine's purchase service.
namespace Purchasing {
PurchaseService& Service();
void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
}  // namespace Purchasing

}  // namespace engine
