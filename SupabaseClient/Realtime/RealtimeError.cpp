/*
 * Stores the failure kind and hands the message to Error.
 */
#include "SupabaseClient/Realtime/RealtimeError.h"

namespace Supabase {

RealtimeError::RealtimeError(Kind kind, const QString& message)
    : Error(message)
    , m_kind(kind)
{
}

} // namespace Supabase
