#pragma once

#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class Backend;

// The person's favourite mark on a whole space, kept in the hosted backend's
// table "favorites". Failures of the backend client reach the caller unchanged.
class SpacesRepository {
public:
    struct FavoriteId {
        QString id;
        template <class F>
        static void fields(F& f)
        {
            f("id", &FavoriteId::id);
        }
        bool operator==(const FavoriteId&) const = default;
    };
    struct FavoritePosition {
        QString position;
        template <class F>
        static void fields(F& f)
        {
            f("position", &FavoritePosition::position);
        }
        bool operator==(const FavoritePosition&) const = default;
    };

    explicit SpacesRepository(std::shared_ptr<Backend> backend);

    // Removes the person's mark on the space when there is one, else adds it
    // after the person's last favourite. True when the space is a favourite
    // afterwards.
    QCoro::Task<bool> toggleFavorite(QString spaceId, QString userId, Supabase::CancelToken token = {}) const;

private:
    std::shared_ptr<Backend> m_backend;
};
