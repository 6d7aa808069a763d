/*
 * Checks the back and forward history of the settings panes, which starts at general. Opening a
 * pane adds it after the current one and discards whatever lay ahead, and the changed signal fires
 * only when the shown pane really changes.
 */
#include "OrbrinKit/AppSettings/SettingsRequest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SettingsHistory, OpenPushesAndDropsTheForwardPanes)
{
    SettingsHistory history;
    EXPECT_EQ(history.current(), SettingsTab::general);
    QSignalSpy changed(&history, &SettingsHistory::changed);
    history.open(SettingsTab::profile);
    history.open(SettingsTab::security);
    history.back();
    EXPECT_EQ(history.current(), SettingsTab::profile);
    EXPECT_TRUE(history.canGoForward());
    // The forward pane, security, is dropped here, leaving general, profile and appearance.
    history.open(SettingsTab::appearance);
    EXPECT_FALSE(history.canGoForward());
    history.back();
    history.back();
    EXPECT_EQ(history.current(), SettingsTab::general);
    EXPECT_FALSE(history.canGoBack());
    history.back();
    // Three opens and three effective backs make six signals; the last back, already at the start,
    // adds none.
    EXPECT_EQ(changed.count(), 6);
}

TEST(SettingsHistory, OpeningTheShownPaneChangesNothing)
{
    SettingsHistory history;
    history.open(SettingsTab::notifications);
    QSignalSpy changed(&history, &SettingsHistory::changed);
    history.open(SettingsTab::notifications);
    EXPECT_EQ(changed.count(), 0);
    // One step back reaches general, so the repeated open left no second entry.
    history.back();
    EXPECT_EQ(history.current(), SettingsTab::general);
}
