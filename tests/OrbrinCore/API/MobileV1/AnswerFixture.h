#pragma once

// Recorded answers of the own API and mutations of them: a test decodes the
// fixture as it stands, then once per case with one value replaced or one
// key removed, and checks whether and where decoding fails.

#include "OrbrinCore/JSON/JSONCodec.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>

namespace AnswerFixture {

// The text of tests/fixtures/api/<name>, and its JSON.
QByteArray loadText(const char* name);
QJsonValue load(const char* name);

// The root with the value at `path` ("companies[0].status") replaced by
// `value` (a new key is added), or with that key or element removed when
// `value` is none. A path that does not lead to an existing value fails the
// test.
QJsonValue mutate(const QJsonValue& root, const QString& path, const std::optional<QJsonValue>& value);

// The value at `path`.
QJsonValue at(const QJsonValue& root, const QString& path);

// JSON written compactly, for readable messages and literals.
QJsonValue json(const char* text);

template <class R>
struct Case {
    const char* path;
    std::optional<QJsonValue> value; // none removes the key
    const char* failsAt;             // key path of the decoding error; null when the answer decodes
    std::function<void(const R&)> check;

    static Case fails(const char* path, std::optional<QJsonValue> value, const char* at)
    {
        return {path, std::move(value), at, {}};
    }
    static Case decodes(const char* path, std::optional<QJsonValue> value, std::function<void(const R&)> check = {})
    {
        return {path, std::move(value), nullptr, std::move(check)};
    }
};

inline constexpr std::nullopt_t removed = std::nullopt;

template <class R>
void runCases(const QJsonValue& fixture, std::span<const Case<R>> cases)
{
    for (const Case<R>& c : cases) {
        const QString what = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.path),
            c.value ? QString::fromUtf8(JSONCodec::serialize(*c.value)) : QStringLiteral("removed"));
        SCOPED_TRACE(what.toStdString());
        const QJsonValue mutated = mutate(fixture, QString::fromLatin1(c.path), c.value);
        if (c.failsAt) {
            try {
                (void)JSONCodec::fromJSON<R>(mutated);
                ADD_FAILURE() << "decoded";
            } catch (const JSONCodec::DecodingError& error) {
                EXPECT_EQ(error.path().toStdString(), c.failsAt);
            }
        } else {
            try {
                const R decoded = JSONCodec::fromJSON<R>(mutated);
                if (c.check)
                    c.check(decoded);
            } catch (const JSONCodec::DecodingError& error) {
                ADD_FAILURE() << "failed at " << error.path().toStdString() << ": " << error.description().toStdString();
            }
        }
    }
}

template <class R>
void runCases(const QJsonValue& fixture, std::initializer_list<Case<R>> cases)
{
    runCases<R>(fixture, std::span<const Case<R>>(cases.begin(), cases.size()));
}

} // namespace AnswerFixture
