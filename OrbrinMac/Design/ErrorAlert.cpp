/*
 * Translates an error into a localised message and shows it in a message box. One lookup picks a
 * table row, from which both the message key and the text are taken, so the two cannot disagree.
 * Server errors are told apart by their code and the others by their kind, with a general message
 * when nothing matches. The box reports back through the callbacks of its binding and deletes
 * itself once closed.
 */
#include "OrbrinMac/Design/ErrorAlert.h"

#include "OrbrinCore/Localisation/L10n/AccountSettings.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Integrations.h"
#include "OrbrinCore/Localisation/L10n/Members.h"
#include "OrbrinCore/Localisation/L10n/Projects.h"
#include "OrbrinCore/Localisation/L10n/SendToClient.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace {

using Kind = OrbrinError::Kind;

// Pairs a text's key with the function that returns it. The function is called when a message is
// requested, not when the table is built.
struct MessageRow {
    const char* key;
    QString (*text)();
};

// Searched only for errors of the server kind, by exact code. Raise the array size together with
// the rows: too small a size does not compile, but too large a one leaves rows with null pointers
// at the end.
constexpr std::array<std::pair<const char*, MessageRow>, 24> serverRows {{
    {"time_locked", {"app.mac.schvalenyNeboVyfakturovanyCasUz", &L10n::App::Mac::schvalenyNeboVyfakturovanyCasUz}},
    {"duplicate", {"app.mac.tohleUzVOrganizaciJe", &L10n::App::Mac::tohleUzVOrganizaciJe}},
    {"company_duplicate", {"app.mac.firmaSTimtoNazvemNebo", &L10n::App::Mac::firmaSTimtoNazvemNebo}},
    {"email_taken", {"app.mac.tentoEMailUzPouziva", &L10n::App::Mac::tentoEMailUzPouziva}},
    {"rate_limited", {"app.mac.prilisMnohoPokusuZkusteTo", &L10n::App::Mac::prilisMnohoPokusuZkusteTo}},
    {"storage_failed", {"app.mac.souborySeNepodariloSmazatZ", &L10n::App::Mac::souborySeNepodariloSmazatZ}},
    {"currency_has_expenses", {"projects.currencyLocked", &L10n::Projects::currencyLocked}},
    {"currency_changed", {"app.mac.menaProjektuSeZmenilaNactete", &L10n::App::Mac::menaProjektuSeZmenilaNactete}},
    {"not_ready", {"sendToClient.errors.notReady", &L10n::SendToClient::Errors::notReady}},
    {"internal", {"sendToClient.errors.internal", &L10n::SendToClient::Errors::internal}},
    {"no_recipients", {"sendToClient.errors.no_recipients", &L10n::SendToClient::Errors::no_recipients}},
    {"space_not_found", {"app.mac.tenhleProstorUzNeexistujeNebo", &L10n::App::Mac::tenhleProstorUzNeexistujeNebo}},
    {"demo", {"app.mac.vUkazkovemUctuTohleNejde", &L10n::App::Mac::vUkazkovemUctuTohleNejde}},
    {"has_guests", {"app.mac.vProstoruJsouHosteKlienta", &L10n::App::Mac::vProstoruJsouHosteKlienta}},
    {"personal_requires_solo", {"app.mac.osobniProstorJdeZalozitJen", &L10n::App::Mac::osobniProstorJdeZalozitJen}},
    {"guest_upload_off", {"app.mac.hosteSemTedNahravatNemuzou", &L10n::App::Mac::hosteSemTedNahravatNemuzou}},
    {"stays_in_space", {"app.mac.souboryASeznamyUkoluDo", &L10n::App::Mac::souboryASeznamyUkoluDo}},
    {"decided", {"app.mac.oTehleZadostiUzNekdo", &L10n::App::Mac::oTehleZadostiUzNekdo}},
    {"note_required", {"app.mac.napisteProsimCoJePotreba", &L10n::App::Mac::napisteProsimCoJePotreba}},
    {"read_only", {"app.mac.tenhleSloupecSeVyplnujeSam", &L10n::App::Mac::tenhleSloupecSeVyplnujeSam}},
    {"invalid_value", {"app.mac.tahleHodnotaDoSloupceNepatri", &L10n::App::Mac::tahleHodnotaDoSloupceNepatri}},
    {"too_many_properties", {"app.mac.databazeUzMaNejvicSloupcu", &L10n::App::Mac::databazeUzMaNejvicSloupcu}},
    {"server_error", {"app.mac.naServeruSeNecoPokazilo", &L10n::App::Mac::naServeruSeNecoPokazilo}},
    {"DecodingError", {"app.mac.odpovediServeruAplikaceNerozumiAktualizujte", &L10n::App::Mac::odpovediServeruAplikaceNerozumiAktualizujte}},
}};

// Covers errors of other kinds, whose code is not looked at. A kind without a row here gets the
// general message.
constexpr std::array<std::pair<Kind, MessageRow>, 7> kindRows {{
    {Kind::unauthenticated, {"integrations.consent.approveErrors.unauthenticated", &L10n::Integrations::Consent::ApproveErrors::unauthenticated}},
    {Kind::secondFactorRequired, {"app.mac.nejdrivZadejteKodZOverovaci", &L10n::App::Mac::nejdrivZadejteKodZOverovaci}},
    {Kind::enrollFirst, {"app.mac.tahleOrganizaceVyzadujeDvoufazoveOvereni", &L10n::App::Mac::tahleOrganizaceVyzadujeDvoufazoveOvereni}},
    {Kind::forbidden, {"members.notAllowed", &L10n::Members::notAllowed}},
    {Kind::invalid, {"app.mac.zkontrolujteProsimZadaneUdaje", &L10n::App::Mac::zkontrolujteProsimZadaneUdaje}},
    {Kind::notFound, {"app.mac.tohleUzNeexistujeNeboTo", &L10n::App::Mac::tohleUzNeexistujeNeboTo}},
    {Kind::offline, {"app.mac.jsteOfflineZkusteToZnovu", &L10n::App::Mac::jsteOfflineZkusteToZnovu}},
}};

constexpr MessageRow fallbackRow {"app.mac.necoSeNepovedloZkusteTo", &L10n::App::Mac::necoSeNepovedloZkusteTo};

// Returns a reference into the constant tables, so it stays valid for the whole run. For example,
// a server error with code "duplicate" takes the second server row, one with an unlisted code
// takes the fallback, and a forbidden error takes its row by kind whatever its code.
const MessageRow& messageRow(const OrbrinError& error)
{
    if (error.kind() != Kind::server) {
        for (const auto& [kind, row] : kindRows)
            if (kind == error.kind())
                return row;
        return fallbackRow;
    }
    for (const auto& [code, row] : serverRows)
        if (error.code() == QLatin1StringView(code))
            return row;
    return fallbackRow;
}

} // namespace

QString errorMessageKey(const OrbrinError& error)
{
    return QString::fromLatin1(messageRow(error).key);
}

QString errorMessage(const OrbrinError& error)
{
    return messageRow(error).text();
}

namespace ErrorAlertTexts {
// The title's key is its Czech text, shown as written while it has no translation.
QString title() { return L10nTable::text(QStringLiteral("Nepovedlo se"), {}, L10nTable::currentLanguage()); }
QString ok() { return L10n::App::Mac::ok(); }
QString enrollTitle() { return L10n::AccountSettings::Security::enrollTitle(); }
} // namespace ErrorAlertTexts

bool ErrorAlert::offersSettings(const OrbrinError& error)
{
    // Only this kind can be resolved by the user in the security settings, so the extra button
    // appears for no other.
    return error.kind() == Kind::enrollFirst;
}

// Returns at once with the box open. The box owns itself from then on, so a caller that keeps the
// pointer must expect it to become invalid after closing and must not delete it.
QMessageBox* ErrorAlert::present(QWidget* parent, const OrbrinError& error, Binding binding)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(ErrorAlertTexts::title());
    // The title is repeated as the main text because macOS does not show the window title of a
    // message box.
    box->setText(ErrorAlertTexts::title());
    box->setInformativeText(errorMessage(error));
    // Stays null unless the error offers the settings, and the handler below depends on that.
    QPushButton* settings = nullptr;
    if (offersSettings(error))
        settings = box->addButton(ErrorAlertTexts::enrollTitle(), QMessageBox::AcceptRole);
    QPushButton* ok = box->addButton(ErrorAlertTexts::ok(), QMessageBox::RejectRole);
    // Escape and Return both lead to the plain dismissal, so opening the settings takes a
    // deliberate choice.
    box->setEscapeButton(ok);
    box->setDefaultButton(ok);
    box->setObjectName(QStringLiteral("errorAlert"));
    // Any way of dismissing clears the bound error; the settings button first
    // opens the security settings.
    QObject::connect(box, &QMessageBox::finished, box, [box, settings, binding] {
        // The null check on the settings button comes first: without it, a box with no such button
        // and no clicked button would compare null with null and open the settings.
        if (settings && box->clickedButton() == settings && binding.openSecuritySettings)
            binding.openSecuritySettings();
        // Both callbacks are optional, and calling an empty std::function would throw.
        if (binding.clear)
            binding.clear();
    });
    // Unlike exec(), open() does not block, so the result has to arrive through the finished
    // signal connected above.
    box->open();
    return box;
}
