#include "OrbrinMac/Design/ErrorAlert.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace {

using Design::ErrorValue;
using Kind = ErrorValue::Kind;

ErrorValue server(const char* code) { return {Kind::server, QString::fromLatin1(code)}; }

TEST(ErrorAlert, MessageKeyOfEveryCaseAndCode)
{
    const std::vector<std::pair<ErrorValue, QString>> cases {
        {{Kind::unauthenticated, {}}, "integrations.consent.approveErrors.unauthenticated"},
        {{Kind::secondFactorRequired, {}}, "app.mac.nejdrivZadejteKodZOverovaci"},
        {{Kind::enrollFirst, {}}, "app.mac.tahleOrganizaceVyzadujeDvoufazoveOvereni"},
        {{Kind::forbidden, {}}, "members.notAllowed"},
        {{Kind::invalid, {}}, "app.mac.zkontrolujteProsimZadaneUdaje"},
        {{Kind::notFound, {}}, "app.mac.tohleUzNeexistujeNeboTo"},
        {{Kind::offline, {}}, "app.mac.jsteOfflineZkusteToZnovu"},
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
    for (const auto& [error, key] : cases) {
        EXPECT_EQ(errorMessageKey(error), key) << error.code.toStdString();
        EXPECT_EQ(errorMessage(error), errorMessageText(key));
        EXPECT_NE(errorMessage(error), key);
    }
}

TEST(ErrorAlert, OnlyEnrolmentOffersTheSettingsButton)
{
    EXPECT_TRUE(ErrorAlert::offersSettings({Kind::enrollFirst, {}}));
    EXPECT_FALSE(ErrorAlert::offersSettings({Kind::secondFactorRequired, {}}));
    EXPECT_FALSE(ErrorAlert::offersSettings({Kind::unauthenticated, {}}));
    EXPECT_FALSE(ErrorAlert::offersSettings(server("duplicate")));
}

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
    QPointer<QMessageBox> box = ErrorAlert::present(nullptr, server("duplicate"), ok.binding());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->informativeText(), errorMessage(server("duplicate")));
    box->buttons().first()->click();
    QApplication::processEvents();
    EXPECT_EQ(ok.calls, std::vector<std::string> {"clear"});

    Recorder escape;
    box = ErrorAlert::present(nullptr, {Kind::offline, {}}, escape.binding());
    QTest::keyClick(box.data(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(escape.calls, std::vector<std::string> {"clear"});
}

TEST(ErrorAlert, SettingsButtonOpensTheSecurityPaneThenClears)
{
    Recorder recorder;
    QPointer<QMessageBox> box = ErrorAlert::present(nullptr, {Kind::enrollFirst, {}}, recorder.binding());
    ASSERT_EQ(box->buttons().size(), 2);
    QAbstractButton* settings = nullptr;
    for (auto* button : box->buttons())
        if (button->text() == ErrorAlertTexts::enrollTitle())
            settings = button;
    ASSERT_NE(settings, nullptr);
    settings->click();
    QApplication::processEvents();
    EXPECT_EQ(recorder.calls, (std::vector<std::string> {"security", "clear"}));
}

} // namespace
