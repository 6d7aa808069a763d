#pragma once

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
        QCoreApplication::setOrganizationName(QStringLiteral("OrbrinDesignTests"));
        QCoreApplication::setApplicationName(QStringLiteral("OrbrinDesignTests"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        QSettings().clear();
    }

    void TearDown() override { QSettings().clear(); }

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
