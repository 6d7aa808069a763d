/*
 * Checks the dialog that creates a space, with its model behind it and a local HTTP server that
 * answers two kinds of request: the choices asked for on opening and the creation on submitting.
 * openSheet() shows a dialog and waits for the choices; tests then work its widgets, read the
 * model to see what arrived and the last request to see what went out. A creation that succeeds
 * closes the dialog and reports the id through a callback, one that fails leaves the form standing
 * under an alert. The tests at the end cover text helpers and the look picker without a server.
 */
#include "OrbrinMac/Spaces/NewSpaceSheet.h"

#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinKit/Spaces/SpacesNewSpaceModel.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Design/GlassSegmentedPicker.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Spaces/SpaceLookPicker.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/TestHttpServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;

namespace New = L10n::SpacesApp::New;

// Not valid JSON until the handler puts true or false in place of %PERSONAL%. Beta has a
// workspaceId and therefore does not appear among the companies to choose; the template holds
// three items at the top and two inside the folder, 5 in all.
const QByteArray optionsData = R"({"orgId":"o1","personal":%PERSONAL%,"me":"u1",
    "staff":[{"id":"u1","name":"Jana Nováková","color":"teal"},{"id":"u2","name":"Petr Malý","color":"blue"},
             {"id":"u3","name":"Eva Dlouhá","color":"red"}],
    "companies":[{"id":"c1","name":"Alfa"},{"id":"c2","name":"Beta","workspaceId":"s5"}],
    "templates":[{"id":"launch","origin":"studio","name":"Launch","description":"Start here","color":"violet",
       "icon":"rocket","kind":"internal","project":true,"phases":[],"uses":0,
       "items":[{"kind":"doc","title":"A"},{"kind":"folder","title":"B","children":[{"kind":"doc","title":"C"},
                {"kind":"doc","title":"D"}]},{"kind":"doc","title":"E"}]}]})";

class NewSpaceSheetTest : public ::testing::Test {
protected:
    NewSpaceSheetTest()
    {
        workplace.backend = TestSupport::signedInBackend(server, &network);
        workplace.account.userId = QStringLiteral("u1");
        workplace.org.id = QStringLiteral("o1");
        workplace.org.slug = QStringLiteral("acme");
        // Reads the flags and createAnswer when a request comes in. optionsAnswer has to be set
        // before openSheet(), while createAnswer may change between two submits.
        server.setHandler([this](const HttpRequest& request) {
            if (request.path.endsWith(QLatin1String("/spaces/new-options"))) {
                if (!optionsAnswer)
                    return HttpResponse::json(500, R"({"error":"boom"})");
                QByteArray data = optionsData;
                data.replace("%PERSONAL%", personal ? "true" : "false");
                return HttpResponse::json(200, "{\"data\":" + data + "}");
            }
            if (request.path.endsWith(QLatin1String("/spaces/create")))
                return createAnswer;
            return HttpResponse::json(404, R"({"error":"not_found"})");
        });
    }

    // A shown sheet whose choices have arrived (or failed to).
    std::unique_ptr<NewSpaceSheet> openSheet()
    {
        // The last argument is the day the due switch starts from, fixed so that the tests can
        // name it.
        auto sheet = std::make_unique<NewSpaceSheet>(
            std::make_unique<SpacesNewSpaceModel>(workplace), [this](const QString& id) { createdIds.append(id); },
            nullptr, QDate(2026, 4, 20));
        sheet->show();
        // Taken before the event loop runs, so the request of this sheet still counts as new.
        // Comparing with a start value instead of 0 lets one test open a second sheet.
        const qsizetype requests = server.requestCount();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount() > requests && settled(*sheet); }));
        return sheet;
    }

    // An error ends the wait as well as the choices do, so a failed load does not run into the
    // timeout.
    bool settled(NewSpaceSheet& sheet) const
    {
        return sheet.model()->options().has_value() || sheet.model()->error().has_value();
    }

    // A body that is not a JSON object gives an empty object, whose values read as empty strings.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(server.lastRequest().body).object(); }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    Workplace workplace;
    bool optionsAnswer = true;
    bool personal = false;
    HttpResponse createAnswer = HttpResponse::json(200, R"({"ok":true,"id":"s-new","slug":"web-shop"})");
    QStringList createdIds;
};

TEST_F(NewSpaceSheetTest, FillingInAndCreatingClosesTheSheetThenReportsTheId)
{
    const auto sheet = openSheet();
    EXPECT_FALSE(sheet->createButton()->isEnabled());

    // " a " has one letter once trimmed, too short for a name. The model keeps the text as typed,
    // spaces included, and the trimming shows first in the request: "Web shop".
    QTest::keyClicks(sheet->nameField(), QStringLiteral(" a "));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    sheet->nameField()->clear();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("  Web shop "));
    EXPECT_EQ(sheet->model()->name(), QStringLiteral("  Web shop "));
    ASSERT_TRUE(sheet->createButton()->isEnabled());
    QTest::mouseClick(sheet->lookPicker()->swatches().first(), Qt::LeftButton);
    EXPECT_EQ(sheet->model()->color(), QStringLiteral("blue"));

    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->model()->saving());
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !createdIds.isEmpty(); }));

    EXPECT_EQ(createdIds, QStringList {"s-new"});
    // The callback comes after the closing, so at this point the sheet is already hidden and
    // accepted.
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(lastBody().value("name").toString(), QStringLiteral("Web shop"));
    EXPECT_EQ(lastBody().value("color").toString(), QStringLiteral("blue"));
    // No icon was picked, so globe comes from the model.
    EXPECT_EQ(lastBody().value("icon").toString(), QStringLiteral("globe"));
}

TEST_F(NewSpaceSheetTest, ReturnInTheNameFieldCreatesLikeTheButton)
{
    const auto sheet = openSheet();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Web shop"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !createdIds.isEmpty(); }));
    // Return reaches both the field and the sheet: still one creation.
    EXPECT_EQ(createdIds, QStringList {"s-new"});
    // One request for the choices and one for the creation; a second sending would make 3.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(NewSpaceSheetTest, AFailedCreationShowsTheErrorAndKeepsTheForm)
{
    // Status 200 and ok are not enough: without an id the creation counts as failed, with the code
    // create_failed.
    createAnswer = HttpResponse::json(200, R"({"ok":true,"slug":"web-shop"})");
    const auto sheet = openSheet();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Web shop"));
    sheet->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->errorAlert() != nullptr; }));

    EXPECT_EQ(sheet->errorAlert()->informativeText(), errorMessage(OrbrinError::server("create_failed")));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(createdIds.isEmpty());
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Web shop"));
    EXPECT_FALSE(sheet->model()->saving());
    EXPECT_TRUE(sheet->createButton()->isEnabled());

    // Dismissing the alert clears the error; the person can send again.
    sheet->errorAlert()->reject();
    EXPECT_EQ(sheet->model()->error(), std::nullopt);
    createAnswer = HttpResponse::json(200, R"({"ok":true,"id":"s-new","slug":"web-shop"})");
    sheet->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !createdIds.isEmpty(); }));
}

TEST_F(NewSpaceSheetTest, AFailedLoadShowsTheErrorAndCreateStaysDisabled)
{
    optionsAnswer = false;
    const auto sheet = openSheet();
    ASSERT_NE(sheet->errorAlert(), nullptr);
    EXPECT_EQ(sheet->errorAlert()->informativeText(), errorMessage(OrbrinError::server("boom")));
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Web shop"));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    // Goes past the disabled button, so submit() has to check for itself; the one request is the
    // failed load.
    sheet->submit();
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(NewSpaceSheetTest, CancelClosesWithoutReportingEvenWhileSaving)
{
    const auto sheet = openSheet();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Web shop"));
    sheet->submit();
    // Cancelled while the creation is under way. The wait below lets its answer arrive, as only
    // then can the empty list prove that a late reply is not reported.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->model()->saving(); }));
    EXPECT_TRUE(createdIds.isEmpty());

    const auto escaped = openSheet();
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_TRUE(createdIds.isEmpty());
}

TEST_F(NewSpaceSheetTest, KindChoicesFollowThePersonalOptionAndHideWhatDoesNotApply)
{
    // Neither shown nor loaded, so the personal kind in segment 2 is still there. It goes once the
    // options say personal is false.
    auto unloaded = std::make_unique<NewSpaceSheet>(std::make_unique<SpacesNewSpaceModel>(workplace),
                                                    NewSpaceSheet::Created {});
    EXPECT_NE(unloaded->kindPicker()->segment(2), nullptr);

    const auto sheet = openSheet();
    EXPECT_EQ(sheet->kindPicker()->segment(2), nullptr);
    EXPECT_EQ(sheet->kindCaptionLabel()->text(), New::KindDesc::client());
    EXPECT_EQ(sheet->hintLabel()->text(), New::guestsLater());
    // Companies: none, then those without a space.
    ASSERT_EQ(sheet->companyPicker()->count(), 2);
    EXPECT_EQ(sheet->companyPicker()->itemText(1), QStringLiteral("Alfa"));
    sheet->companyPicker()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated, which a combo box sends for a choice by the user,
    // so the test sends it.
    emit sheet->companyPicker()->activated(1);
    EXPECT_EQ(sheet->model()->companyId(), QStringLiteral("c1"));

    QTest::mouseClick(sheet->kindPicker()->segment(1), Qt::LeftButton);
    EXPECT_EQ(sheet->model()->kind(), SpaceKind::internal);
    EXPECT_TRUE(sheet->companyPicker()->isHidden() || !sheet->companyPicker()->isVisibleTo(sheet.get()));
    // The company is only hidden, not cleared, so going back to the client kind finds it chosen
    // again.
    EXPECT_EQ(sheet->model()->companyId(), QStringLiteral("c1"));
    EXPECT_EQ(sheet->hintLabel()->text(), New::internalHint());
    QTest::mouseClick(sheet->kindPicker()->segment(0), Qt::LeftButton);
    EXPECT_TRUE(sheet->companyPicker()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->companyPicker()->currentIndex(), 1);

    // Set on the model, as the picker offers no personal segment here; the sheet has to follow the
    // model too.
    sheet->model()->setKind(SpaceKind::personal);
    EXPECT_FALSE(sheet->projectSection()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->kindCaptionLabel()->text(), L10n::SpacesApp::Detail::onlyYou());
}

TEST_F(NewSpaceSheetTest, TheDueSwitchWritesTheSheetsDayAndTheLeadIsThePerson)
{
    const auto sheet = openSheet();
    EXPECT_EQ(sheet->model()->dueOn(), std::nullopt);
    // isVisibleTo() asks about the widgets up to the sheet, so the answer does not depend on the
    // sheet being on screen.
    EXPECT_FALSE(sheet->duePicker()->isVisibleTo(sheet.get()));
    sheet->dueSwitch()->setChecked(true);
    EXPECT_EQ(sheet->model()->dueOn(), (CalendarDay {2026, 4, 20}));
    EXPECT_TRUE(sheet->duePicker()->isVisibleTo(sheet.get()));
    sheet->duePicker()->setDate(QDate(2026, 5, 1));
    EXPECT_EQ(sheet->model()->dueOn(), (CalendarDay {2026, 5, 1}));
    sheet->dueSwitch()->setChecked(false);
    EXPECT_EQ(sheet->model()->dueOn(), std::nullopt);
    // The picker keeps 1 June while the switch is off, the model gets nothing. Switching on below
    // writes the picker's day, which is why 1 June is expected there.
    sheet->duePicker()->setDate(QDate(2026, 6, 1));
    EXPECT_EQ(sheet->model()->dueOn(), std::nullopt);

    // The project switch hides the project's controls but keeps the day.
    sheet->dueSwitch()->setChecked(true);
    sheet->projectSwitch()->setChecked(false);
    EXPECT_FALSE(sheet->model()->project());
    EXPECT_FALSE(sheet->dueSwitch()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->model()->dueOn(), (CalendarDay {2026, 6, 1}));

    EXPECT_EQ(sheet->leadPicker()->count(), 3);
    EXPECT_EQ(sheet->leadPicker()->currentText(), QStringLiteral("Jana Nováková"));
    // Sends the signal alone without moving the box, so the index checked below shows that the
    // sheet brought the box into line.
    emit sheet->leadPicker()->activated(1);
    EXPECT_EQ(sheet->model()->ownerId(), QStringLiteral("u2"));
    EXPECT_EQ(sheet->leadPicker()->currentIndex(), 1);
}

TEST_F(NewSpaceSheetTest, ChoosingATemplateMovesTheLookAndDescribesTheTemplate)
{
    const auto sheet = openSheet();
    EXPECT_FALSE(sheet->templateSummaryLabel()->isVisibleTo(sheet.get()));
    ASSERT_EQ(sheet->templatePicker()->count(), 2);
    EXPECT_EQ(sheet->templatePicker()->itemText(0), New::blank());
    emit sheet->templatePicker()->activated(1);

    EXPECT_EQ(sheet->model()->templateId(), QStringLiteral("launch"));
    EXPECT_EQ(sheet->lookPicker()->color(), QStringLiteral("violet"));
    EXPECT_EQ(sheet->lookPicker()->icon(), QStringLiteral("rocket"));
    EXPECT_EQ(sheet->model()->kind(), SpaceKind::internal);
    EXPECT_EQ(sheet->templateDescription()->text(), QStringLiteral("Start here"));
    EXPECT_TRUE(sheet->templateSummaryLabel()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->templateSummaryLabel()->text(), NewSpaceSheet::templateSummary(*sheet->model()->chosenTemplate()));

    emit sheet->templatePicker()->activated(0);
    EXPECT_EQ(sheet->model()->templateId(), std::nullopt);
    // Going back to blank removes the template but keeps the kind it brought.
    EXPECT_EQ(sheet->model()->kind(), SpaceKind::internal);
    EXPECT_FALSE(sheet->templateSummaryLabel()->isVisibleTo(sheet.get()));
}

TEST(NewSpaceSheetTexts, TemplateLinePicksTheFormByItemCount)
{
    SpacesTemplate chosen;
    chosen.name = QStringLiteral("Launch");
    const SpacesTemplateNode leaf {"doc", "A", std::nullopt};
    struct Case {
        QList<SpacesTemplateNode> items;
        const char* text;
    };
    // Czech has three forms: položka for 1, položky for 2 to 4, položek for 0 and from 5. Children
    // count as well as their folder, so a leaf, a folder with two leaves and another leaf give 1 +
    // 1 + 2 + 1 = 5.
    const Case cases[] {
        {{leaf}, "Šablona: Launch · 1 položka"},
        {{leaf, leaf, leaf}, "Šablona: Launch · 3 položky"},
        {{leaf, {"folder", "B", QList<SpacesTemplateNode> {leaf, leaf}}, leaf}, "Šablona: Launch · 5 položek"},
        {{}, "Šablona: Launch · 0 položek"},
    };
    for (const Case& c : cases) {
        chosen.items = c.items;
        EXPECT_EQ(NewSpaceSheet::templateSummary(chosen), QString::fromUtf8(c.text));
    }
}

TEST(NewSpaceSheetTeam, LabelFollowsStaffOrderAndChoosingAgainRemoves)
{
    const QList<SpacesStaff> staff {{"u1", "Jana Nováková", "teal"}, {"u2", "Petr  Malý", "blue"}, {"u3", "Eva", "red"}};
    EXPECT_EQ(NewSpaceSheet::teamLabel(staff, {}), New::addToTeam());
    // The names follow the staff list, not the order of choosing, and only first names are shown:
    // u3, u2 gives Petr, Eva.
    EXPECT_EQ(NewSpaceSheet::teamLabel(staff, {"u3", "u2"}), QStringLiteral("Petr, Eva"));
    // A name of spaces has no first word and is returned unchanged.
    EXPECT_EQ(NewSpaceSheet::firstName(QStringLiteral("  ")), QStringLiteral("  "));
    // Removing takes out each occurrence of the id, here both u2; adding appends at the end.
    EXPECT_EQ(NewSpaceSheet::toggledMember({"u2", "u3", "u2"}, "u2"), (QList<QString> {"u3"}));
    EXPECT_EQ(NewSpaceSheet::toggledMember({"u3"}, "u2"), (QList<QString> {"u3", "u2"}));
}

TEST(SpaceLookPickerTest, OrderRingAndHighlightFollowTheBoundTexts)
{
    EXPECT_EQ(SpaceLookPicker::colors().first(), LabelColor::blue);
    EXPECT_EQ(SpaceLookPicker::colors().last(), LabelColor::gray);
    ASSERT_EQ(SpaceLookPicker::icons().size(), 36);
    EXPECT_EQ(SpaceLookPicker::icons().first(), QStringLiteral("folder"));
    EXPECT_EQ(SpaceLookPicker::icons().last(), QStringLiteral("film"));

    SpaceLookPicker picker(QStringLiteral("teal"), QStringLiteral("globe"));
    const auto chosenSwatches = [&] {
        QList<LabelColor> out;
        for (auto* swatch : picker.swatches())
            if (swatch->isChosen())
                out.append(swatch->color());
        return out;
    };
    EXPECT_EQ(chosenSwatches(), QList<LabelColor> {LabelColor::teal});
    // The cells are reached by position; checking the name first stops the test if the order of
    // icons has changed.
    SpaceLookIconCell* globe = picker.cells().at(32);
    ASSERT_EQ(globe->name(), QStringLiteral("globe"));
    EXPECT_TRUE(globe->isChosen());
    EXPECT_EQ(globe->foregroundName(), Colors::labelColorName(LabelColor::teal));
    EXPECT_EQ(picker.cells().at(0)->foregroundName(), QStringLiteral("InkMuted"));
    EXPECT_EQ(picker.swatches().at(1)->accessibleName(), SpaceLookPicker::colorName(LabelColor::teal));

    // Not a label colour: no ring, the chosen icon in gray; an unknown icon highlights nothing.
    picker.setColor(QStringLiteral("Teal"));
    // The comparison minds the case: "Teal" with a capital is no colour, though "teal" is.
    EXPECT_TRUE(chosenSwatches().isEmpty());
    EXPECT_EQ(globe->foregroundName(), Colors::labelColorName(LabelColor::gray));
    picker.setIcon(QStringLiteral("unicorn"));
    EXPECT_TRUE(std::none_of(picker.cells().begin(), picker.cells().end(), [](auto* c) { return c->isChosen(); }));

    // Picking reports the value, also the one already chosen.
    QStringList colors;
    QStringList icons;
    QObject::connect(&picker, &SpaceLookPicker::colorPicked, [&](const QString& c) { colors.append(c); });
    QObject::connect(&picker, &SpaceLookPicker::iconPicked, [&](const QString& i) { icons.append(i); });
    picker.swatches().at(5)->click();
    picker.swatches().at(5)->click();
    picker.cells().at(3)->click();
    EXPECT_EQ(colors, (QStringList {"red", "red"}));
    EXPECT_EQ(icons, QStringList {"rocket"});
    // The picker moves its own ring on a click; nobody has to write the colour back.
    EXPECT_EQ(chosenSwatches(), QList<LabelColor> {LabelColor::red});
    EXPECT_TRUE(picker.cells().at(3)->isChosen());
}

} // namespace
