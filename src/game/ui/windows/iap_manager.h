#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/purchase/store_listener.h"

namespace game {

// The game's store listener: registers the three donation products and initialises the
// purchase service when it is created. The first one made is the Instance and survives scene
// loads; a later one (from a reloaded scene) stays with its scene and only asks the store
// again while the store has not answered the first.
class IAPManager : public engine::Component, public engine::IStoreListener {
public:
    static constexpr const char* Donation1 = "1_dollar";
    static constexpr const char* Donation25 = "25_dollars";
    static constexpr const char* Donation100 = "100_dollars";

    // Run when the purchase service reports it is initialised; nothing in the game sets it.
    std::function<void()> OnInitialize;

    // The first manager made and still alive, or nullptr.
    static IAPManager* Instance() { return _instance.Get(); }
    static void SetInstance(IAPManager* manager) { _instance.Reset(manager); }

    void Awake() override;
    void OnDestroy() override;

    void OnInitialized(engine::IStoreController& controller,
                       engine::IExtensionProvider& extensions) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    // A donation delivers nothing, so every purchase is done with at once.
    engine::ProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& purchase) override;
    void OnPurchaseFailed(engine::Product& product, engine::PurchaseFailureReason reason) override;

    engine::IStoreController* Controller() const { return _controller; }
    engine::IExtensionProvider* Extensions() const { return _extensions; }

private:
    static engine::Handle<IAPManager> _instance;
    engine::IStoreController* _controller = nullptr;
    engine::IExtensionProvider* _extensions = nullptr;
};

}  // namespace game
