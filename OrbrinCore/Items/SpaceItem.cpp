/*
 * Picks an item's icon name by an exact, case-sensitive match on its kind; "doc" and "page" share
 * "FileText", which also serves any kind not in the table.
 */
#include "OrbrinCore/Items/SpaceItem.h"

#include <QHash>

QString SpaceItem::iconName() const
{
    static const QHash<QString, QString> icons {
        {QStringLiteral("doc"), QStringLiteral("FileText")},      {QStringLiteral("page"), QStringLiteral("FileText")},
        {QStringLiteral("database"), QStringLiteral("Table2")},   {QStringLiteral("list"), QStringLiteral("ListChecks")},
        {QStringLiteral("folder"), QStringLiteral("Folder")},     {QStringLiteral("file"), QStringLiteral("File")},
        {QStringLiteral("whiteboard"), QStringLiteral("Pencil")},
    };
    return icons.value(kind, QStringLiteral("FileText"));
}
