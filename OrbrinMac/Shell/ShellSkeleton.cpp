/*
 * Draws a still outline of the main window from a flag and the stored settings, without needing a
 * session. The sidebar column is left out if it was hidden, and the remaining width goes to a
 * loading view.
 */
#include "OrbrinMac/Shell/ShellSkeleton.h"

#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinMac/Design/LoadingStates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

ShellSkeleton::ShellSkeleton(bool sidebarHidden, QSettings* defaults, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shell.skeleton"));
    auto* row = new QHBoxLayout(this);
    if (!sidebarHidden) {
        auto* sidebar = new QWidget(this);
        sidebar->setObjectName(QStringLiteral("shell.skeleton.sidebar"));
        sidebar->setFixedWidth(240);
        auto* column = new QVBoxLayout(sidebar);
        // Null settings, a missing key and an empty stored name all lead to the fixed name in the
        // heading.
        const QString orgName = defaults ? defaults->value(QLatin1String(lastOrgNameKey)).toString() : QString();
        column->addWidget(new QLabel(orgName.isEmpty() ? QStringLiteral("ORBRIN") : orgName, sidebar));
        using K = Destination::Kind;
        for (K kind : {K::home, K::inbox, K::tasks, K::calendar, K::chat, K::spaces}) {
            auto* label = new QLabel(DestinationTitles::title(kind), sidebar);
            // Plain disabled labels look like the navigation entries but don't react to clicks.
            label->setEnabled(false);
            column->addWidget(label);
        }
        column->addStretch(1);
        row->addWidget(sidebar);
    }
    auto* stage = new QVBoxLayout();
    stage->addWidget(new Loading(this), 1);
    row->addLayout(stage, 1);
}
