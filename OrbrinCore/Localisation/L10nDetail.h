#pragma once

#include <QString>

#include <initializer_list>

// What the generated accessors call: every accessor passes its key's index in
// the key table and its arguments.
namespace L10nDetail {

struct KeyEntry {
    const char* key;
    // One letter per argument: "n" number, "t" text.
    const char* kinds;
};

extern const KeyEntry keyTable[];
extern const int keyCount;

// One accessor argument, held by reference for the length of the call.
class Arg {
public:
    Arg(qint64 number) : m_number(number) {}          // NOLINT: implicit by design
    Arg(const QString& text) : m_text(&text) {}       // NOLINT: implicit by design

    const QString* text() const { return m_text; }
    qint64 number() const { return m_number; }

private:
    const QString* m_text = nullptr;
    qint64 m_number = 0;
};

QString text(int key);
QString text(int key, std::initializer_list<Arg> arguments);

} // namespace L10nDetail
