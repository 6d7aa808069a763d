/*
 * Turns the outcome of loading the configuration into a few lines of text and shows them in one
 * label. The text is made once, in the constructor, so another load result needs another window.
 */
#include "OrbrinMac/Shell/ConfigurationWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString hostText(const QUrl& url)
{
    QString text = url.host();
    // QUrl gives -1 when no port is written, so only an explicit one is appended: host localhost
    // with port 8080 becomes localhost:8080.
    if (url.port() != -1)
        text += QLatin1Char(':') + QString::number(url.port());
    return text;
}

} // namespace

QString configurationSummary(const OrbrinConfig::LoadResult& result)
{
    if (const auto* problem = std::get_if<OrbrinConfig::Problem>(&result)) {
        if (problem->kind == OrbrinConfig::Problem::Kind::missing)
            return QStringLiteral("The build configuration is incomplete: the key %1 has no value.").arg(problem->key);
        return QStringLiteral("The build configuration is invalid: the value of %1 cannot be made into a URL.")
            .arg(problem->key);
    }
    const auto& config = std::get<OrbrinConfig>(result);
    // One arg call with all three values fills the places in a single pass, so a %2 inside a host
    // is not replaced in turn.
    return QStringLiteral("Supabase host: %1\nApp host: %2\nURL scheme: %3")
        .arg(hostText(config.supabaseURL), hostText(config.appURL), config.urlScheme);
}

ConfigurationWindow::ConfigurationWindow(const OrbrinConfig::LoadResult& result, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(configurationSummary(result), this))
{
    setWindowTitle(QStringLiteral("Orbrin"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(m_text);
    setMinimumWidth(420);
}
