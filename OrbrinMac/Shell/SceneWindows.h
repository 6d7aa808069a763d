#pragma once

#include "OrbrinCore/Config/OrbrinConfig.h"
#include "OrbrinCore/Navigation/Destination.h"

#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include <functional>

class QSettings;

// A window of one kind besides the main window: a task, the organisation
// settings or the settings. Its size and position are kept per kind.
class SceneWindow final : public QMainWindow {
    Q_OBJECT

public:
    SceneWindow(const QString& id, const QString& title, QSize defaultSize, QSettings* defaults,
                QWidget* parent = nullptr);

    QString id() const { return objectName(); }
    QString geometryKey() const;
    // Shows, raises and activates the window.
    void bringForward();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSettings* m_defaults;
};

// Opens the windows of the task, organisation settings and settings kinds:
// one task window per task, one window of each other kind. Their content is
// built by the area that owns it; until one is given, the placeholder page.
// Without a usable configuration every window shows the configuration problem.
class SceneWindows final : public QObject {
    Q_OBJECT

public:
    using TaskContent = std::function<QWidget*(const TaskRef&, QWidget* parent)>;
    using Content = std::function<QWidget*(QWidget* parent)>;

    static constexpr const char* taskId = "task";
    static constexpr const char* orgSettingsId = "org-settings";
    static constexpr const char* settingsId = "settings";

    SceneWindows(OrbrinConfig::LoadResult configuration, QSettings* defaults, QObject* parent = nullptr);
    ~SceneWindows() override;

    void setTaskContent(TaskContent content) { m_taskContent = std::move(content); }
    void setOrgSettingsContent(Content content) { m_orgSettingsContent = std::move(content); }
    void setSettingsContent(Content content) { m_settingsContent = std::move(content); }

    // Opens the task's window, or brings it forward when it is open.
    SceneWindow* openTask(const TaskRef& task);
    SceneWindow* openOrgSettings();
    SceneWindow* openSettings();

    SceneWindow* taskWindow(const TaskRef& task) const { return m_tasks.value(task); }
    SceneWindow* orgSettingsWindow() const { return m_orgSettings; }
    SceneWindow* settingsWindow() const { return m_settings; }

    static QString taskTitle();
    static QString orgSettingsTitle();
    static QString settingsTitle();

private:
    bool configured() const { return std::holds_alternative<OrbrinConfig>(m_configuration); }
    QWidget* contentOrProblem(const Content& content, const QString& title, QWidget* parent) const;

    OrbrinConfig::LoadResult m_configuration;
    QSettings* m_defaults;
    TaskContent m_taskContent;
    Content m_orgSettingsContent;
    Content m_settingsContent;
    QHash<TaskRef, QPointer<SceneWindow>> m_tasks;
    QPointer<SceneWindow> m_orgSettings;
    QPointer<SceneWindow> m_settings;
};
