#pragma once

// In-memory space pages and item order keys for the space sidebar's tests.

#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"

#include <optional>

namespace TestSupport {

class MemoryPages final : public SpacePageSource {
public:
    SpacesSpacePage page;
    int loads = 0;
    QCoro::Task<SpacesSpacePage> load(QString) override
    {
        ++loads;
        SpacesSpacePage copy = page;
        co_return copy;
    }
};

// Keeps the keys it is given; `writes` lists them as "id=key".
class MemoryPlacement final : public ItemPlacement {
public:
    QHash<QString, QString> keys;
    QStringList writes;
    QCoro::Task<QHash<QString, QString>> positions(QStringList) override
    {
        QHash<QString, QString> copy = keys;
        co_return copy;
    }
    QCoro::Task<> place(QString id, std::optional<QString>, QString key, QString) override
    {
        writes.append(id + QLatin1Char('=') + key);
        keys.insert(id, key);
        co_return;
    }
};

inline ContentTree::Item contentItem(const QString& id, const char* kind, const char* title,
                                     std::optional<QString> parent = std::nullopt)
{
    ContentTree::Item i;
    i.id = id;
    i.kind = QString::fromLatin1(kind);
    i.title = QString::fromUtf8(title);
    i.parentId = std::move(parent);
    return i;
}

} // namespace TestSupport
