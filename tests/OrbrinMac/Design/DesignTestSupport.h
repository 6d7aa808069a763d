/*
 * Shared support for the design tests: a fixture that redirects the application's preferences, and
 * builders for small records. The fixture sets process-wide QSettings defaults, so code that opens
 * a plain QSettings() reads and writes the temporary folder without knowing about the test.
 */
#pragma once

#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Tasks/TaskStatusDef.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

// Preferences in a throwaway folder, and the text size set for one test.
class DesignSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A default-constructed QSettings takes its names, format and path from these globals, so
        // they must all be set before the first one is opened.
        QCoreApplication::setOrganizationName(QStringLiteral("OrbrinDesignTests"));
        QCoreApplication::setApplicationName(QStringLiteral("OrbrinDesignTests"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        QSettings().clear();
    }

    // Runs while the folder still exists, since members are destroyed after TearDown.
    void TearDown() override { QSettings().clear(); }

    // Passing nullopt removes the key, which tests the unset state rather than an empty value.
    static void setTextSize(const std::optional<QString>& value)
    {
        QSettings settings;
        if (value)
            settings.setValue(QStringLiteral("orbrin.textSize"), *value);
        else
            settings.remove(QStringLiteral("orbrin.textSize"));
    }

private:
    QTemporaryDir dir;
};

// Records with only the fields the design views read.
inline TaskStatusDef makeStatus(std::optional<QString> name, std::optional<LabelColor> color, TaskCategory category)
{
    TaskStatusDef status;
    status.name = std::move(name);
    status.color = color;
    status.category = category;
    return status;
}

inline Space makeSpace(QString id, QString name = {}, std::optional<QString> color = std::nullopt,
    std::optional<QString> icon = std::nullopt)
{
    Space space;
    space.id = std::move(id);
    space.name = std::move(name);
    space.color = std::move(color);
    space.icon = std::move(icon);
    return space;
}
