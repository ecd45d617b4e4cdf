/*
 * Passes purchases between game listeners and one store backend. Initialize creates the store on
 * first use, registers the products and queues a request; each answer from the store is taken to
 * belong to the oldest request. Once a request has succeeded, InitiatePurchase hands the store one
 * purchase at a time, and the result goes to the shared listener first and then to the registered
 * ones. Refusals made by the service itself wait for OnLateUpdate, which also ticks the store.
 */
#include "engine/purchase/purchase_service.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/purchase/shared_store_listener.h"

namespace engine {

// The face of the service that listeners receive in OnInitialized. It holds no state and forwards
// to the service, so it must not be used after the service is gone.
class PurchaseService::Controller final : public IStoreController {
public:
    explicit Controller(PurchaseService& service) : _service(service) {}
    const ProductCollection& Products() const override { return _service._products; }
    void InitiatePurchase(Product& product) override { _service.InitiatePurchase(product.Id()); }
    void InitiatePurchase(std::string_view productId) override {
        _service.InitiatePurchase(productId);
    }
    void ConfirmPendingPurchase(Product& product) override {
        _service.ConfirmPendingPurchase(product);
    }

private:
    PurchaseService& _service;
};

class PurchaseService::Extensions final : public IExtensionProvider {
public:
    explicit Extensions(PurchaseService& service) : _service(service) {}
    std::string_view StoreName() const override { return _service.StoreName(); }

private:
    PurchaseService& _service;
};

// A tracked listener is looked up by its id, so its pointer is not touched once the object is
// gone. An untracked one counts as alive until Forget clears it.
bool PurchaseService::ListenerRef::Alive() const {
    if (!listener) return false;
    return !tracked || ObjectTable::Find(id) != nullptr;
}

PurchaseService::PurchaseService(Engine& engine)
    : _engine(engine),
      _controller(std::make_unique<Controller>(*this)),
      _extensions(std::make_unique<Extensions>(*this)),
      _shared(std::make_unique<SharedStoreListener>(*this)) {
    _failures.reserve(8);
    _failing.reserve(8);
}

PurchaseService::~PurchaseService() {
    _shared->DropAll();
}

PurchaseService::ListenerRef PurchaseService::Track(IStoreListener& listener) {
    ListenerRef ref;
    ref.listener = &listener;
    if (auto* object = dynamic_cast<Object*>(&listener)) {
        ref.tracked = true;
        ref.id = object->Id();
    }
    return ref;
}

void PurchaseService::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    // Later calls keep the first store, even when their builder carries a different module.
    if (!_store) {
        _store = builder.Module().CreateStore(_engine, _localSettings);
        _store->Initialize(*this);
    }
    for (const ProductDefinition& definition : builder.Products()) _products.Add(definition);
    // Queued before the store is asked, so that even an answer given inside RetrieveProducts would
    // find its request.
    _requests.push_back({Track(listener), builder.Products()});
    _store->RetrieveProducts(builder.Products());
}

// Entries are cleared rather than erased, because a listener may call this while a delivery loop
// is walking the list by index; OnLateUpdate removes them afterwards.
void PurchaseService::Forget(IStoreListener& listener) {
    for (ListenerRef& l : _listeners)
        if (l.listener == &listener) l.listener = nullptr;
    for (InitRequest& r : _requests)
        if (r.listener.listener == &listener) r.listener.listener = nullptr;
}

Product* PurchaseService::GetProduct(std::string_view productId) const {
    return _initialized ? _products.WithId(productId) : nullptr;
}

std::string_view PurchaseService::StoreName() const {
    return _store ? _store->Name() : std::string_view{};
}

bool PurchaseService::TakesPayment() const {
    return _store && _store->TakesPayment();
}

// An outcome for an unregistered identifier still needs a Product to refer to, so one is added to
// a separate collection that GetProduct does not search.
Product& PurchaseService::ProductFor(std::string_view productId) {
    if (Product* p = _products.WithId(productId)) return *p;
    return _unknown.Add({std::string(productId), ProductType::Consumable});
}

void PurchaseService::Fail(std::string_view productId, PurchaseFailureReason reason) {
    _failures.push_back({std::string(productId), reason});
}

void PurchaseService::InitiatePurchase(std::string_view productId) {
    Product* product = GetProduct(productId);
    // Tested before the product, since GetProduct also returns nullptr until the service is
    // initialised and the reason would otherwise be ProductUnavailable.
    if (!_initialized)
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    else if (!product || !product->AvailableToPurchase())
        Fail(productId, PurchaseFailureReason::ProductUnavailable);
    else if (_purchaseInProgress)
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    else {
        // Set before the call: a store that answered at once would clear the flag, and setting it
        // afterwards would block every later purchase.
        _purchaseInProgress = true;
        _store->Purchase(product->Definition());
    }
}

void PurchaseService::ConfirmPendingPurchase(Product& product) {
    auto it = std::find(_awaitingConfirmation.begin(), _awaitingConfirmation.end(), &product);
    if (it == _awaitingConfirmation.end()) return;
    _awaitingConfirmation.erase(it);
    _store->FinishTransaction(product.Definition(), product.TransactionId());
}

// The swap lets a listener ask for another purchase while it is told of a failure: a new refusal
// lands in the other list and is reported on the next update. Dead listeners are erased last, when
// no delivery loop of this method is running.
void PurchaseService::OnLateUpdate() {
    // Failures found when a purchase was asked for are told now, not inside the asking call.
    _failing.swap(_failures);
    // These never started, so the purchase in progress (if any) goes on.
    for (const Failure& f : _failing) Report(f.productId, f.reason);
    _failing.clear();
    if (_store) _store->Tick(_engine.Time().unscaledDeltaTime);
    std::erase_if(_listeners, [](const ListenerRef& l) { return !l.Alive(); });
}

void PurchaseService::OnProductsRetrieved(const std::vector<StoreProduct>& listed) {
    if (_requests.empty()) return;
    // Taken off the queue before the listener is told, because its callback may call Initialize
    // and push a new request.
    InitRequest request = std::move(_requests.front());
    _requests.erase(_requests.begin());
    for (const StoreProduct& s : listed) {
        Product* p = _products.WithId(s.id);
        if (!p) continue;
        p->_metadata = s.metadata;
        p->_available = true;
    }
    // One available product is enough: if A and B were requested and only B is listed,
    // initialisation succeeds and A stays unavailable. Products listed by an earlier answer count
    // too.
    bool any = false;
    for (const ProductDefinition& d : request.products) {
        const Product* p = _products.WithId(d.id);
        any = any || (p && p->AvailableToPurchase());
    }
    if (!any) {
        if (request.listener.Alive())
            request.listener.listener->OnInitializeFailed(
                InitializationFailureReason::NoProductsAvailable);
        return;
    }
    _initialized = true;
    if (!request.listener.Alive()) return;
    // A listener that initialises twice is stored once, so it hears each outcome once, but it
    // still gets OnInitialized for each successful request.
    const bool known = std::any_of(_listeners.begin(), _listeners.end(), [&](const ListenerRef& l) {
        return l.listener == request.listener.listener;
    });
    if (!known) _listeners.push_back(request.listener);
    request.listener.listener->OnInitialized(*_controller, *_extensions);
}

// Leaves `_initialized` alone, so a failed later request does not undo an earlier success.
void PurchaseService::OnSetupFailed(InitializationFailureReason reason) {
    if (_requests.empty()) return;
    InitRequest request = std::move(_requests.front());
    _requests.erase(_requests.begin());
    if (request.listener.Alive()) request.listener.listener->OnInitializeFailed(reason);
}

void PurchaseService::OnPurchaseSucceeded(std::string_view productId,
                                          std::string_view transactionId) {
    // Cleared before anyone is told, so a listener can start the next purchase from its callback.
    _purchaseInProgress = false;
    Product& product = ProductFor(productId);
    product._transactionId = std::string(transactionId);
    _shared->DeliverComplete(product);
    bool pending = false;
    // Listeners may initialise again (and so be added) while they are told: index, not iterators.
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
        if (!_listeners[i].Alive()) continue;
        PurchaseEventArgs args{product};
        // The call stands to the left of `||` so that it runs for each live listener. If the first
        // returns Pending and the second does not, both are still called and the result stays
        // pending; with the operands swapped, the second would be skipped.
        pending =
            _listeners[i].listener->ProcessPurchase(args) == ProcessingResult::Pending || pending;
    }
    // A single Pending holds the transaction open until ConfirmPendingPurchase is called for the
    // product.
    if (pending)
        _awaitingConfirmation.push_back(&product);
    else
        _store->FinishTransaction(product.Definition(), transactionId);
}

void PurchaseService::OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) {
    _purchaseInProgress = false;
    Report(productId, reason);
}

// Shared by store failures and the service's own refusals, so it leaves `_purchaseInProgress` to
// OnPurchaseFailed. The count is taken up front, so listeners added during delivery do not hear
// this outcome.
void PurchaseService::Report(std::string_view productId, PurchaseFailureReason reason) {
    Product& product = ProductFor(productId);
    _shared->DeliverFailed(product, reason);
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count && i < _listeners.size(); ++i)
        if (_listeners[i].Alive()) _listeners[i].listener->OnPurchaseFailed(product, reason);
}

namespace Purchasing {

PurchaseService& Service() {
    auto* service = Engine::Current().GetSystem<PurchaseService>();
    // Throwing here lets callers use the returned reference without a null check.
    if (!service) throw std::logic_error("the purchase module is not installed");
    return *service;
}

void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    Service().Initialize(listener, builder);
}

}  // namespace Purchasing

}  // namespace engine
