#pragma once

#include "SupabaseClient/Internal/Http.h"

#include <QString>
#include <QUrl>

namespace Supabase::Internal {

// What every service of one client shares.
struct Context {
    QUrl url;              // project address, no trailing '/'
    QString key;
    Headers headers;       // global headers
    QString schema;
    Transport transport;
};

} // namespace Supabase::Internal
