/*
 * Reads the store catalogue and checks it on the way, handing each bad value to the reader's Fail
 * under its field name.
 */
#include "engine/purchase/store_catalog.h"

#include "engine/core/field_reader.h"
#include "engine/purchase/store_listener.h"

namespace engine {

void CatalogProduct::ReadFields(FieldReader& r) {
    r.Required("id", id);
    // Starts as the current type's name, so text the reader leaves unchanged parses back to the
    // same type.
    std::string typeName(ToString(type));
    r.Field("productType", typeName);
    if (!ParseProductType(typeName, type))
        r.Fail("productType", "must be \"Consumable\", \"NonConsumable\" or \"Subscription\"");
    r.Required("price", price);
    r.Field("amount", amount);
    r.Field("title", title);
    r.Field("description", description);
}

void StoreCatalog::ReadFields(FieldReader& r) {
    r.Field("currency", currency);
    r.Field("purchaseSeconds", purchaseSeconds);
    // The negated test also catches NaN, for which a plain "less than zero" would be false. Zero
    // passes.
    if (!(purchaseSeconds >= 0.0f)) r.Fail("purchaseSeconds", "must not be negative");
    r.Field("initializationFailure", initializationFailure);
    InitializationFailureReason initReason;
    // Parsed only to check the name; the catalogue keeps the text.
    if (!initializationFailure.empty() && !ParseReason(initializationFailure, initReason))
        r.Fail("initializationFailure", "names no initialisation failure reason");
    r.Field("purchaseFailure", purchaseFailure);
    PurchaseFailureReason purchaseReason;
    if (!purchaseFailure.empty() && !ParseReason(purchaseFailure, purchaseReason))
        r.Fail("purchaseFailure", "names no purchase failure reason");
    r.Field("products", products);
    // Compares each product with those before it: three products give the pairs 1-0, 2-0 and 2-1.
    for (size_t i = 0; i < products.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (products[i].id == products[j].id)
                r.Fail("products", "lists \"" + products[i].id + "\" twice");
}

const CatalogProduct* StoreCatalog::Find(const std::string& id) const {
    for (const CatalogProduct& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace engine
