#pragma once

// A reader of property lists in their XML and binary ("bplist00") forms, as
// the files of the old preferences are written. Values come out as
//   dictionary -> QVariantMap (text keys only)   array   -> QVariantList
//   string     -> QString                        integer -> qlonglong
//                 (qulonglong above the signed range)
//   real       -> double                         Boolean -> bool
//   date       -> QDateTime (UTC)                data    -> QByteArray
//
// The input is untrusted: sizes, offsets and references are checked, nesting is
// bounded, cyclic references are refused, and the total size of the result is
// bounded even when a binary list shares one object many times. Anything
// malformed or beyond the limits gives no value and, when asked, a reason.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace PropertyList {

struct Limits {
    // Largest input accepted.
    qsizetype maxBytes = 16 * 1024 * 1024;
    // Deepest nesting of arrays and dictionaries.
    int maxDepth = 128;
    // Largest result: one per value plus the bytes of every text and data,
    // an object that a binary list shares counted once per reference.
    qint64 maxExpandedSize = 64 * 1024 * 1024;
};

std::optional<QVariant> read(const QByteArray& bytes, const Limits& limits, QString* error = nullptr);
std::optional<QVariant> read(const QByteArray& bytes, QString* error = nullptr);

// Reads the whole file first; a file larger than `limits.maxBytes` is refused
// without being read.
std::optional<QVariant> readFile(const QString& path, const Limits& limits = {}, QString* error = nullptr);

} // namespace PropertyList
