/*
 * Writes a desktop entry that ties a URL scheme to the executable, then asks `xdg-mime` to make it
 * the default. The scheme is validated before it enters the entry's text, and the default is set
 * only once the entry is in place.
 */
#include "OrbrinMac/Platform/PlatformURLScheme.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace PlatformURLScheme {

namespace {

// A path as one argument of a desktop entry's Exec key.
QString quotedExecArgument(const QString& path)
{
    // Two levels of escaping apply, and their order matters: `/a$b` first becomes `/a\$b`, then
    // `/a\\$b`. A percent sign is doubled because a single one starts a field code such as `%u`.
    QString escaped;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // Each backslash is escaped once more for the string value.
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

bool isValidScheme(const QString& scheme)
{
    // `isLetter` also accepts letters outside ASCII, such as é, hence the upper bound.
    if (scheme.isEmpty() || !scheme[0].isLetter() || scheme[0].unicode() > 0x7f)
        return false;
    return std::all_of(scheme.begin(), scheme.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'+'
            || u == u'-' || u == u'.';
    });
}

QString desktopEntry(const QString& executable, const QString& scheme)
{
    // Both markers are filled in one pass, so a path containing `%2` is not filled in again; `%u`
    // has no digit and stays for the desktop to replace with the opened address.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ORBRIN\n"
                          "Exec=%1 %u\n"
                          "Terminal=false\n"
                          "NoDisplay=false\n"
                          "Categories=Office;ProjectManagement;\n"
                          "MimeType=x-scheme-handler/%2;\n")
        .arg(quotedExecArgument(executable), scheme.toLower());
}

bool install(const QString& applicationsFolder, const QString& executable, const QString& scheme)
{
    if (!isValidScheme(scheme))
        return false;
    const QByteArray entry = desktopEntry(executable, scheme).toUtf8();
    const QString path = QDir(applicationsFolder).filePath(QLatin1String(desktopFileName));
    QFile existing(path);
    // An identical entry is left untouched.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == entry)
        return true;
    if (!QDir().mkpath(applicationsFolder))
        return false;
    // The old entry stays until `commit` replaces it whole; `commit` also reports a failed write,
    // so its result covers the line before it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry);
    return file.commit();
}

void registerForUser(const QString& executable, const QString& scheme)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty() || !install(folder, executable, scheme))
        return;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return;
    // Detached, so the caller neither waits nor learns the outcome.
    QProcess::startDetached(xdgMime, {QStringLiteral("default"), QLatin1String(desktopFileName),
                                      QStringLiteral("x-scheme-handler/") + scheme.toLower()});
}

} // namespace PlatformURLScheme
