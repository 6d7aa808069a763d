/*
 * Maps a change event to the text that stands for it in messages.
 */
#include "SupabaseClient/Realtime/RealtimeTypes.h"

namespace Supabase {

QString postgresChangeEventText(PostgresChangeEvent event)
{
    switch (event) {
    case PostgresChangeEvent::all:
        return QStringLiteral("*");
    case PostgresChangeEvent::insert:
        return QStringLiteral("INSERT");
    case PostgresChangeEvent::update:
        return QStringLiteral("UPDATE");
    case PostgresChangeEvent::remove:
        return QStringLiteral("DELETE");
    }
    // Only a value outside the four enumerators gets here; it is treated like all.
    return QStringLiteral("*");
}

} // namespace Supabase
