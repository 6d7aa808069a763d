#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The generated table of every key's accessor (L10nAccessorCases.cpp).
namespace L10nAccessorCases {

template <class Fn>
struct Case {
    const char* key;
    Fn fn;
};

inline constexpr qint64 sampleNumber = 1234;
inline QString sampleText() { return QStringLiteral("X"); }

// One accessor called with sample arguments: 1234 for a number, "X" for a text.
struct Call {
    const char* key;
    QStringList kinds;
    std::function<QString()> call;
};

std::vector<Call> all();

} // namespace L10nAccessorCases
