#pragma once

// Enumerations that know their own values, names and count.
//
// Declare the values once, as an X-macro list, and let SKYLOCK_ENUM build the enumeration and
// its description from that one list, so that counts and names can never drift from it:
//
//     #define SKYLOCK_SAVE_KEY_VALUES(X) X(None) X(SoundActivation) X(OpenedTiles, 5)
//     SKYLOCK_ENUM(SaveKey, SKYLOCK_SAVE_KEY_VALUES)
//
// Each entry is X(Name) or X(Name, value); values must rise strictly in the order listed
// (checked at compile time). The list's parameter may have any name that no value has (a value
// named X needs another, as in axis.h). At namespace scope use SKYLOCK_ENUM; inside a class use
// SKYLOCK_MEMBER_ENUM. Then:
//
//     EnumTools::GetLength<SaveKey>()              // 3
//     EnumTools::Values<SaveKey>()                 // the values, ascending
//     EnumTools::GetName(SaveKey::OpenedTiles)     // "OpenedTiles"
//     EnumTools::Parse<SaveKey>("None")            // SaveKey::None (exact, case-sensitive)
//     EnumTools::GetRandom<SaveKey>()              // any value, each equally likely

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/random/random.h"

namespace game {

template <class E, size_t N>
struct EnumDescription {
    std::array<E, N> values;
    std::array<std::string_view, N> names;
};

#define SKYLOCK_ENUM_DECLARE_(Name, ...) Name __VA_OPT__(= __VA_ARGS__),
#define SKYLOCK_ENUM_VALUE_(Name, ...) Self::Name,
#define SKYLOCK_ENUM_NAME_(Name, ...) std::string_view(#Name),
#define SKYLOCK_ENUM_COUNT_(Name, ...) +1
#define SKYLOCK_ENUM_DESCRIBE_(EnumName, LIST)                                 \
    constexpr auto DescribeEnum(EnumName*) {                                   \
        using Self = EnumName;                                                 \
        return ::game::EnumDescription<EnumName, 0 LIST(SKYLOCK_ENUM_COUNT_)>{ \
            {LIST(SKYLOCK_ENUM_VALUE_)}, {LIST(SKYLOCK_ENUM_NAME_)}};          \
    }

// An enumeration with its description, at namespace scope.
#define SKYLOCK_ENUM(EnumName, LIST)                     \
    enum class EnumName { LIST(SKYLOCK_ENUM_DECLARE_) }; \
    SKYLOCK_ENUM_DESCRIBE_(EnumName, LIST)

// The same inside a class (the description is a hidden friend, found through the enumeration).
#define SKYLOCK_MEMBER_ENUM(EnumName, LIST)              \
    enum class EnumName { LIST(SKYLOCK_ENUM_DECLARE_) }; \
    friend SKYLOCK_ENUM_DESCRIBE_(EnumName, LIST)

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires {
    DescribeEnum(static_cast<E*>(nullptr));
};

namespace enum_detail {
template <class Description>
constexpr bool Ascending(const Description& d) {
    for (size_t i = 1; i < d.values.size(); ++i)
        if (!(static_cast<long long>(d.values[i - 1]) < static_cast<long long>(d.values[i])))
            return false;
    return true;
}
template <DescribedEnum E>
inline constexpr auto Of = DescribeEnum(static_cast<E*>(nullptr));
}  // namespace enum_detail

// Counting, naming and sampling of described enumerations.
namespace EnumTools {
// What the tools below share.
namespace detail {
template <DescribedEnum E>
inline constexpr const auto& Checked() {
    static_assert(enum_detail::Ascending(enum_detail::Of<E>),
                  "enumeration values must rise strictly in the order they are listed");
    static_assert(enum_detail::Of<E>.values.size() > 0, "an enumeration needs a value");
    return enum_detail::Of<E>;
}
}  // namespace detail

// The number of values the enumeration declares.
template <DescribedEnum E>
inline constexpr int GetLength() {
    return static_cast<int>(detail::Checked<E>().values.size());
}
// The declared values in ascending order.
template <DescribedEnum E>
inline constexpr std::span<const E> Values() {
    return detail::Checked<E>().values;
}
// The value names, in the order of the values.
template <DescribedEnum E>
inline constexpr std::span<const std::string_view> Names() {
    return detail::Checked<E>().names;
}
// The name of a declared value; empty for a value the enumeration does not declare.
template <DescribedEnum E>
inline constexpr std::string_view GetName(E value) {
    const auto& d = detail::Checked<E>();
    for (size_t i = 0; i < d.values.size(); ++i)
        if (d.values[i] == value) return d.names[i];
    return {};
}
// The value whose name is exactly `name`, if any.
template <DescribedEnum E>
inline constexpr std::optional<E> Parse(std::string_view name) {
    const auto& d = detail::Checked<E>();
    for (size_t i = 0; i < d.names.size(); ++i)
        if (d.names[i] == name) return d.values[i];
    return std::nullopt;
}
// A declared value picked with the shared generator, each value equally likely.
template <DescribedEnum E>
E GetRandom() {
    const auto& values = detail::Checked<E>().values;
    return values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
}
}  // namespace EnumTools

// Lets resource files name a described enumeration's values ("close_attack_1" as well as 6).
template <DescribedEnum E>
bool ParseEnumName(std::string_view name, E& out) {
    const std::optional<E> value = EnumTools::Parse<E>(name);
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace game
