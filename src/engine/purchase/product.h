#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

// "Consumable", "NonConsumable", "Subscription".
std::string_view ToString(ProductType type);
// False when the text names no product type.
bool ParseProductType(std::string_view text, ProductType& out);

// A product as the game registers it: its store identifier and kind.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// What the store says about a product, in the player's own currency.
struct ProductMetadata {
    std::string localizedPriceString;  // the store's text, currency sign included ("$0.99")
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;  // "USD"
    double localizedPrice = 0.0;
};

// A product of the store. Products live as long as the purchase service, so a reference to
// one stays valid across scene loads.
class Product {
public:
    explicit Product(ProductDefinition definition) : _definition(std::move(definition)) {}

    const ProductDefinition& Definition() const { return _definition; }
    const std::string& Id() const { return _definition.id; }
    const ProductMetadata& Metadata() const { return _metadata; }
    // Whether the store knows the product and sells it; false for a product it never listed.
    bool AvailableToPurchase() const { return _available; }
    // Of the last completed purchase; empty before one.
    const std::string& TransactionId() const { return _transactionId; }
    bool HasReceipt() const { return !_transactionId.empty(); }

private:
    friend class PurchaseService;
    ProductDefinition _definition;
    ProductMetadata _metadata;
    bool _available = false;
    std::string _transactionId;
};

// The products the service was configured with.
class ProductCollection {
public:
    // The product with this identifier, or nullptr.
    Product* WithId(std::string_view id) const;
    const std::vector<std::unique_ptr<Product>>& All() const { return _products; }

private:
    friend class PurchaseService;
    Product& Add(const ProductDefinition& definition);
    std::vector<std::unique_ptr<Product>> _products;
};

}  // namespace engine
