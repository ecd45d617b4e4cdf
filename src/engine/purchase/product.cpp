/*
 * Turns product types into text and back, and keeps products in a list that is searched from front
 * to back by identifier.
 */
#include "engine/purchase/product.h"

namespace engine {

std::string_view ToString(ProductType type) {
    switch (type) {
        case ProductType::Consumable:
            return "Consumable";
        case ProductType::NonConsumable:
            return "NonConsumable";
        case ProductType::Subscription:
            return "Subscription";
    }
    return {};
}

bool ParseProductType(std::string_view text, ProductType& out) {
    for (ProductType t :
         {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription}) {
        if (ToString(t) == text) {
            out = t;
            return true;
        }
    }
    return false;
}

Product* ProductCollection::WithId(std::string_view id) const {
    for (auto& p : _products)
        if (p->Id() == id) return p.get();
    return nullptr;
}

Product& ProductCollection::Add(const ProductDefinition& definition) {
    // A repeated identifier keeps its first definition: adding one as Consumable and again as
    // NonConsumable leaves it Consumable.
    if (Product* existing = WithId(definition.id)) return *existing;
    // The product is allocated on its own, so growing the vector moves the pointers and not the
    // product.
    _products.push_back(std::make_unique<Product>(definition));
    return *_products.back();
}

}  // namespace engine
