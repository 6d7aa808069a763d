#pragma once

#include "OrbrinCore/Chat/ChatDraft.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace FileDraftsTexts {
// "ads.settings.connect"
QString choose();
} // namespace FileDraftsTexts

// Picking files and turning them into attachment drafts within the size limit.
// A draft is the draft's own copy of a picked file, in a folder of its own
// (named after the draft's id) below the drafts folder given.
namespace FileDrafts {

inline constexpr qint64 sizeLimit = 26'214'400;

struct Result {
    QList<ChatDraft> drafts;
    QStringList tooLarge;
};

// A modal open dialog for several files; no folders. Empty when cancelled.
QList<QUrl> chooseFiles(QWidget* parent);

// Copies each file into a fresh folder below `draftsRoot`, one after another
// and off the main thread. Files that cannot be read or copied are left out;
// folders and non-file addresses are skipped; files over the limit are
// listed by name and not copied.
QCoro::Task<Result> make(QList<QUrl> urls, QString draftsRoot);
Result makeNow(const QList<QUrl>& urls, const QString& draftsRoot);

// The pixel size as displayed: width and height swapped for rotated orientations.
std::optional<QSize> imagePixelSize(const QString& path);

} // namespace FileDrafts
