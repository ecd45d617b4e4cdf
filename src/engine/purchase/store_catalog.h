#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/purchase/product.h"

namespace engine {

class FieldReader;

// One product of the local store's catalogue.
struct CatalogProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string price;  // the price text shown to the player, currency sign included
    double amount = 0.0;
    std::string title;
    std::string description;

    void ReadFields(FieldReader& r);
};

// The local store's catalogue, a data asset ("type": "StoreCatalog"):
//   {"currency": "USD", "purchaseSeconds": 0.5, "initializationFailure": "", "purchaseFailure": "",
//    "products": [{"id": "...", "productType": "Consumable", "price": "$1.00", "amount": 1.0,
//                  "title": "...", "description": "..."}]}
// A failure field names a reason ("PurchasingUnavailable", "PaymentDeclined", ...) to make
// every initialisation or every purchase fail with it; empty for none.
class StoreCatalog : public Asset {
public:
    std::string currency = "USD";
    float purchaseSeconds = 0.5f;  // real time from a purchase request to its answer
    std::string initializationFailure;
    std::string purchaseFailure;
    std::vector<CatalogProduct> products;

    void ReadFields(FieldReader& r);
    const CatalogProduct* Find(const std::string& id) const;
};

}  // namespace engine
