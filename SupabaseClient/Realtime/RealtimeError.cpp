#include "SupabaseClient/Realtime/RealtimeError.h"

namespace Supabase {

RealtimeError::RealtimeError(Kind kind, QString message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(std::move(message))
{
}

} // namespace Supabase
