#include "OrbrinMac/Design/ErrorAlert.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
// The English texts of the message keys; each is one function so that it can
// be switched to the localisation accessor of its key.
namespace ErrorMessageTexts {
QString integrationsConsentApproveErrorsUnauthenticated();
QString appMacNejdrivZadejteKodZOverovaci();
QString appMacTahleOrganizaceVyzadujeDvoufazoveOvereni();
QString membersNotAllowed();
QString appMacZkontrolujteProsimZadaneUdaje();
QString appMacTohleUzNeexistujeNeboTo();
QString appMacJsteOfflineZkusteToZnovu();
QString appMacSchvalenyNeboVyfakturovanyCasUz();
QString appMacTohleUzVOrganizaciJe();
QString appMacFirmaSTimtoNazvemNebo();
QString appMacTentoEMailUzPouziva();
QString appMacPrilisMnohoPokusuZkusteTo();
QString appMacSouborySeNepodariloSmazatZ();
QString projectsCurrencyLocked();
QString appMacMenaProjektuSeZmenilaNactete();
QString sendToClientErrorsNotReady();
QString sendToClientErrorsInternal();
QString sendToClientErrorsNoRecipients();
QString appMacTenhleProstorUzNeexistujeNebo();
QString appMacVUkazkovemUctuTohleNejde();
QString appMacVProstoruJsouHosteKlienta();
QString appMacOsobniProstorJdeZalozitJen();
QString appMacHosteSemTedNahravatNemuzou();
QString appMacSouboryASeznamyUkoluDo();
QString appMacOTehleZadostiUzNekdo();
QString appMacNapisteProsimCoJePotreba();
QString appMacTenhleSloupecSeVyplnujeSam();
QString appMacTahleHodnotaDoSloupceNepatri();
QString appMacDatabazeUzMaNejvicSloupcu();
QString appMacNaServeruSeNecoPokazilo();
QString appMacOdpovediServeruAplikaceNerozumiAktualizujte();
QString appMacNecoSeNepovedloZkusteTo();

QString integrationsConsentApproveErrorsUnauthenticated() { return QStringLiteral("Your session has expired. Please sign in again."); }
QString appMacNejdrivZadejteKodZOverovaci() { return QStringLiteral("First enter the code from your authenticator app."); }
QString appMacTahleOrganizaceVyzadujeDvoufazoveOvereni() { return QStringLiteral("This organisation requires two-factor authentication. Set it up in your security settings."); }
QString membersNotAllowed() { return QStringLiteral("You are not allowed to do this."); }
QString appMacZkontrolujteProsimZadaneUdaje() { return QStringLiteral("Please check the details you entered."); }
QString appMacTohleUzNeexistujeNeboTo() { return QStringLiteral("This no longer exists, or you no longer have access to it."); }
QString appMacJsteOfflineZkusteToZnovu() { return QStringLiteral("You are offline. Try again once you are connected."); }
QString appMacSchvalenyNeboVyfakturovanyCasUz() { return QStringLiteral("Approved or invoiced time can no longer be changed."); }
QString appMacTohleUzVOrganizaciJe() { return QStringLiteral("This already exists in the organisation."); }
QString appMacFirmaSTimtoNazvemNebo() { return QStringLiteral("A company with this name or registration number already exists."); }
QString appMacTentoEMailUzPouziva() { return QStringLiteral("This e-mail address is already in use."); }
QString appMacPrilisMnohoPokusuZkusteTo() { return QStringLiteral("Too many attempts. Try again in a moment."); }
QString appMacSouborySeNepodariloSmazatZ() { return QStringLiteral("The files could not be removed from storage."); }
QString projectsCurrencyLocked() { return QStringLiteral("The project's currency can't change once it has expenses."); }
QString appMacMenaProjektuSeZmenilaNactete() { return QStringLiteral("The project's currency has changed meanwhile. Reload and try again."); }
QString sendToClientErrorsNotReady() { return QStringLiteral("This isn't ready to be sent to the client yet."); }
QString sendToClientErrorsInternal() { return QStringLiteral("Sending to the client failed. Try again."); }
QString sendToClientErrorsNoRecipients() { return QStringLiteral("There is nobody to send this to."); }
QString appMacTenhleProstorUzNeexistujeNebo() { return QStringLiteral("This space no longer exists, or you no longer have access to it."); }
QString appMacVUkazkovemUctuTohleNejde() { return QStringLiteral("This can't be done in a demo account."); }
QString appMacVProstoruJsouHosteKlienta() { return QStringLiteral("The space has client guests."); }
QString appMacOsobniProstorJdeZalozitJen() { return QStringLiteral("A personal space can only be created for yourself alone."); }
QString appMacHosteSemTedNahravatNemuzou() { return QStringLiteral("Guests can't upload here at the moment."); }
QString appMacSouboryASeznamyUkoluDo() { return QStringLiteral("Files and task lists stay in their space."); }
QString appMacOTehleZadostiUzNekdo() { return QStringLiteral("Someone has already decided on this request."); }
QString appMacNapisteProsimCoJePotreba() { return QStringLiteral("Please write what needs to change."); }
QString appMacTenhleSloupecSeVyplnujeSam() { return QStringLiteral("This column fills itself in."); }
QString appMacTahleHodnotaDoSloupceNepatri() { return QStringLiteral("This value doesn't belong in the column."); }
QString appMacDatabazeUzMaNejvicSloupcu() { return QStringLiteral("The database already has the most columns it can have."); }
QString appMacNaServeruSeNecoPokazilo() { return QStringLiteral("Something went wrong on the server."); }
QString appMacOdpovediServeruAplikaceNerozumiAktualizujte() { return QStringLiteral("The app doesn't understand the server's answer. Update the app."); }
QString appMacNecoSeNepovedloZkusteTo() { return QStringLiteral("Something went wrong. Try again."); }
} // namespace ErrorMessageTexts

namespace {

using Kind = Design::ErrorValue::Kind;

struct MessageRow {
    const char* key;
    QString (*text)();
};

constexpr std::array<std::pair<const char*, MessageRow>, 24> serverRows {{
    {"time_locked", {"app.mac.schvalenyNeboVyfakturovanyCasUz", &ErrorMessageTexts::appMacSchvalenyNeboVyfakturovanyCasUz}},
    {"duplicate", {"app.mac.tohleUzVOrganizaciJe", &ErrorMessageTexts::appMacTohleUzVOrganizaciJe}},
    {"company_duplicate", {"app.mac.firmaSTimtoNazvemNebo", &ErrorMessageTexts::appMacFirmaSTimtoNazvemNebo}},
    {"email_taken", {"app.mac.tentoEMailUzPouziva", &ErrorMessageTexts::appMacTentoEMailUzPouziva}},
    {"rate_limited", {"app.mac.prilisMnohoPokusuZkusteTo", &ErrorMessageTexts::appMacPrilisMnohoPokusuZkusteTo}},
    {"storage_failed", {"app.mac.souborySeNepodariloSmazatZ", &ErrorMessageTexts::appMacSouborySeNepodariloSmazatZ}},
    {"currency_has_expenses", {"projects.currencyLocked", &ErrorMessageTexts::projectsCurrencyLocked}},
    {"currency_changed", {"app.mac.menaProjektuSeZmenilaNactete", &ErrorMessageTexts::appMacMenaProjektuSeZmenilaNactete}},
    {"not_ready", {"sendToClient.errors.notReady", &ErrorMessageTexts::sendToClientErrorsNotReady}},
    {"internal", {"sendToClient.errors.internal", &ErrorMessageTexts::sendToClientErrorsInternal}},
    {"no_recipients", {"sendToClient.errors.no_recipients", &ErrorMessageTexts::sendToClientErrorsNoRecipients}},
    {"space_not_found", {"app.mac.tenhleProstorUzNeexistujeNebo", &ErrorMessageTexts::appMacTenhleProstorUzNeexistujeNebo}},
    {"demo", {"app.mac.vUkazkovemUctuTohleNejde", &ErrorMessageTexts::appMacVUkazkovemUctuTohleNejde}},
    {"has_guests", {"app.mac.vProstoruJsouHosteKlienta", &ErrorMessageTexts::appMacVProstoruJsouHosteKlienta}},
    {"personal_requires_solo", {"app.mac.osobniProstorJdeZalozitJen", &ErrorMessageTexts::appMacOsobniProstorJdeZalozitJen}},
    {"guest_upload_off", {"app.mac.hosteSemTedNahravatNemuzou", &ErrorMessageTexts::appMacHosteSemTedNahravatNemuzou}},
    {"stays_in_space", {"app.mac.souboryASeznamyUkoluDo", &ErrorMessageTexts::appMacSouboryASeznamyUkoluDo}},
    {"decided", {"app.mac.oTehleZadostiUzNekdo", &ErrorMessageTexts::appMacOTehleZadostiUzNekdo}},
    {"note_required", {"app.mac.napisteProsimCoJePotreba", &ErrorMessageTexts::appMacNapisteProsimCoJePotreba}},
    {"read_only", {"app.mac.tenhleSloupecSeVyplnujeSam", &ErrorMessageTexts::appMacTenhleSloupecSeVyplnujeSam}},
    {"invalid_value", {"app.mac.tahleHodnotaDoSloupceNepatri", &ErrorMessageTexts::appMacTahleHodnotaDoSloupceNepatri}},
    {"too_many_properties", {"app.mac.databazeUzMaNejvicSloupcu", &ErrorMessageTexts::appMacDatabazeUzMaNejvicSloupcu}},
    {"server_error", {"app.mac.naServeruSeNecoPokazilo", &ErrorMessageTexts::appMacNaServeruSeNecoPokazilo}},
    {"DecodingError", {"app.mac.odpovediServeruAplikaceNerozumiAktualizujte", &ErrorMessageTexts::appMacOdpovediServeruAplikaceNerozumiAktualizujte}},
}};

constexpr std::array<std::pair<Kind, MessageRow>, 7> kindRows {{
    {Kind::unauthenticated, {"integrations.consent.approveErrors.unauthenticated", &ErrorMessageTexts::integrationsConsentApproveErrorsUnauthenticated}},
    {Kind::secondFactorRequired, {"app.mac.nejdrivZadejteKodZOverovaci", &ErrorMessageTexts::appMacNejdrivZadejteKodZOverovaci}},
    {Kind::enrollFirst, {"app.mac.tahleOrganizaceVyzadujeDvoufazoveOvereni", &ErrorMessageTexts::appMacTahleOrganizaceVyzadujeDvoufazoveOvereni}},
    {Kind::forbidden, {"members.notAllowed", &ErrorMessageTexts::membersNotAllowed}},
    {Kind::invalid, {"app.mac.zkontrolujteProsimZadaneUdaje", &ErrorMessageTexts::appMacZkontrolujteProsimZadaneUdaje}},
    {Kind::notFound, {"app.mac.tohleUzNeexistujeNeboTo", &ErrorMessageTexts::appMacTohleUzNeexistujeNeboTo}},
    {Kind::offline, {"app.mac.jsteOfflineZkusteToZnovu", &ErrorMessageTexts::appMacJsteOfflineZkusteToZnovu}},
}};

constexpr MessageRow fallbackRow {"app.mac.necoSeNepovedloZkusteTo", &ErrorMessageTexts::appMacNecoSeNepovedloZkusteTo};

const MessageRow& messageRow(const Design::ErrorValue& error)
{
    if (error.kind != Kind::server) {
        for (const auto& [kind, row] : kindRows)
            if (kind == error.kind)
                return row;
        return fallbackRow;
    }
    for (const auto& [code, row] : serverRows)
        if (error.code == QLatin1StringView(code))
            return row;
    return fallbackRow;
}

} // namespace

QString errorMessageKey(const Design::ErrorValue& error)
{
    return QString::fromLatin1(messageRow(error).key);
}

QString errorMessage(const Design::ErrorValue& error)
{
    return messageRow(error).text();
}

QString errorMessageText(const QString& key)
{
    for (const auto& [kind, row] : kindRows)
        if (key == QLatin1StringView(row.key))
            return row.text();
    for (const auto& [code, row] : serverRows)
        if (key == QLatin1StringView(row.key))
            return row.text();
    if (key == QLatin1StringView(fallbackRow.key))
        return fallbackRow.text();
    return key;
}

namespace ErrorAlertTexts {
// "Nepovedlo se"
QString title() { return QStringLiteral("That didn't work"); }
// "app.mac.ok"
QString ok() { return QStringLiteral("OK"); }
// "accountSettings.security.enrollTitle"
QString enrollTitle() { return QStringLiteral("Set up two-factor authentication"); }
} // namespace ErrorAlertTexts

bool ErrorAlert::offersSettings(const Design::ErrorValue& error)
{
    return error.kind == Kind::enrollFirst;
}

QMessageBox* ErrorAlert::present(QWidget* parent, const Design::ErrorValue& error, Binding binding)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(ErrorAlertTexts::title());
    box->setText(ErrorAlertTexts::title());
    box->setInformativeText(errorMessage(error));
    QPushButton* settings = nullptr;
    if (offersSettings(error))
        settings = box->addButton(ErrorAlertTexts::enrollTitle(), QMessageBox::AcceptRole);
    QPushButton* ok = box->addButton(ErrorAlertTexts::ok(), QMessageBox::RejectRole);
    box->setEscapeButton(ok);
    box->setDefaultButton(ok);
    box->setObjectName(QStringLiteral("errorAlert"));
    // Any way of dismissing clears the bound error; the settings button first
    // opens the security settings.
    QObject::connect(box, &QMessageBox::finished, box, [box, settings, binding] {
        if (settings && box->clickedButton() == settings && binding.openSecuritySettings)
            binding.openSecuritySettings();
        if (binding.clear)
            binding.clear();
    });
    box->open();
    return box;
}
