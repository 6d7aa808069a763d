/*
 * Turns files picked in a dialog into attachment drafts, each backed by its own copy on disk. The
 * URLs from chooseFiles go into make, which runs makeNow on a thread pool and resumes with its
 * result. makeNow handles one file at a time: it filters, probes images for their size, copies,
 * and only then builds the draft, so a draft in the result has a finished copy behind it.
 */
#include "OrbrinMac/Design/FileDrafts.h"

#include "OrbrinCore/Localisation/L10n/Ads.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMimeDatabase>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

QString FileDraftsTexts::choose() { return L10n::Ads::Settings::connect(); }

namespace FileDrafts {

QList<QUrl> chooseFiles(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setLabelText(QFileDialog::Accept, FileDraftsTexts::choose());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

std::optional<QSize> imagePixelSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The size is invalid when the file is no image the reader knows or its format cannot give the
    // size; the draft then gets no width and height set.
    if (!size.isValid())
        return std::nullopt;
    // The 90 degree bit is also set in the 270 degree and the mirrored quarter-turn values but not
    // in 180 degrees, so one test covers each case that swaps the sides: 4000 by 3000 becomes 3000
    // by 4000.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        return size.transposed();
    return size;
}

Result makeNow(const QList<QUrl>& urls, const QString& draftsRoot)
{
    Result result;
    const QMimeDatabase mimes;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        const QString name = info.fileName();
        // Checked before copying to spare the work; a file of exactly the limit passes.
        if (info.exists() && info.size() > sizeLimit) {
            result.tooLarge.append(name);
            continue;
        }
        const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        const QString mime = type.isValid() && !type.isDefault() ? type.name() : QStringLiteral("application/octet-stream");
        std::optional<QSize> pixels;
        if (type.inherits(QStringLiteral("image/x-generic")) || mime.startsWith(u"image/"))
            pixels = imagePixelSize(path);

        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString folder = QDir(draftsRoot).filePath(id);
        if (!QDir().mkpath(folder))
            continue;
        const QString copy = QDir(folder).filePath(name);
        if (!QFile::copy(path, copy)) {
            // The folder was made for this file alone, so it goes with the failed copy.
            QDir(folder).removeRecursively();
            continue;
        }
        // Measured again on the copy, because the source may have grown since the first check.
        const qint64 size = QFileInfo(copy).size();
        if (size > sizeLimit) {
            result.tooLarge.append(name);
            QDir(folder).removeRecursively();
            continue;
        }
        ChatDraft draft;
        draft.id = id;
        draft.name = name;
        draft.mime = mime;
        draft.size = size;
        if (pixels) {
            draft.width = pixels->width();
            draft.height = pixels->height();
        }
        draft.fileURL = QUrl::fromLocalFile(copy);
        result.drafts.append(draft);
    }
    return result;
}

// The parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<Result> make(QList<QUrl> urls, QString draftsRoot)
{
    // The future is a named local: GCC 12 destroys captures of a temporary
    // inside a co_await expression twice.
    QFuture<Result> future = QtConcurrent::run(&makeNow, urls, draftsRoot);
    Result result = co_await future;
    co_return result;
}

} // namespace FileDrafts
