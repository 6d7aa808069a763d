#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class Backend;

// The person's order of a sidebar list per organisation, kept on the hosted
// backend (table "sidebar_orders") so that it follows them to every device.
// Failures of the backend client reach the caller unchanged.
class SidebarOrderRepository {
public:
    enum class List { spaces };

    struct Row {
        QStringList ids;
        template <class F>
        static void fields(F& f)
        {
            f("ids", &Row::ids);
        }
        bool operator==(const Row&) const = default;
    };

    static constexpr int maxIds = 500;

    explicit SidebarOrderRepository(std::shared_ptr<Backend> backend);

    // The stored ids; none when no row exists.
    QCoro::Task<std::optional<QStringList>> load(List list, QString userId, QString orgId,
                                                 Supabase::CancelToken token = {}) const;
    // Stores the ids without repeats, at most the first 500.
    QCoro::Task<> save(QStringList ids, List list, QString userId, QString orgId,
                       Supabase::CancelToken token = {}) const;

private:
    std::shared_ptr<Backend> m_backend;
};

constexpr auto enumTexts(SidebarOrderRepository::List)
{
    return std::to_array<EnumEntry<SidebarOrderRepository::List>>({{SidebarOrderRepository::List::spaces, "spaces"}});
}
