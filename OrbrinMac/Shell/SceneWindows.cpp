/*
 * Creates the secondary windows on demand and hands back the open one when asked again. Each
 * opener checks a guarded pointer, builds the window and its content if the pointer is empty, then
 * brings the window forward. Content is decided in a fixed order: the configuration problem, then
 * the callback's widget, then a placeholder. A task window is destroyed on closing and its entry
 * removed, while the two settings windows are only hidden and keep their content. A callback set
 * after such a window was built therefore doesn't change it.
 */
#include "OrbrinMac/Shell/SceneWindows.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinMac/Shell/ConfigurationWindow.h"
#include "OrbrinMac/Shell/PlaceholderPage.h"

#include <QCloseEvent>
#include <QSettings>

SceneWindow::SceneWindow(const QString& id, const QString& title, QSize defaultSize, QSettings* defaults,
                         QWidget* parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
{
    setObjectName(id);
    setWindowTitle(title);
    resize(defaultSize);
    // A missing key gives an empty byte array, which restoreGeometry() rejects, so the default
    // size set above stays.
    if (m_defaults)
        restoreGeometry(m_defaults->value(geometryKey()).toByteArray());
}

QString SceneWindow::geometryKey() const
{
    // The id is the object name, so the constructor must set that before it reads this key. All
    // task windows share the id "task" and thus the entry OrbrinWindow-task/geometry, where the
    // last one closed wins.
    return QStringLiteral("OrbrinWindow-%1/geometry").arg(id());
}

void SceneWindow::bringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void SceneWindow::closeEvent(QCloseEvent* event)
{
    if (m_defaults)
        m_defaults->setValue(geometryKey(), saveGeometry());
    QMainWindow::closeEvent(event);
}

SceneWindows::SceneWindows(OrbrinConfig::LoadResult configuration, QSettings* defaults, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_defaults(defaults)
{
}

SceneWindows::~SceneWindows()
{
    for (const QPointer<SceneWindow>& window : std::as_const(m_tasks))
        delete window.data();
    delete m_orgSettings.data();
    delete m_settings.data();
}

QString SceneWindows::taskTitle()
{
    return L10nTable::text(QStringLiteral("Úkol"), {}, L10nTable::currentLanguage());
}

QString SceneWindows::orgSettingsTitle()
{
    return L10nTable::text(QStringLiteral("Nastavení organizace"), {}, L10nTable::currentLanguage());
}

QString SceneWindows::settingsTitle()
{
    return L10n::App::Mac::nastaveni();
}

QWidget* SceneWindows::contentOrProblem(const Content& content, const QString& title, QWidget* parent) const
{
    if (!configured())
        return new ConfigurationWindow(m_configuration, parent);
    // A callback that returns null is treated like one that was not set.
    if (content)
        if (QWidget* widget = content(parent))
            return widget;
    return new PlaceholderPage(title, QStringLiteral("settings"), parent);
}

SceneWindow* SceneWindows::openTask(const TaskRef& task)
{
    // The lookup is null both for a task without an entry and for one whose window is gone, so
    // either case builds a new window.
    if (SceneWindow* open = m_tasks.value(task)) {
        open->bringForward();
        return open;
    }
    auto* window = new SceneWindow(QLatin1String(taskId), taskTitle(), QSize(560, 760), m_defaults);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* content = nullptr;
    if (!configured())
        content = new ConfigurationWindow(m_configuration, window);
    else if (m_taskContent)
        content = m_taskContent(task, window);
    if (!content)
        content = new PlaceholderPage(taskTitle(), DestinationTitles::icon(Destination::task(task)), window);
    content->setMinimumSize(420, 480);
    window->setCentralWidget(content);
    m_tasks.insert(task, window);
    // When destroyed is emitted, the guarded pointer to this window is already null. The check
    // keeps the entry if another window for the same task has been stored in the meantime.
    connect(window, &QObject::destroyed, this, [this, task] {
        if (m_tasks.value(task).isNull())
            m_tasks.remove(task);
    });
    window->bringForward();
    return window;
}

SceneWindow* SceneWindows::openOrgSettings()
{
    if (!m_orgSettings) {
        m_orgSettings = new SceneWindow(QLatin1String(orgSettingsId), orgSettingsTitle(), QSize(1040, 720), m_defaults);
        m_orgSettings->setCentralWidget(contentOrProblem(m_orgSettingsContent, orgSettingsTitle(), m_orgSettings));
    }
    m_orgSettings->bringForward();
    return m_orgSettings;
}

SceneWindow* SceneWindows::openSettings()
{
    if (!m_settings) {
        m_settings = new SceneWindow(QLatin1String(settingsId), settingsTitle(), QSize(720, 520), m_defaults);
        m_settings->setCentralWidget(contentOrProblem(m_settingsContent, settingsTitle(), m_settings));
    }
    m_settings->bringForward();
    return m_settings;
}
