#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

// One chat channel of a space, read from a table row.
struct SpacesChannel {
    QString id;
    QString name;
    QString kind;
    bool internal = false;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesChannel::id);
        f("name", &SpacesChannel::name);
        f("kind", &SpacesChannel::kind);
        f("internal", &SpacesChannel::internal);
    }
    bool operator==(const SpacesChannel&) const = default;

    // Display order, stable: channels other than "topic" first, shared before
    // internal, then by name as people compare names (case-insensitive,
    // numbers by value).
    static void sortForDisplay(QList<SpacesChannel>& channels);
};
ORBRIN_RECORD_HASH(SpacesChannel)
