/*
 * Pins which catalogue key, and which arguments, a count, wire value, flag or failure code leads
 * to. A case pairs the result of an L10nChoice function with the text that L10nTable gives for the
 * expected key, and expectAll compares the pairs. What is compared is rendered text in the
 * language in force during the run, so rewording a catalogue entry changes both sides together. An
 * empty optional stands for "no text for this input" and is kept apart from an empty string. When
 * a mapping changes, the row here has to change with it.
 */
#include "OrbrinCore/Localisation/L10nChoice.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <gtest/gtest.h>

using namespace L10nChoice;
using L10nTable::Argument;

namespace {

// What the table gives for the key: the text a choice must come back with.
QString key(const char* name, L10nTable::Arguments arguments = {})
{
    // Keys are plain ASCII, so Latin-1 decoding is enough here; texts passed as arguments go
    // through UTF-8 instead. The current language is read at each call, which keeps the expected
    // text in step with the active language.
    return L10nTable::text(QString::fromLatin1(name), arguments, L10nTable::currentLanguage());
}

// A number and a text are different kinds of argument: a number can select a plural form and is
// grouped for the language, so num(3) must not be replaced by txt("3").
Argument num(qint64 value) { return Argument::number(value); }
// Decodes UTF-8 because cases pass literals with Czech letters, such as "Plán" and "Úkol".
Argument txt(const char* value) { return Argument::text(QString::fromUtf8(value)); }
// Takes text that is already rendered, so one key can be nested in another. The weekly repetition
// cases need this: the weekday phrase is looked up first and then inserted into the sentence
// around it.
Argument txt(const QString& value) { return Argument::text(value); }

// Both sides are optional so that functions returning a plain QString and functions that may
// return nothing fit in the same list; a plain QString converts to a filled optional.
struct Choice {
    std::optional<QString> actual;
    std::optional<QString> expected;
};

// Converts to std::string, which gtest prints as text when a case fails. An empty optional stays
// empty, so a missing answer cannot pass for an empty string.
std::optional<std::string> readable(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

void expectAll(const std::vector<Choice>& choices)
{
    // EXPECT lets the loop run on after a mismatch, so one run reports every failing row. The
    // number in the message is the zero-based position in the list: "case 4" in the first test is
    // its fifth row, duration(135). Inserting a row shifts the numbers after it.
    for (size_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(readable(choices[i].actual), readable(choices[i].expected)) << "case " << i;
}

} // namespace

// Counts are tried at the edges where the key changes. Several functions hold separate keys for
// one, for a few and for many, because the words around the number change too: integrationAccounts
// uses different keys for 1, 4 and 5, and gives nothing for 0. Zero is not treated alike
// everywhere, since notionImportSpaces(0) shares its key with 3, while 12 has another.
TEST(L10nChoice, CountsPickTheCzechForm)
{
    // A negative duration counts as 0 minutes, and 135 splits into 2 h and 15 min because 2 * 60 +
    // 15 = 135. Ages round down: 1439 minutes is 23 h 59 min and shows 23 hours, and 2880 is 2 *
    // 1440, so two days. In salesSignal the kind decides whether the count matters: noStep ignores
    // it, while proposalExpiring separates 0, 1, 4 and 5. For companyLastContact an absent value
    // means no contact and 0 means today, so the two must not be merged. The eventSoonVerb cases
    // split at the sign: below zero has started, zero is starting, above zero counts minutes.
    expectAll({
        {duration(-5), key("app.mac.min", {num(0)})},
        {duration(59), key("app.mac.min", {num(59)})},
        {duration(60), key("app.mac.h3", {num(1)})},
        {duration(120), key("app.mac.h3", {num(2)})},
        {duration(135), key("app.mac.hMin", {num(2), num(15)})},
        {momentAge(59), std::nullopt},
        {momentAge(1439), key("app.mac.h3", {num(23)})},
        {momentAge(2880), key("app.mac.d2", {num(2)})},
        {integrationAccounts(0), std::nullopt},
        {integrationAccounts(1), key("app.mac.ucetNeboProfil", {num(1)})},
        {integrationAccounts(4), key("app.mac.uctyAProfily", {num(4)})},
        {integrationAccounts(5), key("app.mac.uctuAProfilu", {num(5)})},
        {notionImportSpaces(0), key("app.mac.vseJeVeNovychProstorech", {num(0)})},
        {notionImportSpaces(1), key("app.mac.vseJeVProstoruKam")},
        {notionImportSpaces(3), key("app.mac.vseJeVeNovychProstorech", {num(3)})},
        {notionImportSpaces(12), key("app.mac.vseJeVNovychProstorech", {num(12)})},
        {moduleSpaces(1), key("app.mac.vProstoru2", {num(1)})},
        {moduleSpaces(0), key("app.mac.vProstorech", {num(0)})},
        {startConversationWith(1), key("app.mac.zalozitSClovekem", {num(1)})},
        {startConversationWith(2), key("app.mac.zalozitSLidmi", {num(2)})},
        {salesSignal(u"closePassed", 1), key("app.mac.terminUzavreniProselPred1")},
        {salesSignal(u"closePassed", 3), key("app.mac.terminUzavreniProselPredDny", {num(3)})},
        {salesSignal(u"noStep", 9), key("salesSignals.kind.no_step")},
        {salesSignal(u"quiet", 9), key("app.mac.dniBezZaznamu", {num(9)})},
        {salesSignal(u"proposalUnopened", 1), key("app.mac.nabidkaOdeslanaPred1Dnem")},
        {salesSignal(u"proposalExpiring", 0), key("app.mac.nabidkaVyprsiDnesBezOdpovedi")},
        {salesSignal(u"proposalExpiring", 1), key("app.mac.nabidkaVyprsiZitraBezOdpovedi")},
        {salesSignal(u"proposalExpiring", 4), key("app.mac.nabidkaVyprsiZaDnyBez", {num(4)})},
        {salesSignal(u"proposalExpiring", 5), key("app.mac.nabidkaVyprsiZaDniBez", {num(5)})},
        {salesSignal(u"startProject", 0), key("app.mac.vyhranoDnesProjektZatimNeni")},
        {salesSignal(u"startProject", 7), key("app.mac.vyhranoPredDnyProjektZatim", {num(7)})},
        {salesSignal(u"unknown", 7), std::nullopt},
        {eventSoonVerb(-1), key("notices.appVerb.eventStarted")},
        {eventSoonVerb(0), key("app.mac.praveZacina")},
        {eventSoonVerb(30), key("app.mac.zacinaZaMin", {num(30)})},
        {companyLastContact(std::nullopt), key("companies.never")},
        {companyLastContact(0), key("companies.today")},
        {companyLastContact(3), key("companies.daysAgo", {num(3)})},
        {dealTerm(std::nullopt), key("deals.field.untilCancelled")},
        {dealTerm(12), key("deals.field.months", {num(12)})},
        {organisationActivity(59, "před 1 min"), key("app.mac.aktivniTed")},
        {organisationActivity(60, "před 1 min"), key("personal.orgs.active", {txt("před 1 min")})},
        {newMessagesBelow(0), key("chat.latestMessages")},
        {newMessagesBelow(4), key("app.mac.chatPage.newMessages", {num(4)})},
    });
}

// Covers choices that depend on Czech grammar: the case of a weekday, month or language name, and
// the gender of an ordinal, which follows the weekday it stands with.
TEST(L10nChoice, WeekdaysMonthsAndGender)
{
    // Index 0 is Monday, so the order of both arrays must follow the weekday numbers 1 to 7.
    const char* accusative[] = {"app.mac.pondeli", "app.mac.utery", "app.mac.stredu", "app.mac.ctvrtek",
                                "app.mac.patek", "app.mac.sobotu", "app.mac.nedeli2"};
    const char* locative[] = {"app.mac.vPondeli", "app.mac.vUtery", "app.mac.veStredu", "app.mac.veCtvrtek",
                              "app.mac.vPatek", "app.mac.vSobotu", "app.mac.vNedeli"};
    for (int weekday = 1; weekday <= 7; ++weekday) {
        // Weekdays are numbered from 1 and the arrays from 0: Sunday is 7 and reads index 6.
        const auto i = static_cast<size_t>(weekday - 1);
        // The date goes in as finished text, so the function under test has to insert it unchanged
        // rather than format it.
        EXPECT_EQ(weekdayAccusative(weekday, "3. 2."), key(accusative[i], {txt("3. 2.")}));
        EXPECT_EQ(weekdayLocative(weekday, "3. 2."), key(locative[i], {txt("3. 2.")}));
    }
    // The ordinal counts how often the weekday has come so far in the month: days 8 to 10 are
    // second, 22 and 24 are fourth. It turns into "last" when another week would leave the month:
    // 22 + 7 = 29 exceeds 28, yet 24 + 7 = 31 still fits into 31 days. Second and fourth have
    // three gender forms, shown by Monday, Thursday and Sunday for the second. In eventRepetition
    // the kind picks which argument is used: weekday for weekly and biweekly, day number for
    // monthly, date text for yearly. Months outside 1 to 12 give nothing.
    expectAll({
        // Day of month, days in month, weekday (1 Monday).
        {monthlyWeekdayOrdinal(1, 31, 3), key("app.mac.prvni")},
        {monthlyWeekdayOrdinal(8, 31, 1), key("app.mac.druhe")},
        {monthlyWeekdayOrdinal(9, 31, 4), key("app.mac.druhy")},
        {monthlyWeekdayOrdinal(10, 31, 7), key("app.mac.druhou")},
        {monthlyWeekdayOrdinal(15, 31, 2), key("app.mac.treti")},
        {monthlyWeekdayOrdinal(22, 31, 2), key("app.mac.ctvrte")},
        {monthlyWeekdayOrdinal(22, 31, 5), key("app.mac.ctvrty")},
        {monthlyWeekdayOrdinal(24, 31, 6), key("app.mac.ctvrtou")},
        {monthlyWeekdayOrdinal(22, 28, 1), key("task.recurrence.nth.last")},
        {monthlyWeekdayOrdinal(29, 31, 1), key("task.recurrence.nth.last")},
        {financeMonth(1), key("app.mac.lednu")},
        {financeMonth(9), key("app.mac.zari")},
        {financeMonth(12), key("app.mac.prosinci")},
        {financeMonth(0), std::nullopt},
        {financeMonth(13), std::nullopt},
        {languageName("en", GrammaticalCase::nominative), key("app.mac.anglictina")},
        {languageName("en", GrammaticalCase::accusative), key("app.mac.anglictinu")},
        {languageName("pl", GrammaticalCase::accusative), key("app.mac.polstinu")},
        {languageName("fr", GrammaticalCase::nominative), key("app.mac.jazyk", {txt("fr")})},
        {eventRepetition(u"weekly", 3, 5, "5. 3."), key("app.mac.kazdyTyden", {txt(key("task.recurrence.weekdayOn.3"))})},
        {eventRepetition(u"biweekly", 7, 5, "5. 3."), key("app.mac.kazde2Tydny", {txt(key("task.recurrence.weekdayOn.7"))})},
        {eventRepetition(u"monthly", 3, 5, "5. 3."), key("app.mac.kazdyMesic2", {num(5)})},
        {eventRepetition(u"yearly", 3, 5, "5. 3."), key("app.mac.kazdyRok", {txt("5. 3.")})},
        {eventRepetition(u"workweek", 3, 5, "5. 3."), key("task.recurrence.workweek")},
        {eventRepetition(u"never", 3, 5, "5. 3."), std::nullopt},
    });
}

// Wire values are matched by their exact spelling, and what happens to an unknown one differs by
// function. Some return nothing, as adConnectionState does for "ok"; others fall back to a general
// key, as agentObjectKind does with the page label; spaceActivity returns the bare title. A caller
// depends on which of these it gets, so keep the fallback rows when adding values.
TEST(L10nChoice, WireValuesMapToTheirKeys)
{
    // Case matters for adStatus: "PAUSED" is known and "paused" lands in other. Camel-case values
    // such as changesRequested and oneOff lead to keys in snake case. In chatDescription a group
    // ignores both flags, while a space looks at the first flag and then at the second. In
    // brandApprovalChip the first flag outranks the second, so true with true is pending. The logo
    // kind comes from what follows the last dot: "logo.v2.png" gives PNG, "logo.SVG" counts as
    // vector, and a missing or overlong extension becomes BIN. An empty mascot name, or one equal
    // to the default, gets the default greeting.
    expectAll({
        {spaceActivity(u"comment.added", "Plán"), key("app.mac.okomentovalA", {txt("Plán")})},
        {spaceActivity(u"other.kind", "Plán"), QStringLiteral("Plán")},
        {agentActivityTitle(u"timedOut", "Úkol"), key("app.mac.bezOdpovediNespusteno", {txt("Úkol")})},
        {agentActivityTitle(u"running", "Úkol"), std::nullopt},
        {sessionDevice(u"linux"), key("app.mac.linux")},
        {sessionDevice(u"unknown"), key("accountSettings.security.unknownAgent")},
        {adStatus(u"PAUSED"), key("ads.adStatus.paused")},
        {adStatus(u"paused"), key("ads.adStatus.other")},
        {adConnectionState(u"expired"), key("ads.settings.state.expired")},
        {adConnectionState(u"ok"), std::nullopt},
        {aiAgentModeChanged(u"drafts"), key("aiAgents.turnedDrafts")},
        {aiAgentModeChanged(u"read"), key("aiAgents.turnedOn")},
        {notificationChannel(u"email"), key("accountSettings.profile.email")},
        {agentObjectKind(u"skill"), key("app.mac.agentChat.kinds.skill")},
        {agentObjectKind(u"page"), key("app.mac.agentChat.kinds.page")},
        {agentObjectKind(u"whatever"), key("app.mac.agentChat.kinds.page")},
        {agentModelHint(u"opus"), key("app.mac.agentChat.modelOpusHint")},
        {agentModelHint(u"claude-x"), key("app.mac.agentChat.modelSonnetHint")},
        {mascotGreeting("", "Tavík"), key("app.mac.assistant.personalize.greetingDefault")},
        {mascotGreeting("Tavík", "Tavík"), key("app.mac.assistant.personalize.greetingDefault")},
        {mascotGreeting("Bob", "Tavík"), key("app.mac.assistant.personalize.greeting", {txt("Bob")})},
        {chatDescription(u"group", true, true), key("chat.aboutGroup")},
        {chatDescription(u"space", false, false), key("chat.aboutTeam")},
        {chatDescription(u"space", true, true), key("chat.aboutInternal")},
        {chatDescription(u"space", true, false), key("chat.aboutShared")},
        {crmProposalStep(u"changesRequested"), key("companies.record.event.answer.changes_requested")},
        {crmProposalStep(u"viewed"), key("companies.record.event.proposalViewed")},
        {appLanguage(u"system"), key("accountSettings.appearance.themes.system")},
        {profileLocale(u"en"), key("personalization.languages.en")},
        {profileLocale(u"de"), key("personalization.languages.cs")},
        {brandBookAudience(u"agency"), key("brandAi.export.audience.agency")},
        {brandBookAudience(u"printer"), key("brandAi.export.audience.printer")},
        {brandExportHistoryTitle(u"kit"), key("brandApp.exportKit")},
        {brandExportHistoryTitle(u"x"), key("brandAi.export.historyPreset.custom")},
        {brandBookPageHeading(u"mission"), key("brandAi.book.section.intro")},
        {brandFindingRule(u"foreignFont"), key("brandAi.compliance.passed.fonts")},
        {brandFindingRule(u"offPalette"), std::nullopt},
        {brandPassedCheck(u"contrast"), std::nullopt},
        {brandPassedCheck(u"fileSize"), key("brandAi.compliance.passed.fileSize")},
        {brandLogoSlot(u"icon"), key("brandApp.create.guideRoles.icon")},
        {brandColorRole(u"accent"), key("brandApp.create.ink.accent")},
        {brandConnectInstructions(u"claude", "Acme"), key("brandAi.connect.how.claude", {txt("Acme")})},
        {brandConnectInstructions(u"automation", "Acme"), std::nullopt},
        {brandConnectInstructions(u"api", "Acme"), key("brandAi.connect.apiSoon")},
        {brandOutputFormat(std::nullopt), key("brandApp.create.formatNames.custom")},
        {brandOutputFormat(u"email"), key("brandApp.create.channels.email")},
        {brandApprovedBy(u"client"), key("brandApp.approvedBy.client")},
        {brandApprovedBy(u"owner"), key("brandApp.approvedBy.team")},
        {brandApprovalChip(true, true), key("brandApp.approval.pending")},
        {brandApprovalChip(false, true), key("brandApp.approval.approved")},
        {brandApprovalChip(false, false), key("brandApp.approval.draft")},
        {brandImportRole(u"panel"), key("brandApp.create.importRoles.panel")},
        {brandLogoFileKind(std::nullopt), key("brandSections.identity.logo.fileDrawn")},
        {brandLogoFileKind(QStringLiteral("logo.SVG")), key("brandSections.identity.logo.fileVector")},
        {brandLogoFileKind(QStringLiteral("logo.v2.png")), key("brandSections.identity.logo.fileRaster", {txt("PNG")})},
        {brandLogoFileKind(QStringLiteral("logo")), key("brandSections.identity.logo.fileRaster", {txt("BIN")})},
        {brandLogoFileKind(QStringLiteral("logo.toolongext")), key("brandSections.identity.logo.fileRaster", {txt("BIN")})},
        {automationTriggerGroup(u"deals"), key("automations.objects.deals")},
        {automationTriggerGroup(u"time"), key("automations.triggerGroups.time")},
        {automationFieldLabel(u"name"), key("automations.actionFields.notifyTitle")},
        {automationFieldLabel(u"expectedCloseOn"), key("automations.fields.expectedCloseOn")},
        {automationFieldLabel(u"cf:123"), std::nullopt},
        {handPublishNetwork(u"linkedin"), QStringLiteral("LinkedIn")},
        {handPublishNetwork(u"blog"), key("campaigns.byHand.networks.blog")},
        {handPublishNetwork(u"fax"), key("campaigns.byHand.networks.other")},
        {publishProblem(u"register_failed"), key("app.mac.obrazekSeNepodariloUlozitDo")},
        {publishProblem(u"not_ready"), key("campaigns.publish.notReady")},
        {publishProblem(u"nope"), std::nullopt},
        {registryLegalForm("112"), key("companies.registry.legalForms.112")},
        {registryLegalForm("999"), key("companies.registry.legalFormCode", {txt("999")})},
        {proposalStatus(u"changesRequested"), key("companies.proposals.status.changes_requested")},
        {proposalStatus(u"withdrawn"), key("deals.record.proposalStatus.withdrawn")},
        {automationDealStage(u"lead"), key("companies.type.prospect")},
        {automationDealStage(u"won"), key("companies.columns.won")},
        {automationProjectStatus(u"active"), key("milestones.current")},
        {automationCompanyStatus(u"other"), std::nullopt},
        {automationFilterOperator(u"is_not"), key("database.operators.not_equals")},
        {automationProposalDecision(std::nullopt), key("automations.triggerSettings.anyDecision")},
        {automationTaskAssignee(u"member"), key("automations.actionFields.assignees.member")},
        {yesNo(false), key("dataExport.no")},
        {dealBilling(u"oneOff"), key("deals.billing.one_off")},
        {customFieldType(u"multiSelect"), key("database.types.multi_select")},
        {invitationProblem(u"alreadyUsed"), key("invite.already_used")},
        {invitationProblem(u"offline"), std::nullopt},
    });
}

// A notification's label depends on its kind first, then on the sender's name and a flag, so the
// rows vary these one at a time.
TEST(L10nChoice, NotificationLabels)
{
    // For event_soon the sender label ignores the name "Eva", whereas a comment shows the name as
    // it is. With an empty name the label falls back to one for the kind, and an unknown kind such
    // as "odd" to the request label. The flag turns task_done into an ask but leaves reminder
    // alone. In notificationVerb it works the same way for comment: with the flag there is a verb,
    // without it nothing. Kinds with no label of their own share a general one, as share does
    // among the quote labels.
    expectAll({
        {inboxKind(u"space_item"), key("inbox.kind.space_item")},
        {inboxKind(u"automation"), key("inbox.kind.request")},
        {notificationSender(u"event_soon", "Eva", false), key("notices.app.event_invite")},
        {notificationSender(u"comment", "Eva", false), QStringLiteral("Eva")},
        {notificationSender(u"proposal_viewed", "", false), key("notify.kicker.approval")},
        {notificationSender(u"task_done", "", false), key("personal.kind.task_done")},
        {notificationSender(u"task_done", "", true), key("notify.kicker.ask")},
        {notificationSender(u"reminder", "", true), key("inbox.kind.reminder")},
        {notificationSender(u"odd", "", false), key("inbox.kind.request")},
        {notificationVerb(u"message", false, "Ahoj"), key("notices.verb.message", {txt("Ahoj")})},
        {notificationVerb(u"comment", true, "Ahoj"), key("notices.verb.ask")},
        {notificationVerb(u"comment", false, "Ahoj"), std::nullopt},
        {notificationQuoteLabel(u"mention"), key("inbox.kind.mention")},
        {notificationQuoteLabel(u"share"), key("notices.quote.other")},
    });
}

// Failure codes map to messages, some of them borrowed from other areas of the catalogue. An empty
// result tells the caller that this function has no message for the code.
TEST(L10nChoice, ServerFailureMessages)
{
    // In registryFailure the flag without a code gives the same message as the code invalid_ico,
    // and an unknown code still gets a generic text. In notionImportFailure an absent code and an
    // unknown one differ: "boom" gets the list error, while no code gives the forbidden message if
    // the flag is set and nothing otherwise. The brand, organisation and general functions return
    // nothing for codes they do not know.
    expectAll({
        {brandFailure(u"size"), key("brandApp.create.tooLarge")},
        {brandFailure(u"brand_taken"), key("brands.taken")},
        {brandFailure(u"other"), std::nullopt},
        {registryFailure(u"too_broad", false), key("companies.registry.error.too_broad")},
        {registryFailure(u"invalid_ico", false), key("companies.registry.invalidIco")},
        {registryFailure(std::nullopt, true), key("companies.registry.invalidIco")},
        {registryFailure(u"duplicate", false), key("companies.duplicate")},
        {registryFailure(u"boom", false), key("companies.registry.error.generic")},
        {notionImportFailure(std::nullopt, true), key("notionImport.errors.forbidden")},
        {notionImportFailure(u"notion_remove", false), key("notionImport.removeFailed")},
        {notionImportFailure(u"boom", false), key("notionImport.errors.list")},
        {notionImportFailure(std::nullopt, false), std::nullopt},
        {orgSettingsFailure(u"last_owner"), key("orgSettings.members.errors.last_owner")},
        {orgSettingsFailure(u"name_mismatch"), key("account.errors.name_mismatch")},
        {orgSettingsFailure(u"boom"), std::nullopt},
        {generalFailure(u"currency_has_expenses"), key("projects.currencyLocked")},
        {generalFailure(u"no_recipients"), key("sendToClient.errors.no_recipients")},
        {generalFailure(u"boom"), std::nullopt},
    });
}
