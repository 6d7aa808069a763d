/*
 * Drives the naming, creating and moving of items through their real widgets, with a local HTTP
 * server in place of the backend. The name and menu tests run without a server, while the move
 * tests share a fixture whose answers can be changed between requests. Server answers arrive
 * through the event loop, so those tests wait on a condition before they look at the result. The
 * last test goes one level up and checks that sheets open from the fields of ItemOps and empty
 * those fields when closed.
 */
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Create.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Localisation/L10n/TaskDatabase.h"
#include "OrbrinKit/Items/ItemOps.h"
#include "OrbrinKit/Items/ItemsFoldersModel.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Items/ItemOpsSheets.h"
#include "OrbrinMac/Items/MoveSheet.h"
#include "OrbrinMac/Items/NameSheet.h"
#include "OrbrinMac/Items/NewItemMenu.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;
using Entry = NewItemMenuItems::Entry;

// Runs the event loop in short slices until done() holds or 20 seconds have passed. The condition
// is asked once more at the end, so a change in the last slice still counts, and a timeout comes
// back as false for the caller to assert on.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer cap(std::chrono::seconds(20));
    while (!done() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

TEST(NameSheet, CleansTheNameAndKeepsEmptyResultsOpen)
{
    // One typed name with the expected state of the button and the expected result of pressing
    // Return. No value in `saved` means that nothing is emitted and the sheet stays open.
    struct Case {
        QString typed;
        bool enabled;
        std::optional<QString> saved;
    };
    const QString long250 = QString(250, QLatin1Char('x'));
    // Spaces at both ends go, but the two inside "Plan  B" stay. A name of 250 characters is cut
    // to its first 200, not refused.
    const Case cases[] {
        {QStringLiteral("  Plan  B  "), true, QStringLiteral("Plan  B")},
        {long250, true, QString(200, QLatin1Char('x'))},
        {QStringLiteral("   \t "), false, std::nullopt},
        // Line breaks only: the button is on, but nothing is saved.
        {QStringLiteral("\n\n"), true, std::nullopt},
    };
    for (const Case& c : cases) {
        NameSheet sheet(QStringLiteral("Rename"), QStringLiteral("Save"), QString());
        QSignalSpy saved(&sheet, &NameSheet::saved);
        QSignalSpy accepted(&sheet, &QDialog::accepted);
        sheet.show();
        sheet.field()->setText(c.typed);
        EXPECT_EQ(sheet.confirmButton()->isEnabled(), c.enabled) << c.typed.toStdString();
        // Return is pressed in every case, also with the button off, so the keyboard must not get
        // round the check for an empty name.
        QTest::keyClick(sheet.field(), Qt::Key_Return);
        if (c.saved) {
            ASSERT_EQ(saved.size(), 1);
            EXPECT_EQ(saved[0][0].toString(), *c.saved);
            EXPECT_EQ(accepted.size(), 1);
        } else {
            EXPECT_EQ(saved.size(), 0);
            EXPECT_TRUE(sheet.isVisible());
        }
    }
    NameSheet starting(QStringLiteral("Rename"), QStringLiteral("Save"), QStringLiteral("Old"));
    QSignalSpy saved(&starting, &NameSheet::saved);
    EXPECT_EQ(starting.field()->text(), QStringLiteral("Old"));
    starting.cancelButton()->click();
    EXPECT_EQ(saved.size(), 0);
}

TEST(NewItemMenuItems, EntriesDependOnPlaceTaskAndUpload)
{
    NewItemMenuItems items;
    items.space.id = QStringLiteral("s1");
    // The order matters as well as the content: the lists are compared as a whole, with the task
    // expected in front of these six and the upload after them.
    const QList<Entry> base {Entry::doc, Entry::note, Entry::templateDoc, Entry::list, Entry::database, Entry::folder};
    EXPECT_EQ(items.entries(), base);
    items.canAddTask = true;
    EXPECT_EQ(items.entries(), QList<Entry> {Entry::task} + base);
    // canAddTask is still true here; being inside a folder is enough to take the task entry away.
    items.parentId = QStringLiteral("f1");
    EXPECT_EQ(items.entries(), base);
    // Uploads need both the right and a way to pick files.
    items.canUpload = true;
    EXPECT_EQ(items.entries(), base);
    items.upload = [] {};
    EXPECT_EQ(items.entries(), base + QList<Entry> {Entry::upload});

    QStringList tasks;
    // Back at the top level of the space. The callback is handed the id of the space, so choosing
    // the task entry must pass on "s1".
    items.parentId.reset();
    items.newTask = [&](const QString& space) { tasks.append(space); };
    items.choose(Entry::task);
    EXPECT_EQ(tasks, QStringList {QStringLiteral("s1")});
}

TEST(NewItemMenuItems, PopupFormIsFlatUnderCaptions)
{
    NewItemMenuItems items;
    items.placeName = QStringLiteral("Studio");
    items.canAddTask = true;
    WebMenuColumn column;
    items.fill(column);
    QStringList shown;
    // QObject keeps children in the order they were added, so this list also checks the order on
    // screen. WebMenuRow and QLabel are tried before QWidget, because both are widgets too and
    // would otherwise be noted as dividers. Children that are no widgets, such as a layout, are
    // passed over.
    for (QObject* child : column.children()) {
        if (auto* row = qobject_cast<WebMenuRow*>(child)) {
            // A row may hold more than one label; the last one is read as its caption. A row
            // without labels gives "?", so it still shows up in the comparison.
            const auto labels = row->findChildren<QLabel*>();
            shown.append(labels.isEmpty() ? QStringLiteral("?") : labels.back()->text());
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            shown.append(QStringLiteral("#") + label->text());
        } else if (qobject_cast<QWidget*>(child)) {
            shown.append(QStringLiteral("-"));
        }
    }
    namespace Rows = L10n::SpacesApp::Add::Rows;
    EXPECT_EQ(shown, (QStringList {QStringLiteral("#") + L10n::Create::newIn(QStringLiteral("Studio")), Rows::task(),
                                   Rows::doc(), Rows::note(), Rows::template_(), QStringLiteral("-"),
                                   QStringLiteral("#") + L10n::SpacesApp::Add::Groups::organize(),
                                   L10n::SpacesApp::Detail::tasks(), L10n::TaskDatabase::Create::empty(), Rows::folder()}));
}

// Signs in against the local server with three spaces, of which s1 and s2 are staff spaces and s3
// is not. Tests build their items with ref(), which puts each of them in s1.
class MoveSheetTest : public ::testing::Test {
protected:
    MoveSheetTest()
    {
        workplace.backend = TestSupport::signedInBackend(server, &network);
        for (const char* id : {"s1", "s2", "s3"}) {
            Space space;
            space.id = QString::fromLatin1(id);
            space.name = QStringLiteral("Space ") + space.id;
            space.isStaff = space.id != QStringLiteral("s3");
            workplace.account.spaces.append(space);
        }
        // The members are read when a request arrives, so a test can assign moveAnswer between two
        // presses of Move. Every path that does not end in "spaces/folders" gets that answer.
        server.setHandler([this](const HttpRequest& request) {
            if (request.path.endsWith(QStringLiteral("spaces/folders")))
                return HttpResponse::json(200, folders);
            return moveAnswer;
        });
    }

    ItemRef ref(const char* id, const char* kind)
    {
        ItemRef item;
        item.id = QString::fromLatin1(id);
        item.title = QStringLiteral("Item");
        item.kind = QString::fromLatin1(kind);
        item.spaceId = QStringLiteral("s1");
        return item;
    }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    Workplace workplace;
    // The tree is Top > Moving > Below, with Other beside Top. It gives a moving folder a parent,
    // a child and an unrelated neighbour.
    QByteArray folders = R"({"folders":[
        {"id":"top","title":"Top","parentId":null,"internal":false,"count":0},
        {"id":"moving","title":"Moving","parentId":"top","internal":false,"count":0},
        {"id":"below","title":"Below","parentId":"moving","internal":false,"count":0},
        {"id":"other","title":"Other","parentId":null,"internal":false,"count":0}]})";
    HttpResponse moveAnswer = HttpResponse::json(200, R"({"ok":true})");
    // Shared by the whole process, so its version may already have grown in earlier tests. Compare
    // it with a value read beforehand, not with a fixed number.
    WorkChanges& changes = WorkChanges::shared();
};

TEST_F(MoveSheetTest, HeadingAndSpacePickerFollowTheItems)
{
    EXPECT_TRUE(MoveSheet::canChangeSpace({}));
    EXPECT_TRUE(MoveSheet::canChangeSpace({ref("a", "doc"), ref("b", "folder")}));
    // One item that must stay in its space is enough to rule out the change for the whole
    // selection.
    EXPECT_FALSE(MoveSheet::canChangeSpace({ref("a", "doc"), ref("b", "file")}));
    EXPECT_FALSE(MoveSheet::canChangeSpace({ref("a", "list")}));
    ItemRef untitled = ref("a", "doc");
    untitled.title.clear();
    EXPECT_TRUE(MoveSheet::heading({untitled}).contains(L10n::SpacesApp::untitled()));
    EXPECT_TRUE(MoveSheet::heading({ref("a", "doc"), ref("b", "doc")}).contains(QStringLiteral("2")));

    MoveSheet withPicker({ref("a", "doc")}, workplace, &changes);
    ASSERT_NE(withPicker.spacePicker(), nullptr);
    // Staff spaces only.
    EXPECT_EQ(withPicker.spacePicker()->count(), 2);
    MoveSheet withoutPicker({ref("a", "file")}, workplace, &changes);
    EXPECT_EQ(withoutPicker.spacePicker(), nullptr);
    // Lets both sheets finish loading their folders before they and the fixture's server go away.
    ASSERT_TRUE(waitUntil([&] { return !withPicker.model()->loading() && !withoutPicker.model()->loading(); }));
}

TEST_F(MoveSheetTest, LeavesOutMovingFoldersAndMovesToTheTopWithoutAChoice)
{
    MoveSheet sheet({ref("moving", "folder")}, workplace, &changes);
    sheet.show();
    ASSERT_TRUE(waitUntil([&] { return !sheet.model()->folders().isEmpty(); }));
    QStringList rows;
    for (int i = 0; i < sheet.folderList()->count(); ++i)
        rows.append(sheet.folderList()->item(i)->text().trimmed());
    // A folder cannot go into itself or into its own subtree, so both Moving and its child Below
    // are missing. The top level comes first, then the folders by title, although the server sent
    // Top before Other.
    EXPECT_EQ(rows, (QStringList {L10n::App::Mac::nejvyssiUrovenProstoru(), QStringLiteral("Other"), QStringLiteral("Top")}));

    // A failed move keeps the sheet open and lets Move be pressed again.
    moveAnswer = HttpResponse::json(500, R"({"error":"locked"})");
    const qint64 before = changes.version();
    sheet.moveButton()->click();
    // The button is off while the request is under way. Its coming back on is therefore the sign
    // that the answer has arrived, which the next wait relies on.
    EXPECT_FALSE(sheet.moveButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return sheet.moveButton()->isEnabled(); }));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.model()->error(), OrbrinError::server(QStringLiteral("locked")));

    moveAnswer = HttpResponse::json(200, R"({"ok":true})");
    sheet.model()->setError(std::nullopt);
    sheet.moveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !sheet.isVisible(); }));
    const QJsonObject sent = server.lastRequest().json().object();
    // No row was chosen, which means the top level. isNull() is false for a key that is absent, so
    // the request has to carry parentId as an explicit null.
    EXPECT_TRUE(sent.value(QStringLiteral("parentId")).isNull());
    EXPECT_EQ(sent.value(QStringLiteral("workspaceId")).toString(), QStringLiteral("s1"));
    // Two attempts were made, but only the successful one may announce a change.
    EXPECT_EQ(changes.version(), before + 1);
}

TEST_F(MoveSheetTest, ChosenFolderAndAnotherSpace)
{
    MoveSheet sheet({ref("a", "doc")}, workplace, &changes);
    sheet.show();
    ASSERT_TRUE(waitUntil([&] { return !sheet.model()->folders().isEmpty(); }));
    // Row 0 is the top level of the space, row 1 is Other and row 2 is Top, whose id is "top".
    sheet.folderList()->setCurrentRow(2);
    EXPECT_EQ(sheet.target(), QStringLiteral("top"));
    // Another space starts again at its top level.
    const int s2 = sheet.spacePicker()->findData(QStringLiteral("s2"));
    sheet.spacePicker()->setCurrentIndex(s2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to play that part.
    emit sheet.spacePicker()->activated(s2);
    EXPECT_EQ(sheet.model()->spaceId(), QStringLiteral("s2"));
    EXPECT_EQ(sheet.target(), std::nullopt);
    // Changing the space loads its folders. Once that has ended, the last request the server saw
    // must name s2.
    ASSERT_TRUE(waitUntil([&] { return !sheet.model()->loading(); }));
    EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("workspaceId")).toString(), QStringLiteral("s2"));
}

// Each part follows the same round: setting a field on ItemOps opens its sheet at once, and
// closing that sheet without a result must clear the field again. A field left set would still
// describe a sheet that is gone.
TEST_F(MoveSheetTest, SheetsFollowTheOperationsFieldsAndClearThemOnClose)
{
    QWidget host;
    host.show();
    ItemOps ops(workplace, &changes);
    ItemOpsSheets sheets(&ops, &host, &changes);
    EXPECT_EQ(sheets.moveSheet(), nullptr);

    ops.setMoving({ref("a", "doc")});
    auto* move = qobject_cast<MoveSheet*>(sheets.moveSheet());
    ASSERT_NE(move, nullptr);
    // The folder load is allowed to end first, so the sheet is not closed with a request still
    // open.
    ASSERT_TRUE(waitUntil([&] { return !move->model()->loading(); }));
    move->reject();
    EXPECT_TRUE(ops.moving().isEmpty());

    ops.setRenaming(ref("a", "doc"));
    auto* rename = qobject_cast<NameSheet*>(sheets.renameSheet());
    ASSERT_NE(rename, nullptr);
    rename->reject();
    EXPECT_EQ(ops.renaming(), std::nullopt);

    ops.setError(OrbrinError::server(QStringLiteral("locked")));
    auto* alert = qobject_cast<QMessageBox*>(sheets.alert());
    ASSERT_NE(alert, nullptr);
    // Closes the message box from code, with no button pressed; the error has to be cleared on
    // this way out too.
    alert->done(0);
    EXPECT_EQ(ops.error(), std::nullopt);
}

} // namespace
