/*
 * Checks how an error becomes a message and how the alert showing it reports back. An OrbrinError
 * is mapped to a localisation key, the key to text, and the text is placed in a QMessageBox.
 * Dismissing the box runs the callbacks of the binding, which the tests replace with a recorder to
 * see which ones ran and in what order.
 */
#include "OrbrinMac/Design/ErrorAlert.h"

#include "OrbrinCore/Localisation/L10nTable.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace {

// Wraps a raw server code, letting the tables below mix codes with the named error cases.
OrbrinError server(const char* code) { return OrbrinError::server(QString::fromLatin1(code)); }

TEST(ErrorAlert, MessageKeyOfEveryCaseAndCode)
{
    const std::vector<std::pair<OrbrinError, QString>> cases {
        {OrbrinError::unauthenticated(), "integrations.consent.approveErrors.unauthenticated"},
        {OrbrinError::secondFactorRequired(), "app.mac.nejdrivZadejteKodZOverovaci"},
        {OrbrinError::enrollFirst(), "app.mac.tahleOrganizaceVyzadujeDvoufazoveOvereni"},
        {OrbrinError::forbidden(), "members.notAllowed"},
        {OrbrinError::invalid(), "app.mac.zkontrolujteProsimZadaneUdaje"},
        {OrbrinError::notFound(), "app.mac.tohleUzNeexistujeNeboTo"},
        {OrbrinError::offline(), "app.mac.jsteOfflineZkusteToZnovu"},
        {server("time_locked"), "app.mac.schvalenyNeboVyfakturovanyCasUz"},
        {server("duplicate"), "app.mac.tohleUzVOrganizaciJe"},
        {server("currency_has_expenses"), "projects.currencyLocked"},
        {server("no_recipients"), "sendToClient.errors.no_recipients"},
        {server("too_many_properties"), "app.mac.databazeUzMaNejvicSloupcu"},
        {server("server_error"), "app.mac.naServeruSeNecoPokazilo"},
        {server("DecodingError"), "app.mac.odpovediServeruAplikaceNerozumiAktualizujte"},
        // Unknown, differently cased and empty codes never show raw.
        {server("Duplicate"), "app.mac.necoSeNepovedloZkusteTo"},
        {server(""), "app.mac.necoSeNepovedloZkusteTo"},
        {server("postgres"), "app.mac.necoSeNepovedloZkusteTo"},
    };
    // Key and text are checked separately, so a failure tells a wrong mapping from a wrong lookup.
    // The text is compared in the current language, which keeps the test independent of the
    // machine's locale.
    for (const auto& [error, key] : cases) {
        EXPECT_EQ(errorMessageKey(error), key) << error.code().toStdString();
        // The message is the text of that very key.
        EXPECT_EQ(errorMessage(error), L10nTable::text(key, {}, L10nTable::currentLanguage())) << key.toStdString();
    }
}

// Both two-factor errors concern the second step of signing in, but only the one that asks for
// enrolment leads to the settings.
TEST(ErrorAlert, OnlyEnrolmentOffersTheSettingsButton)
{
    EXPECT_TRUE(ErrorAlert::offersSettings(OrbrinError::enrollFirst()));
    EXPECT_FALSE(ErrorAlert::offersSettings(OrbrinError::secondFactorRequired()));
    EXPECT_FALSE(ErrorAlert::offersSettings(OrbrinError::unauthenticated()));
    EXPECT_FALSE(ErrorAlert::offersSettings(server("duplicate")));
}

// Notes callbacks in the order they run. The lambdas capture this, so the recorder must stay in
// place and outlive the alert that holds its binding.
struct Recorder {
    std::vector<std::string> calls;
    ErrorAlert::Binding binding()
    {
        return {[this] { calls.push_back("clear"); }, [this] { calls.push_back("security"); }};
    }
};

TEST(ErrorAlert, AnyDismissalClearsTheBoundError)
{
    Recorder ok;
    // A QPointer becomes null if the box is deleted on closing, where a plain pointer would
    // dangle.
    QPointer<QMessageBox> box = ErrorAlert::present(nullptr, server("duplicate"), ok.binding());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->informativeText(), errorMessage(server("duplicate")));
    box->buttons().first()->click();
    QApplication::processEvents();
    // Comparing the whole list also catches a callback that runs twice.
    EXPECT_EQ(ok.calls, std::vector<std::string> {"clear"});

    Recorder escape;
    box = ErrorAlert::present(nullptr, OrbrinError::offline(), escape.binding());
    // With a single button, QMessageBox treats Escape as pressing it, so this path must end in the
    // same callback as the click.
    QTest::keyClick(box.data(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(escape.calls, std::vector<std::string> {"clear"});
}

TEST(ErrorAlert, SettingsButtonOpensTheSecurityPaneThenClears)
{
    Recorder recorder;
    QPointer<QMessageBox> box = ErrorAlert::present(nullptr, OrbrinError::enrollFirst(), recorder.binding());
    ASSERT_EQ(box->buttons().size(), 2);
    QAbstractButton* settings = nullptr;
    // The button is found by its text, because its position in buttons() is not something to rely
    // on.
    for (auto* button : box->buttons())
        if (button->text() == ErrorAlertTexts::enrollTitle())
            settings = button;
    ASSERT_NE(settings, nullptr);
    settings->click();
    QApplication::processEvents();
    // The order matters here: the security pane opens first, and only then is the error cleared.
    EXPECT_EQ(recorder.calls, (std::vector<std::string> {"security", "clear"}));
}

} // namespace
