/*
 * Checks how chosen files become drafts: FileDrafts::make takes URLs and a target folder, copies
 * the acceptable files there and returns them with their type and size, listing oversized ones by
 * name. It is asynchronous, so runTask drives it to its result. Each test uses temporary folders,
 * and the draft paths are valid only while those folders exist.
 */
#include "OrbrinMac/Design/FileDrafts.h"

#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Resizing gives a file of the wanted length without building its content in memory. The checks
// are EXPECT because gtest's ASSERT macros work only in functions returning void.
QString writeFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));
    return path;
}

TEST(FileDraftsMaking, SizeLimitIsInclusive)
{
    QTemporaryDir source;
    QTemporaryDir drafts;
    // One file is exactly at the limit and the other a single byte above it, so an exclusive
    // comparison would refuse the first and fail the test.
    const QString exact = writeFile(source, QStringLiteral("exact.bin"), FileDrafts::sizeLimit);
    const QString over = writeFile(source, QStringLiteral("over.bin"), FileDrafts::sizeLimit + 1);
    const auto result = TestSupport::runTask(
        FileDrafts::make({QUrl::fromLocalFile(exact), QUrl::fromLocalFile(over)}, drafts.path()));
    ASSERT_EQ(result.drafts.size(), 1);
    EXPECT_EQ(result.drafts[0].name, "exact.bin");
    EXPECT_EQ(result.drafts[0].size, FileDrafts::sizeLimit);
    EXPECT_TRUE(QFile::exists(result.drafts[0].fileURL.toLocalFile()));
    // The draft must point to the copy, not to the user's own file.
    EXPECT_NE(result.drafts[0].fileURL.toLocalFile(), exact);
    EXPECT_EQ(result.tooLarge, QStringList {"over.bin"});
    // Nothing was copied for the refused file.
    EXPECT_EQ(QDir(drafts.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Folders, web addresses and missing files are dropped silently: they appear neither among the
// drafts nor in tooLarge. The accepted files keep the order of the input, which the indexes below
// rely on.
TEST(FileDraftsMaking, TypesSizesAndSkippedEntries)
{
    QTemporaryDir source;
    QTemporaryDir drafts;
    const QString plain = writeFile(source, QStringLiteral("notes"), 10);
    const QString picture = source.filePath(QStringLiteral("photo.png"));
    QImage(30, 20, QImage::Format_RGB32).save(picture);
    QDir(source.path()).mkdir(QStringLiteral("folder"));
    const auto result = TestSupport::runTask(FileDrafts::make({QUrl::fromLocalFile(plain), QUrl::fromLocalFile(picture),
        QUrl::fromLocalFile(source.filePath(QStringLiteral("folder"))), QUrl(QStringLiteral("https://example.test/a.png")),
        QUrl::fromLocalFile(source.filePath(QStringLiteral("gone.txt")))}, drafts.path()));
    ASSERT_EQ(result.drafts.size(), 2);
    // A file with no extension and only zero bytes gets the generic type, and without an image
    // there is no width.
    EXPECT_EQ(result.drafts[0].mime, "application/octet-stream");
    EXPECT_EQ(result.drafts[0].width, std::nullopt);
    EXPECT_EQ(result.drafts[1].mime, "image/png");
    EXPECT_EQ(result.drafts[1].width, 30);
    EXPECT_EQ(result.drafts[1].height, 20);
    EXPECT_TRUE(result.tooLarge.isEmpty());

    const auto empty = TestSupport::runTask(FileDrafts::make({}, drafts.path()));
    EXPECT_TRUE(empty.drafts.isEmpty());
    EXPECT_TRUE(empty.tooLarge.isEmpty());
}

// A JPEG whose EXIF orientation is 6 (rotated) reports its size as displayed.
TEST(FileDraftsMaking, RotatedPhotoSwapsWidthAndHeight)
{
    QTemporaryDir dir;
    const QString plainPath = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(QImage(40, 10, QImage::Format_RGB32).save(plainPath, "JPEG"));
    QFile file(plainPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray jpeg = file.readAll();
    // APP1 Exif segment, big endian, one IFD entry: Orientation (0x0112) = 6.
    const QByteArray exif = QByteArray::fromHex("FFE10022457869660000" "4D4D002A00000008" "0001" "011200030000000100060000" "00000000");
    const QString rotatedPath = dir.filePath(QStringLiteral("rotated.jpg"));
    QFile rotated(rotatedPath);
    ASSERT_TRUE(rotated.open(QIODevice::WriteOnly));
    // The segment goes directly after the two-byte start-of-image marker, and the rest of the
    // picture follows unchanged. Only the metadata differs, so the swapped size can come from
    // nothing else.
    rotated.write(jpeg.left(2) + exif + jpeg.mid(2));
    // Closing flushes the buffered bytes; the size is read back through the path, not through this
    // object.
    rotated.close();
    EXPECT_EQ(FileDrafts::imagePixelSize(plainPath), QSize(40, 10));
    // The stored 40 x 10 pixels are shown turned by a quarter, hence 10 x 40.
    EXPECT_EQ(FileDrafts::imagePixelSize(rotatedPath), QSize(10, 40));
    EXPECT_EQ(FileDrafts::imagePixelSize(dir.filePath(QStringLiteral("none.jpg"))), std::nullopt);
}

} // namespace
