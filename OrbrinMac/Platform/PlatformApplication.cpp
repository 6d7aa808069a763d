#include "OrbrinMac/Platform/PlatformApplication.h"

#include "OrbrinCore/Localisation/L10n/ActivityFeed.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinCore/Localisation/L10n/Time.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Platform/PlatformCommandLine.h"
#include "OrbrinMac/Platform/PlatformCoordinator.h"
#include "OrbrinMac/Platform/PlatformDrafts.h"
#include "OrbrinMac/Shell/RootView.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstdio>

PlatformApplication::PlatformApplication(AppState& app, QSettings* defaults, Supabase::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_coordinator(std::make_unique<PlatformCoordinator>(defaults, clock))
{
    m_coordinator->start(m_app);
}

PlatformApplication::~PlatformApplication() = default;

void PlatformApplication::handleArguments(const QStringList& arguments)
{
    const PlatformCommandLine::Parsed parsed = PlatformCommandLine::parse(arguments);
    if (parsed.error)
        std::fprintf(stderr, "orbrin: ignored argument %s\n", qPrintable(*parsed.error));
    if (parsed.requests.isEmpty()) {
        m_app.bringForward();
        return;
    }
    for (const PlatformCommandLine::Request& request : parsed.requests) {
        if (const auto* url = std::get_if<QUrl>(&request))
            m_app.handleURL(*url);
        else
            m_app.perform(std::get<PlatformAction>(request));
    }
}

void PlatformApplication::quit(std::function<void()> terminate)
{
    if (m_quitting)
        return;
    m_quitting = true;
    m_app.navigator().saveTabs();
    const QList<PlatformDrafts::Saver> savers = PlatformDrafts::shared().snapshot();
    PlatformDrafts::saveAll(savers, PlatformDrafts::quitLimit, m_clock, std::move(terminate));
}

bool PlatformApplication::keepsRunning() const
{
    if (!m_tray)
        return false;
    const QVariant value = m_defaults ? m_defaults->value(QLatin1String(keepRunningKey)) : QVariant();
    if (!value.isValid())
        return true;
    const QString text = value.toString();
    if (text == QLatin1String("false"))
        return false;
    return true;
}

void PlatformApplication::installTray()
{
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(QIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::sparkles, false, 22, Qt::black, 2.0)), this);
    auto* menu = new QMenu();
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    auto rebuild = [this, menu] { fillTrayMenu(*menu); };
    connect(menu, &QMenu::aboutToShow, this, rebuild);
    rebuild();
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_app.bringForward();
    });
    m_tray->show();
}

void PlatformApplication::fillTrayMenu(QMenu& menu)
{
    menu.clear();
    if (!m_app.isSignedIn())
        return;
    connect(menu.addAction(L10n::ActivityFeed::taskCreated()), &QAction::triggered, this,
            [this] { m_app.perform(PlatformAction::newTask()); });
    QString inbox = L10n::Shell::inbox();
    if (const qint64 unread = m_app.badges().inbox(); unread >= 1)
        inbox += QStringLiteral(" (%1)").arg(QLocale().toString(unread));
    connect(menu.addAction(inbox), &QAction::triggered, this,
            [this] { m_app.perform(PlatformAction::page(PlatformAction::Page::inbox)); });
    const auto& running = m_coordinator->timer().running();
    if (!running)
        return;
    menu.addSeparator();
    QAction* timer = menu.addAction(
        L10n::App::Mac::beziCasovac2(timerName(*running), elapsedText(*running, m_clock->now())));
    timer->setObjectName(QStringLiteral("tray.timer"));
    connect(timer, &QAction::triggered, this, [this] { m_app.perform(PlatformAction::page(PlatformAction::Page::time)); });
    QAction* stop = menu.addAction(L10n::Time::Timer::stop());
    stop->setObjectName(QStringLiteral("tray.stopTimer"));
    connect(stop, &QAction::triggered, this, [this] { m_coordinator->stopTimer(); });
}

QString PlatformApplication::timerName(const RunningTimer& timer)
{
    if (timer.taskTitle)
        return *timer.taskTitle;
    if (timer.spaceName)
        return *timer.spaceName;
    return {};
}

QString PlatformApplication::elapsedText(const RunningTimer& timer, const QDateTime& now)
{
    const qint64 seconds = std::max<qint64>(timer.startedAt.toDateTime().secsTo(now), 0);
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}
