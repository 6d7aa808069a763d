/*
 * Checks number helpers that follow JavaScript's rules for rounding and for reading text, and a
 * file reader whose tasks are run to completion with runTask. Text that is no number gives an
 * empty optional, while a file that cannot be read throws.
 */
#include "OrbrinCore/Base/FileRead.h"
#include "OrbrinCore/Base/JSMath.h"
#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

TEST(JSMath, RoundsHalvesUp)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Halves go towards positive infinity, so -2.5 gives -2 where std::round gives -3. The value
    // just below one half guards against computing floor(x + 0.5), since that sum rounds to 1 and
    // the result would be 1.
    const std::pair<double, double> cases[] = {
        {2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.49999999999999994, 0}, {-0.4, 0}, {1.4, 1}, {inf, inf}, {-inf, -inf}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(JSMath::round(x), expected) << x;
    EXPECT_TRUE(std::isnan(JSMath::round(std::nan(""))));
}

TEST(JSMath, ReadsNumbersAsTheWebDoes)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {" 12.5\n", 12.5}, {"1e3", 1000}, {"0x10", 16}, {"12 kg", std::nullopt}, {"1,5", std::nullopt},
        {"", 0}, {"   ", 0}, {"-3", -3}, {".5", 0.5}, {"Infinity", std::numeric_limits<double>::infinity()},
        {"1 2", std::nullopt}, {"abc", std::nullopt}, {"+7", 7}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(JSMath::number(QString::fromUtf8(text)), expected) << text;
    // Negative zero equals zero, so only its sign bit can show that the sign was kept.
    const auto negativeZero = JSMath::number(QStringLiteral("-0"));
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
    EXPECT_TRUE(std::isnan(JSMath::number(QStringLiteral("nan")).value()));
    // The literal is split so that \0 and 5 are not read as one octal escape, and the length of 3
    // keeps the text from ending at the null.
    EXPECT_EQ(JSMath::number(QString::fromUtf8("1\0" "5", 3)), std::nullopt);
}

TEST(JSMath, TruncatesBelowTheLimit)
{
    EXPECT_EQ(JSMath::integer(12.9), 12);
    EXPECT_EQ(JSMath::integer(-12.9), -12);
    EXPECT_EQ(JSMath::integer(1e15 - 1), qint64(999999999999999));
    EXPECT_EQ(JSMath::integer(1e15), std::nullopt);
    EXPECT_EQ(JSMath::integer(-1e15), std::nullopt);
    EXPECT_EQ(JSMath::integer(std::nan("")), std::nullopt);
}

TEST(FileRead, ReadsWholeFilesAndReportsFailures)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString full = dir.filePath(QStringLiteral("full"));
    QFile(empty).open(QIODevice::WriteOnly);
    {
        // The inner scope closes the file, which flushes all 100000 bytes before they are read
        // back.
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    EXPECT_EQ(TestSupport::runTask(FileRead::data(empty)), QByteArray());
    EXPECT_EQ(TestSupport::runTask(FileRead::data(full)).size(), 100000);
    EXPECT_THROW(TestSupport::runTask(FileRead::data(dir.filePath(QStringLiteral("missing")))), FileRead::Error);
}
