#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Spaces/SpacesCard.h"

#include <QList>
#include <QString>

#include <optional>

// A space's card with the number of its chat messages.
struct SpacesPeek {
    SpacesCard space;
    int chat = 0;
    template <class F>
    static void fields(F& f)
    {
        f("space", &SpacesPeek::space);
        f("chat", &SpacesPeek::chat);
    }
};
