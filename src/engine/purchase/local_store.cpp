/*
 * Plays the part of a shop by answering from a catalogue resource after a delay. RetrieveProducts
 * and Purchase only queue requests; Tick counts them down and passes those that are due to an
 * Answer overload, which reports through the callback. Failures forced by the settings come before
 * those named in the catalogue. A successful purchase stays open until FinishTransaction.
 */
#include "engine/purchase/local_store.h"

#include "engine/core/resource_store.h"
#include "engine/purchase/store_catalog.h"

namespace engine {

LocalStore::LocalStore(ResourceStore& resources, const LocalStoreSettings& settings)
    : _resources(resources), _settings(settings) {}

const StoreCatalog* LocalStore::Catalog() const {
    return _resources.Load<StoreCatalog>(_settings.catalogPath);
}

void LocalStore::RetrieveProducts(const std::vector<ProductDefinition>& products) {
    _retrievals.push_back({products, _settings.initializationFrames});
}

void LocalStore::Purchase(const ProductDefinition& product) {
    const StoreCatalog* catalog = Catalog();
    // The delay is fixed now, but the outcome is decided from the catalogue as loaded when the
    // purchase is answered.
    _purchases.push_back({product, catalog ? catalog->purchaseSeconds : 0.0f});
}

void LocalStore::FinishTransaction(const ProductDefinition& /*product*/,
                                   std::string_view transactionId) {
    // Matches by transaction id alone; an unknown id removes nothing.
    std::erase(_open, transactionId);
}

void LocalStore::Tick(float unscaledDeltaTime) {
    // Requests made by the callbacks below wait for the next frame.
    size_t count = _retrievals.size();
    for (size_t i = 0; i < count;) {
        // A count of 3 is answered on the third Tick, a count of 1 on the first.
        if (--_retrievals[i].framesLeft > 0) {
            ++i;
            continue;
        }
        // Taken out of the queue before answering, because the callback may queue another request
        // and move the vector's elements.
        const std::vector<ProductDefinition> products = std::move(_retrievals[i].products);
        _retrievals.erase(_retrievals.begin() + static_cast<std::ptrdiff_t>(i));
        // Erasing shifts the rest down, so `i` stays and the bound shrinks; a request appended by
        // the callback lands beyond it.
        --count;
        Answer(products);
    }
    count = _purchases.size();
    for (size_t i = 0; i < count;) {
        _purchases[i].secondsLeft -= unscaledDeltaTime;
        // With 0.5 seconds and frames of 0.2, the third Tick reaches -0.1 and answers; a zero
        // delay ends on the first.
        if (_purchases[i].secondsLeft > 0.0f) {
            ++i;
            continue;
        }
        const ProductDefinition product = _purchases[i].product;
        _purchases.erase(_purchases.begin() + static_cast<std::ptrdiff_t>(i));
        --count;
        Answer(product);
    }
}

void LocalStore::Answer(const std::vector<ProductDefinition>& products) {
    if (!_callback) return;
    const StoreCatalog* catalog = Catalog();
    InitializationFailureReason reason = InitializationFailureReason::PurchasingUnavailable;
    if (_settings.failInitialization) {
        _callback->OnSetupFailed(*_settings.failInitialization);
        return;
    }
    // A missing catalogue keeps the default reason. Failure text that ParseReason does not accept
    // is ignored and setup goes on.
    if (!catalog || (!catalog->initializationFailure.empty() &&
                     ParseReason(catalog->initializationFailure, reason))) {
        _callback->OnSetupFailed(reason);
        return;
    }
    std::vector<StoreProduct> listed;
    for (const ProductDefinition& definition : products) {
        const CatalogProduct* entry = catalog->Find(definition.id);
        // Products that are absent or listed under another type are left out without an error, so
        // the result may be empty.
        if (!entry || entry->type != definition.type) continue;
        StoreProduct p;
        p.id = entry->id;
        p.metadata.localizedPriceString = entry->price;
        p.metadata.localizedPrice = entry->amount;
        p.metadata.localizedTitle = entry->title;
        p.metadata.localizedDescription = entry->description;
        p.metadata.isoCurrencyCode = catalog->currency;
        listed.push_back(std::move(p));
    }
    _callback->OnProductsRetrieved(listed);
}

void LocalStore::Answer(const ProductDefinition& product) {
    if (!_callback) return;
    const StoreCatalog* catalog = Catalog();
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    if (_settings.failPurchases) {
        _callback->OnPurchaseFailed(product.id, *_settings.failPurchases);
        return;
    }
    // Checked before the catalogue's own failure, so an unknown product is always reported as
    // unavailable unless the settings force another reason.
    if (!catalog || !catalog->Find(product.id)) {
        _callback->OnPurchaseFailed(product.id, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (!catalog->purchaseFailure.empty() && ParseReason(catalog->purchaseFailure, reason)) {
        _callback->OnPurchaseFailed(product.id, reason);
        return;
    }
    std::string transaction = "local-" + std::to_string(++_transactions);
    // Recorded before the callback, which may finish the transaction at once.
    _open.push_back(transaction);
    _callback->OnPurchaseSucceeded(product.id, transaction);
}

}  // namespace engine
