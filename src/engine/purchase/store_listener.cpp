/*
 * Turns the two kinds of failure reason into their names and back. The names are written only in
 * the ToString switches; parsing goes through a list of reasons and compares each one's name with
 * the text.
 */
#include "engine/purchase/store_listener.h"

namespace engine {

namespace {
// N comes from the array itself, and the type E picks the ToString overload. The match is exact,
// so "unknown" does not name Unknown, and out is left untouched when nothing matches.
template <class E, size_t N>
bool ParseName(std::string_view text, const E (&all)[N], E& out) {
    for (E e : all) {
        if (ToString(e) == text) {
            out = e;
            return true;
        }
    }
    return false;
}
}  // namespace

std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Each named reason returns above, so only a value outside the enum gets here.
    return {};
}

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return {};
}

bool ParseReason(std::string_view text, InitializationFailureReason& out) {
    using R = InitializationFailureReason;
    // A new reason must be added here as well as in ToString, or its name will not parse.
    const R all[] = {R::PurchasingUnavailable, R::NoProductsAvailable, R::AppNotKnown};
    return ParseName(text, all, out);
}

// "PurchasingUnavailable" is a name in both enums; the type of out decides which one is meant.
bool ParseReason(std::string_view text, PurchaseFailureReason& out) {
    using R = PurchaseFailureReason;
    const R all[] = {R::PurchasingUnavailable, R::ExistingPurchasePending,
                     R::ProductUnavailable,    R::SignatureInvalid,
                     R::UserCancelled,         R::PaymentDeclined,
                     R::DuplicateTransaction,  R::Unknown};
    return ParseName(text, all, out);
}

}  // namespace engine
