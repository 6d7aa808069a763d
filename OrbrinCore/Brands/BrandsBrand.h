/*
 * A plain value record, compared member by member, whose defaults describe an unarchived blue
 * brand with zero counts.
 */
#pragma once

#include "OrbrinCore/Tasks/LabelColor.h"

#include <QString>
#include <QUrl>

#include <optional>

// One brand of the organisation's list.
struct BrandsBrand {
    QString id;
    QString orgId;
    QString name;
    LabelColor color = LabelColor::blue;
    std::optional<QString> workspaceId;
    std::optional<QString> spaceName;
    std::optional<QString> companyId;
    std::optional<QString> companyName;
    bool archived = false;
    qint64 adAccounts = 0;
    qint64 posts = 0;
    // BrandsRepository::brand leaves this unset when the address is empty or fails strict parsing.
    std::optional<QUrl> markURL;

    bool operator==(const BrandsBrand&) const = default;
};
