#pragma once

// Raw text values of enumerations. An enum declares its table once, as a
// function found by argument-dependent lookup:
//
//   enum class DealStage { lead, qualified };
//   constexpr auto enumTexts(DealStage) {
//       return std::to_array<EnumEntry<DealStage>>({
//           {DealStage::lead, "lead"}, {DealStage::qualified, "qualified"}});
//   }
//
// Reading a text is an exact, case-sensitive match. An enum that reads every
// unknown text as one value also declares `constexpr E enumFallback(E)`.

#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <array>
#include <concepts>
#include <optional>
#include <type_traits>

template <class E>
struct EnumEntry {
    E value;
    const char* text;
};

template <class E>
concept HasEnumTexts = std::is_enum_v<E> && requires(E e) { enumTexts(e); };

template <class E>
concept HasEnumFallback = HasEnumTexts<E> && requires(E e) { { enumFallback(e) } -> std::same_as<E>; };

namespace EnumText {

template <HasEnumTexts E>
QString raw(E value)
{
    for (const auto& entry : enumTexts(E {}))
        if (entry.value == value)
            return QString::fromUtf8(entry.text);
    return {};
}

// The value whose raw text is exactly `text`; no value for any other text
// (the enum's fallback, when it declares one).
template <HasEnumTexts E>
std::optional<E> from(QStringView text)
{
    for (const auto& entry : enumTexts(E {}))
        if (QAnyStringView::equal(text, QUtf8StringView(entry.text)))
            return entry.value;
    if constexpr (HasEnumFallback<E>)
        return enumFallback(E {});
    else
        return std::nullopt;
}

// All values in table order.
template <HasEnumTexts E>
auto allValues()
{
    constexpr auto table = enumTexts(E {});
    std::array<E, table.size()> values {};
    for (std::size_t i = 0; i < table.size(); ++i)
        values[i] = table[i].value;
    return values;
}

} // namespace EnumText
