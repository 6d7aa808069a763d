#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The callers' choice among localisation keys: by a count (Czech needs 1, 2 to 4
// and 5 or more apart), by a weekday and its grammatical gender, by a wire value,
// or by a server failure's message. Values are given as their wire strings or, for
// enumerations of other modules, as the case names. An empty optional means that
// no key of these maps applies and the caller words the text itself.
namespace L10nChoice {

// ---- Counts, durations, dates ----

// Under an hour "min", whole hours "h3", otherwise "hMin"; negative counts as 0.
QString duration(qint64 minutes);
// The age of a moment from 60 minutes on (hours, then days); under an hour none.
std::optional<QString> momentAge(qint64 minutes);
// Weekday 1 (Monday) to 7, with the day's date text: "on Monday" as object (accusative).
QString weekdayAccusative(int weekday, const QString& date);
// The same in the locative ("v pondělí").
QString weekdayLocative(int weekday, const QString& date);
// Ordinal of a monthly repetition on the n-th weekday of the day given.
QString monthlyWeekdayOrdinal(int dayOfMonth, int daysInMonth, int weekday);
// Month 1 to 12 as the finance pages name it.
std::optional<QString> financeMonth(int month);

enum class GrammaticalCase { nominative, accusative };
// "cs", "en", "de", "sk", "pl"; any other code names the code itself.
QString languageName(const QString& code, GrammaticalCase grammaticalCase);

// Connected accounts and profiles of an integration; none under 1.
std::optional<QString> integrationAccounts(qint64 count);
// Where the Notion import puts its spaces.
QString notionImportSpaces(qint64 count);
// In how many spaces a module is on.
QString moduleSpaces(qint64 count);
// The action that starts a conversation with that many people.
QString startConversationWith(qint64 people);
// An inbox sales signal (closePassed, noStep, stalled, quiet, proposalUnopened,
// proposalExpiring, startProject) with its number of days.
std::optional<QString> salesSignal(QStringView kind, qint64 days);
// The verb of an "event_soon" notification, by the minutes to the event's start.
QString eventSoonVerb(qint64 minutesToStart);

// An event's repetition (daily, workweek, weekly, biweekly, monthly, yearly) for an
// event starting on that day: weekday 1 (Monday) to 7, day of month, and the
// short date text ("3. 2.").
std::optional<QString> eventRepetition(QStringView repetition, int weekday, int dayOfMonth, const QString& date);
// Days since the last contact with a company; none when there was none.
QString companyLastContact(std::optional<qint64> days);
// A retainer's term in months; none runs until cancelled.
QString dealTerm(std::optional<qint64> months);
// An organisation's last activity, the relative time given by the caller.
QString organisationActivity(qint64 secondsAgo, const QString& relativeTime);
// The unseen messages below the visible part of a transcript.
QString newMessagesBelow(qint64 count);

// ---- Wire values ----

// A space activity entry of the kind with its title; other kinds show the title alone.
QString spaceActivity(QStringView kind, const QString& title);
// The assistant's activity entry by its state (waiting, failed, timedOut, blocked, cancelled).
std::optional<QString> agentActivityTitle(QStringView state, const QString& title);
// A signed-in session's device (app, iPhone, iPad, mac, windows, android, linux, unknown).
QString sessionDevice(QStringView device);
QString adStatus(QStringView status);
std::optional<QString> adConnectionState(QStringView state);
std::optional<QString> aiAgentMode(QStringView mode);
QString aiAgentModeChanged(QStringView mode);
std::optional<QString> theme(QStringView theme);
std::optional<QString> notificationLevel(QStringView level);
std::optional<QString> notificationChannel(QStringView channel);
QString agentObjectKind(QStringView kind);
QString agentModelHint(QStringView modelId);
// The mascot's greeting for the name typed; the default greeting for an empty or default name.
QString mascotGreeting(const QString& name, const QString& defaultName);
// A conversation's description in the details pane; kind is "group", "direct" or other.
QString chatDescription(QStringView kind, bool inSpace, bool internal);
// The step of a proposal entry in a CRM history (sent, viewed, approved, declined, changesRequested).
std::optional<QString> crmProposalStep(QStringView step);
// AppLanguage: system, cs, en.
std::optional<QString> appLanguage(QStringView language);
// The profile pane's locale: en is English, any other Czech.
QString profileLocale(QStringView locale);

QString brandBookAudience(QStringView preset);
QString brandExportHistoryTitle(QStringView preset);
std::optional<QString> brandBookPageHeading(QStringView kind);
std::optional<QString> brandFindingRule(QStringView kind);
std::optional<QString> brandPassedCheck(QStringView kind);
QString brandFindingSeverity(QStringView severity);
QString brandContextRuleLevel(QStringView level);
QString brandLogoSlot(QStringView slot);
std::optional<QString> brandColorRole(QStringView role);
std::optional<QString> brandConnectInstructions(QStringView tab, const QString& brandName);
QString brandOutputFormat(std::optional<QStringView> format);
QString brandApprovedBy(QStringView decision);
QString brandApprovalChip(bool hasPendingVersion, bool hasApprovedVersion);
std::optional<QString> brandImportRole(QStringView role);
// A logo variant's file: drawn (none), vector or the raster extension in capitals.
QString brandLogoFileKind(const std::optional<QString>& fileName);

// The network of a post published by hand.
QString handPublishNetwork(QStringView channel);
std::optional<QString> publishProblem(QStringView code);

QString registryLegalForm(const QString& code);
// ProposalStatus: sent, changesRequested, approved, declined, withdrawn.
std::optional<QString> proposalStatus(QStringView status);
// Labels of wire values in the automation texts; none shows the value unchanged.
std::optional<QString> automationCompanyStatus(QStringView status);
std::optional<QString> automationDealStage(QStringView stage);
std::optional<QString> automationProjectStatus(QStringView status);
std::optional<QString> automationFilterOperator(QStringView op);
std::optional<QString> automationProposalDecision(std::optional<QStringView> decision);
std::optional<QString> automationTaskAssignee(QStringView assignee);
std::optional<QString> automationTriggerGroup(QStringView group);
// Fixed field ids of a set-field action; custom and loaded fields are the caller's.
std::optional<QString> automationFieldLabel(QStringView fieldId);
QString yesNo(bool value);
// DealBilling: oneOff, monthly.
std::optional<QString> dealBilling(QStringView billing);
// OrgSettingsFieldType case names.
std::optional<QString> customFieldType(QStringView type);
// OnboardingProblem cases worded by the invitation keys.
std::optional<QString> invitationProblem(QStringView problem);

// ---- Notifications ----

QString inboxKind(QStringView kind);
// Who a notification row names: the actor, else a label of the kind.
QString notificationSender(QStringView kind, const QString& actorName, bool carriesQuestion);
std::optional<QString> notificationVerb(QStringView kind, bool carriesQuestion, const QString& title);
QString notificationQuoteLabel(QStringView kind);

// ---- Server failures, by the failure's message ----

std::optional<QString> brandFailure(QStringView message);
// invalidError: the failure is OrbrinError's `invalid`.
QString registryFailure(std::optional<QStringView> message, bool invalidError);
// forbiddenError: the failure is OrbrinError's `forbidden`; none: general wording.
std::optional<QString> notionImportFailure(std::optional<QStringView> message, bool forbiddenError);
std::optional<QString> orgSettingsFailure(QStringView message);
// Messages that the general failure wording words with a key of its own.
std::optional<QString> generalFailure(QStringView message);

} // namespace L10nChoice
