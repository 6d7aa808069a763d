/*
 * Turns raw values such as minute counts, status strings, wire keys and failure codes into
 * localised text by choosing which L10n text function to call. Functions for fixed keys keep a
 * static key-to-function table and search it through pick or pickOr, while those that depend on
 * numbers, flags or text arguments mostly branch by hand. A std::optional result uses nullopt to
 * say that there is no text for the input, whereas a plain QString result ends in a fallback text.
 * The tables are constant and the calls share no changing state, so they can be made in whatever
 * order suits the caller.
 */
#include "OrbrinCore/Localisation/L10nChoice.h"

#include "OrbrinCore/Localisation/L10n/Account.h"
#include "OrbrinCore/Localisation/L10n/AccountSettings.h"
#include "OrbrinCore/Localisation/L10n/Ads.h"
#include "OrbrinCore/Localisation/L10n/AiAgents.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Automations.h"
#include "OrbrinCore/Localisation/L10n/BrandAi.h"
#include "OrbrinCore/Localisation/L10n/BrandApp.h"
#include "OrbrinCore/Localisation/L10n/BrandSections.h"
#include "OrbrinCore/Localisation/L10n/Brands.h"
#include "OrbrinCore/Localisation/L10n/Calendar.h"
#include "OrbrinCore/Localisation/L10n/Campaigns.h"
#include "OrbrinCore/Localisation/L10n/Chat.h"
#include "OrbrinCore/Localisation/L10n/Companies.h"
#include "OrbrinCore/Localisation/L10n/Dashboard.h"
#include "OrbrinCore/Localisation/L10n/DataExport.h"
#include "OrbrinCore/Localisation/L10n/Database.h"
#include "OrbrinCore/Localisation/L10n/Deals.h"
#include "OrbrinCore/Localisation/L10n/Event.h"
#include "OrbrinCore/Localisation/L10n/Fields.h"
#include "OrbrinCore/Localisation/L10n/Inbox.h"
#include "OrbrinCore/Localisation/L10n/Integrations.h"
#include "OrbrinCore/Localisation/L10n/Invite.h"
#include "OrbrinCore/Localisation/L10n/Members.h"
#include "OrbrinCore/Localisation/L10n/Milestones.h"
#include "OrbrinCore/Localisation/L10n/Notices.h"
#include "OrbrinCore/Localisation/L10n/NotionImport.h"
#include "OrbrinCore/Localisation/L10n/Notify.h"
#include "OrbrinCore/Localisation/L10n/OrgSettings.h"
#include "OrbrinCore/Localisation/L10n/Personal.h"
#include "OrbrinCore/Localisation/L10n/Personalization.h"
#include "OrbrinCore/Localisation/L10n/Projects.h"
#include "OrbrinCore/Localisation/L10n/SalesSignals.h"
#include "OrbrinCore/Localisation/L10n/SendToClient.h"
#include "OrbrinCore/Localisation/L10n/Task.h"

#include <algorithm>
#include <iterator>

namespace L10nChoice {

namespace {

using Text = QString (*)();

// One table row: a wire key and the function that produces its text. Storing the function rather
// than a finished QString lets the static tables be built once while the text is still produced
// afresh on each call. A text function that takes arguments does not fit Text, which is why such
// cases are handled outside these tables.
struct ValueText {
    const char* value;
    Text text;
};

// Scans the rows in order and returns the text of the first exact match, or nullopt when no row
// matches. The comparison is case-sensitive and covers the whole value, so a prefix or a different
// letter case is a miss. N is deduced from the array, so adding a row to a table needs no separate
// count.
template <size_t N>
std::optional<QString> pick(QStringView value, const ValueText (&table)[N])
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [value](const ValueText& row) { return value == QLatin1String(row.value); });
    if (found == std::end(table))
        return std::nullopt;
    // The text function runs here, after the match, so the other rows cost no more than a string
    // comparison.
    return found->text();
}

// The variant of pick for callers that must show something. The fallback is passed as a function
// and is called only on a miss, so a hit does not produce a second, unused text. Unknown and empty
// values both end up at the fallback, because none of the tables here has an empty key.
template <size_t N>
QString pickOr(QStringView value, const ValueText (&table)[N], Text fallback)
{
    if (auto text = pick(value, table))
        return *text;
    return fallback();
}

} // namespace

// ---- Counts, durations, dates ----

QString duration(qint64 minutes)
{
    // Negative durations count as zero, so -5 is shown as 0 minutes and the remainder below cannot
    // turn negative.
    minutes = std::max<qint64>(minutes, 0);
    if (minutes < 60)
        return L10n::App::Mac::min(minutes);
    // Whole hours drop the minutes part: 120 gives h3(2), while 135 goes on to hMin(2, 15).
    if (minutes % 60 == 0)
        return L10n::App::Mac::h3(minutes / 60);
    return L10n::App::Mac::hMin(minutes / 60, minutes % 60);
}

// Gives an age in whole hours or days, and nullopt below one hour, which includes negative ages.
// The caller has to have its own wording for those recent moments.
std::optional<QString> momentAge(qint64 minutes)
{
    if (minutes < 60)
        return std::nullopt;
    // 1440 minutes are one day, and both divisions round down: 1439 gives 23 hours, 1440 gives 1
    // day and 2879 is still 1 day.
    if (minutes < 1440)
        return L10n::App::Mac::h3(minutes / 60);
    return L10n::App::Mac::d2(minutes / 1440);
}

// Weekdays run from 1 for Monday to 7 for Sunday, the numbering QDate::dayOfWeek uses. Sunday is
// the default branch, so 0 and other out-of-range numbers also read as Sunday.
QString weekdayAccusative(int weekday, const QString& date)
{
    switch (weekday) {
    case 1: return L10n::App::Mac::pondeli(date);
    case 2: return L10n::App::Mac::utery(date);
    case 3: return L10n::App::Mac::stredu(date);
    case 4: return L10n::App::Mac::ctvrtek(date);
    case 5: return L10n::App::Mac::patek(date);
    case 6: return L10n::App::Mac::sobotu(date);
    default: return L10n::App::Mac::nedeli2(date);
    }
}

// Uses the same numbering and Sunday default as weekdayAccusative. The preposition belongs to each
// text because Czech switches between "v" and "ve" depending on the word that follows, so it
// cannot be joined on from a shared prefix.
QString weekdayLocative(int weekday, const QString& date)
{
    switch (weekday) {
    case 1: return L10n::App::Mac::vPondeli(date);
    case 2: return L10n::App::Mac::vUtery(date);
    case 3: return L10n::App::Mac::veStredu(date);
    case 4: return L10n::App::Mac::veCtvrtek(date);
    case 5: return L10n::App::Mac::vPatek(date);
    case 6: return L10n::App::Mac::vSobotu(date);
    default: return L10n::App::Mac::vNedeli(date);
    }
}

// Names which occurrence of its weekday a date is within the month, in the Czech form that agrees
// with that weekday. Expects dayOfMonth from 1 to daysInMonth and weekday from 1 for Monday to 7
// for Sunday.
QString monthlyWeekdayOrdinal(int dayOfMonth, int daysInMonth, int weekday)
{
    // If the same weekday a week later falls outside the month, this one is the last. In a 30-day
    // month day 24 is last, as 31 is past the end, while day 23 is the fourth. This test has to
    // come first: it catches every fifth occurrence, so the week number below stays within 1 to 4,
    // and a fourth that is also the last reads as last.
    if (dayOfMonth + 7 > daysInMonth)
        return L10n::Task::Recurrence::Nth::last();
    // Adding 6 before dividing rounds up to the occurrence number: days 1 to 7 give 1, days 8 to
    // 14 give 2, and day 22 gives 4.
    const int week = (dayOfMonth + 6) / 7;
    if (week == 1)
        return L10n::App::Mac::prvni();
    // First and third are returned without looking at the weekday because these Czech ordinals
    // have the same form in all genders.
    if (week == 3)
        return L10n::App::Mac::treti();
    // Czech ordinals of 2 and 4 follow the weekday's gender.
    const bool second = week == 2;
    // Monday and Tuesday are neuter in Czech.
    if (weekday == 1 || weekday == 2)
        return second ? L10n::App::Mac::druhe() : L10n::App::Mac::ctvrte();
    // Thursday and Friday are masculine.
    if (weekday == 4 || weekday == 5)
        return second ? L10n::App::Mac::druhy() : L10n::App::Mac::ctvrty();
    // Wednesday, Saturday and Sunday are feminine and share this form; a weekday outside 1 to 7
    // also lands here.
    return second ? L10n::App::Mac::druhou() : L10n::App::Mac::ctvrtou();
}

// Month name in the inflected form used by the finance texts, or nullopt when the number is not a
// calendar month.
std::optional<QString> financeMonth(int month)
{
    // The order is significant: the entry at index 0 is January and the one at index 11 is
    // December, since the lookup below uses nothing but the position.
    static const Text months[] = {
        L10n::App::Mac::lednu,  L10n::App::Mac::unoru,     L10n::App::Mac::breznu,    L10n::App::Mac::dubnu,
        L10n::App::Mac::kvetnu, L10n::App::Mac::cervnu,    L10n::App::Mac::cervenci,  L10n::App::Mac::srpnu,
        L10n::App::Mac::zari,   L10n::App::Mac::rijnu,     L10n::App::Mac::listopadu, L10n::App::Mac::prosinci,
    };
    // This check must stay ahead of the array access, which would otherwise read outside the table
    // for 0 or 13.
    if (month < 1 || month > 12)
        return std::nullopt;
    return months[month - 1]();
}

// Names a language in the requested grammatical case. Anything other than nominative yields the
// accusative, so a further case added to the enum would silently get the accusative until it is
// handled here.
QString languageName(const QString& code, GrammaticalCase grammaticalCase)
{
    // Holds both case forms side by side, because Czech changes the ending and one form cannot be
    // derived reliably from the other.
    struct Names {
        const char* code;
        Text nominative;
        Text accusative;
    };
    static const Names names[] = {
        {"cs", L10n::App::Mac::cestina, L10n::App::Mac::cestinu},
        {"en", L10n::App::Mac::anglictina, L10n::App::Mac::anglictinu},
        {"de", L10n::App::Mac::nemcina, L10n::App::Mac::nemcinu},
        {"sk", L10n::App::Mac::slovenstina, L10n::App::Mac::slovenstinu},
        {"pl", L10n::App::Mac::polstina, L10n::App::Mac::polstinu},
    };
    // Codes are compared whole, so "cs" matches but "cs-CZ" does not.
    for (const Names& row : names) {
        if (code == QLatin1String(row.code))
            return grammaticalCase == GrammaticalCase::nominative ? row.nominative() : row.accusative();
    }
    // An unlisted code is put into a generic text, which is the same for both grammatical cases.
    return L10n::App::Mac::jazyk(code);
}

// Follows the three Czech number forms: one, two to four, and five or more. Zero and negative
// counts give nullopt, which lets the caller leave the phrase out or supply its own.
std::optional<QString> integrationAccounts(qint64 count)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return L10n::App::Mac::ucetNeboProfil(count);
    if (count <= 4)
        return L10n::App::Mac::uctyAProfily(count);
    return L10n::App::Mac::uctuAProfilu(count);
}

// One space has a text without a number. Five or more use one plural form and the rest another, so
// 3 takes the last return, and so would 0, because it is neither 1 nor at least 5.
QString notionImportSpaces(qint64 count)
{
    if (count == 1)
        return L10n::App::Mac::vseJeVProstoruKam();
    if (count >= 5)
        return L10n::App::Mac::vseJeVNovychProstorech(count);
    return L10n::App::Mac::vseJeVeNovychProstorech(count);
}

// Two forms are enough here, unlike in integrationAccounts: after this preposition Czech uses the
// same plural ending for 2 and for 5. Zero also takes the plural.
QString moduleSpaces(qint64 count)
{
    return count == 1 ? L10n::App::Mac::vProstoru2(count) : L10n::App::Mac::vProstorech(count);
}

// As in moduleSpaces, the case that follows the preposition has a single plural ending, so only 1
// needs a text of its own.
QString startConversationWith(qint64 people)
{
    return people == 1 ? L10n::App::Mac::zalozitSClovekem(people) : L10n::App::Mac::zalozitSLidmi(people);
}

// Explains why a deal needs attention. The meaning of days depends on kind: for proposalExpiring
// it counts the days left, for the other kinds that use it the days gone by, and noStep ignores
// it. An unknown kind gives nullopt.
std::optional<QString> salesSignal(QStringView kind, qint64 days)
{
    using namespace L10n::App;
    // One day has its own text because the singular is worded differently; other values, 0
    // included, go into the counted form.
    if (kind == u"closePassed")
        return days == 1 ? Mac::terminUzavreniProselPred1() : Mac::terminUzavreniProselPredDny(days);
    if (kind == u"noStep")
        return L10n::SalesSignals::Kind::no_step();
    // This kind and the next use a single text for whatever number of days they get, so that text
    // has to read correctly with 1 as well as with 10.
    if (kind == u"stalled")
        return Mac::veStejneFaziDni(days);
    if (kind == u"quiet")
        return Mac::dniBezZaznamu(days);
    if (kind == u"proposalUnopened")
        return days == 1 ? Mac::nabidkaOdeslanaPred1Dnem() : Mac::nabidkaOdeslanaPredDnyNeotevrena(days);
    // Counts forward to the expiry: 0 or less reads as today, 1 as tomorrow, 2 to 4 use the Czech
    // form for small counts, and 5 or more the other plural. Overdue proposals therefore also read
    // as expiring today.
    if (kind == u"proposalExpiring") {
        if (days <= 0)
            return Mac::nabidkaVyprsiDnesBezOdpovedi();
        if (days == 1)
            return Mac::nabidkaVyprsiZitraBezOdpovedi();
        return days <= 4 ? Mac::nabidkaVyprsiZaDnyBez(days) : Mac::nabidkaVyprsiZaDniBez(days);
    }
    // Counts back from the win: 0 is today, 1 is yesterday, and 2 or more use the counted form. No
    // split between 2 to 4 and 5 or more is needed, since the Czech phrase for "days ago" has the
    // same ending for both.
    if (kind == u"startProject") {
        if (days == 0)
            return Mac::vyhranoDnesProjektZatimNeni();
        return days == 1 ? Mac::vyhranoVceraProjektZatimNeni() : Mac::vyhranoPredDnyProjektZatim(days);
    }
    return std::nullopt;
}

// The sign carries the meaning: negative minutes mean the event has already begun, 0 that it is
// starting now, and positive minutes are counted down in the text.
QString eventSoonVerb(qint64 minutesToStart)
{
    if (minutesToStart < 0)
        return L10n::Notices::AppVerb::eventStarted();
    if (minutesToStart == 0)
        return L10n::App::Mac::praveZacina();
    return L10n::App::Mac::zacinaZaMin(minutesToStart);
}

// Describes a repetition rule. Each kind reads only the argument it needs: weekly and biweekly use
// weekday, monthly uses dayOfMonth, yearly uses date, and daily and workweek use none. An unknown
// rule, or an event that does not repeat, gives nullopt.
std::optional<QString> eventRepetition(QStringView repetition, int weekday, int dayOfMonth, const QString& date)
{
    using namespace L10n::App;
    static const Text weekdays[] = {
        L10n::Task::Recurrence::WeekdayOn::_1, L10n::Task::Recurrence::WeekdayOn::_2,
        L10n::Task::Recurrence::WeekdayOn::_3, L10n::Task::Recurrence::WeekdayOn::_4,
        L10n::Task::Recurrence::WeekdayOn::_5, L10n::Task::Recurrence::WeekdayOn::_6,
        L10n::Task::Recurrence::WeekdayOn::_7,
    };
    // Clamping keeps the index inside the seven entries, so weekday 0 is treated as 1 and weekday
    // 9 as 7. This differs from weekdayAccusative, where 0 reads as Sunday. Being a lambda, it
    // runs only for the two rules that mention a weekday.
    const auto weekdayText = [&] { return weekdays[std::clamp(weekday, 1, 7) - 1](); };
    if (repetition == u"daily")
        return Mac::kazdyDen();
    if (repetition == u"workweek")
        return L10n::Task::Recurrence::workweek();
    if (repetition == u"weekly")
        return Mac::kazdyTyden(weekdayText());
    if (repetition == u"biweekly")
        return Mac::kazde2Tydny(weekdayText());
    if (repetition == u"monthly")
        return Mac::kazdyMesic2(dayOfMonth);
    if (repetition == u"yearly")
        return Mac::kazdyRok(date);
    return std::nullopt;
}

// A missing value means there has been no contact at all, which is not the same as 0 days. Values
// below 1, including negative ones from a contact dated ahead, read as today.
QString companyLastContact(std::optional<qint64> days)
{
    if (!days)
        return L10n::Companies::never();
    if (*days < 1)
        return L10n::Companies::today();
    return L10n::Companies::daysAgo(*days);
}

// The test is for the presence of a value, not for a non-zero one: an empty optional means the
// deal runs until cancelled, while 0 would still be shown as a number of months.
QString dealTerm(std::optional<qint64> months)
{
    return months ? L10n::Deals::Field::months(*months) : L10n::Deals::Field::untilCancelled();
}

// Under 60 seconds the ready-made relativeTime is ignored and the organisation counts as active
// now. At exactly 60 the caller's text takes over, so it must be filled in from there on. Negative
// ages also count as now.
QString organisationActivity(qint64 secondsAgo, const QString& relativeTime)
{
    return secondsAgo < 60 ? L10n::App::Mac::aktivniTed() : L10n::Personal::Orgs::active(relativeTime);
}

// With nothing new to count, the label falls back to a plain pointer to the latest messages
// instead of showing a zero.
QString newMessagesBelow(qint64 count)
{
    return count >= 1 ? L10n::App::Mac::ChatPage::newMessages(count) : L10n::Chat::latestMessages();
}

// ---- Wire values ----

QString spaceActivity(QStringView kind, const QString& title)
{
    using Titled = QString (*)(const QString&);
    // A local counterpart of ValueText for texts that take the item's title, which Text cannot
    // hold and pick therefore cannot search.
    struct Row {
        const char* kind;
        Titled text;
    };
    static const Row rows[] = {
        {"task.created", L10n::App::Mac::vytvorilAUkol},
        {"task.completed", L10n::App::Mac::dokoncilAUkol},
        {"comment.added", L10n::App::Mac::okomentovalA},
        {"approval.answered", L10n::App::Mac::odpovedelANaSchvaleni},
        {"item.created", L10n::App::Mac::vytvorilA2},
        {"file.version", L10n::App::Mac::nahralANovouVerzi},
    };
    for (const Row& row : rows) {
        if (kind == QLatin1String(row.kind))
            return row.text(title);
    }
    // An unknown kind still shows its bare title, so a new server event remains readable before it
    // has a row here.
    return title;
}

// Wraps the title for states that need attention or ended early. Other states give nullopt,
// leaving the caller to decide how to show the title.
std::optional<QString> agentActivityTitle(QStringView state, const QString& title)
{
    if (state == u"waiting")
        return L10n::App::Mac::cekaNaSchvaleni(title);
    if (state == u"failed")
        return L10n::App::Mac::nepovedloSe(title);
    if (state == u"timedOut")
        return L10n::App::Mac::bezOdpovediNespusteno(title);
    if (state == u"blocked")
        return L10n::App::Mac::nespusteno(title);
    if (state == u"cancelled")
        return L10n::App::Mac::preruseno(title);
    return std::nullopt;
}

// Keys are matched with their exact letter case: "iPhone" is found, while "iphone" gets the text
// for an unknown device.
QString sessionDevice(QStringView device)
{
    static const ValueText table[] = {
        {"app", L10n::App::Mac::aplikaceOrbrin}, {"iPhone", L10n::App::Mac::iphone},
        {"iPad", L10n::App::Mac::ipad},          {"mac", L10n::App::Mac::mac},
        {"windows", L10n::App::Mac::windows},    {"android", L10n::App::Mac::android},
        {"linux", L10n::App::Mac::linux},
    };
    return pickOr(device, table, L10n::AccountSettings::Security::unknownAgent);
}

// These keys arrive in capitals, so "active" in lower case would be reported as other.
QString adStatus(QStringView status)
{
    static const ValueText table[] = {{"ACTIVE", L10n::Ads::AdStatus::active}, {"PAUSED", L10n::Ads::AdStatus::paused}};
    return pickOr(status, table, L10n::Ads::AdStatus::other);
}

// Covers just the states that deserve a notice; a connection in some other state has no text.
std::optional<QString> adConnectionState(QStringView state)
{
    static const ValueText table[] = {
        {"expiring", L10n::Ads::Settings::expiring},
        {"expired", L10n::Ads::Settings::State::expired},
        {"failing", L10n::Ads::Settings::State::failing},
    };
    return pick(state, table);
}

std::optional<QString> aiAgentMode(QStringView mode)
{
    static const ValueText table[] = {
        {"off", L10n::AiAgents::modeOff}, {"read", L10n::AiAgents::modeRead},
        {"drafts", L10n::AiAgents::modeDrafts}, {"full", L10n::AiAgents::modeFull},
    };
    return pick(mode, table);
}

// Confirms a mode change. "read" has no row and gets turnedOn through the fallback, as does an
// unknown mode, so a new mode needs a row here as well as in aiAgentMode, which returns nullopt
// for unknown values.
QString aiAgentModeChanged(QStringView mode)
{
    static const ValueText table[] = {
        {"off", L10n::AiAgents::turnedOff}, {"drafts", L10n::AiAgents::turnedDrafts}, {"full", L10n::AiAgents::turnedFull},
    };
    return pickOr(mode, table, L10n::AiAgents::turnedOn);
}

std::optional<QString> theme(QStringView value)
{
    static const ValueText table[] = {
        {"system", L10n::AccountSettings::Appearance::Themes::system},
        {"light", L10n::AccountSettings::Appearance::Themes::light},
        {"dark", L10n::AccountSettings::Appearance::Themes::dark},
    };
    return pick(value, table);
}

std::optional<QString> notificationLevel(QStringView level)
{
    static const ValueText table[] = {
        {"all", L10n::AccountSettings::Notifications::Levels::all},
        {"mentions", L10n::AccountSettings::Notifications::Levels::mentions},
        {"none", L10n::AccountSettings::Notifications::Levels::none},
    };
    return pick(level, table);
}

// The email row shares its text with the profile page, so rewording it there also changes this
// channel name.
std::optional<QString> notificationChannel(QStringView channel)
{
    static const ValueText table[] = {
        {"in_app", L10n::AccountSettings::Notifications::Channel::in_app},
        {"email", L10n::AccountSettings::Profile::email},
        {"push", L10n::AccountSettings::Notifications::Channel::push},
    };
    return pick(channel, table);
}

// A kind without a row is called a page, so a new object kind is mislabelled as one until it is
// added.
QString agentObjectKind(QStringView kind)
{
    using namespace L10n::App::Mac::AgentChat;
    static const ValueText table[] = {
        {"task", Kinds::task},     {"doc", Kinds::doc},         {"space", Kinds::space},         {"deal", Kinds::deal},
        {"company", Kinds::company}, {"person", Kinds::person}, {"proposal", Kinds::proposal}, {"brand", Kinds::brand},
        {"file", Kinds::file},     {"selection", Kinds::selection}, {"skill", Kinds::skill},
    };
    return pickOr(kind, table, Kinds::page);
}

// The whole id must match: "opus" finds its hint, but a longer id that merely contains it gets the
// fallback, the Sonnet hint, like every other unlisted model.
QString agentModelHint(QStringView modelId)
{
    static const ValueText table[] = {
        {"opus", L10n::App::Mac::AgentChat::modelOpusHint}, {"haiku", L10n::App::Mac::AgentChat::modelHaikuHint},
    };
    return pickOr(modelId, table, L10n::App::Mac::AgentChat::modelSonnetHint);
}

// A name that is empty or still the default counts as not personalised, so the greeting leaves it
// out. The comparison with defaultName is exact.
QString mascotGreeting(const QString& name, const QString& defaultName)
{
    if (name.isEmpty() || name == defaultName)
        return L10n::App::Mac::Assistant::Personalize::greetingDefault();
    return L10n::App::Mac::Assistant::Personalize::greeting(name);
}

// The kind decides first, so for group and direct chats the two flags have no effect. Of the
// remaining chats, those outside a space belong to the team, and internal matters only for those
// inside one.
QString chatDescription(QStringView kind, bool inSpace, bool internal)
{
    if (kind == u"group")
        return L10n::Chat::aboutGroup();
    if (kind == u"direct")
        return L10n::Chat::aboutDirect();
    if (!inSpace)
        return L10n::Chat::aboutTeam();
    return internal ? L10n::Chat::aboutInternal() : L10n::Chat::aboutShared();
}

// The steps here are spelled in camel case, as in changesRequested, whereas
// automationProposalDecision expects changes_requested. The tables therefore cannot be swapped or
// merged without converting the keys.
std::optional<QString> crmProposalStep(QStringView step)
{
    using namespace L10n::Companies::Record::Event;
    static const ValueText table[] = {
        {"sent", proposalSent},
        {"viewed", proposalViewed},
        {"approved", Answer::approved},
        {"declined", Answer::declined},
        {"changesRequested", Answer::changes_requested},
    };
    return pick(step, table);
}

// The system row reuses the theme text, so both settings show the same wording for following the
// system.
std::optional<QString> appLanguage(QStringView language)
{
    static const ValueText table[] = {
        {"system", L10n::AccountSettings::Appearance::Themes::system},
        {"cs", L10n::Personalization::Languages::cs},
        {"en", L10n::Personalization::Languages::en},
    };
    return pick(language, table);
}

// Everything except exactly "en" reads as Czech, including an empty locale and a longer form such
// as "en-US".
QString profileLocale(QStringView locale)
{
    return locale == u"en" ? L10n::Personalization::Languages::en() : L10n::Personalization::Languages::cs();
}

// "agency" has no row because the fallback supplies it, so an unknown preset is described as meant
// for an agency too.
QString brandBookAudience(QStringView preset)
{
    using namespace L10n::BrandAi::Export;
    static const ValueText table[] = {
        {"complete", Audience::complete}, {"printer", Audience::printer},
        {"onepager", Audience::onepager}, {"custom", Audience::custom},
    };
    return pickOr(preset, table, Audience::agency);
}

// Unlike in brandBookAudience, "agency" has its own row here, because the fallback is custom and
// unknown presets are listed under that title.
QString brandExportHistoryTitle(QStringView preset)
{
    static const ValueText table[] = {
        {"complete", L10n::BrandApp::ExportPresets::complete},
        {"agency", L10n::BrandAi::Export::HistoryPreset::agency},
        {"printer", L10n::BrandApp::ExportPresets::printer},
        {"onepager", L10n::BrandApp::ExportPresets::onepager},
        {"kit", L10n::BrandApp::exportKit},
        {"palette", L10n::BrandAi::Export::HistoryPreset::palette},
        {"ai", L10n::BrandApp::exportAi},
    };
    return pickOr(preset, table, L10n::BrandAi::Export::HistoryPreset::custom);
}

std::optional<QString> brandBookPageHeading(QStringView kind)
{
    using namespace L10n::BrandAi;
    static const ValueText table[] = {
        {"contents", Book::contents},     {"mission", Book::Section::intro}, {"values", Book::values},
        {"logo", Book::logoVariants},     {"logoRules", Book::logoRules},    {"colors", Sharing::colors},
        {"colorRules", Book::colorRules}, {"voice", Book::Page::voice},      {"voicePairs", Book::voicePairs},
        {"notes", Book::Page::notes},     {"downloads", Book::downloads},
    };
    return pick(kind, table);
}

// foreignFont borrows the text of the passed font check, so the same wording serves a failed and a
// passed result and must stay neutral enough for both.
std::optional<QString> brandFindingRule(QStringView kind)
{
    using namespace L10n::BrandAi;
    static const ValueText table[] = {
        {"lowContrast", Findings::LowContrast::rule}, {"lowResolution", Findings::LowResolution::rule},
        {"fileSize", Findings::FileSize::rule},       {"fileType", Findings::FileType::rule},
        {"noBleed", Findings::NoBleed::rule},         {"foreignFont", Compliance::Passed::fonts},
    };
    return pick(kind, table);
}

// Has three outcomes: palette, fonts and texts return their own text, four named checks return
// nullopt, and everything else is treated as the file size check.
std::optional<QString> brandPassedCheck(QStringView kind)
{
    using namespace L10n::BrandAi::Compliance;
    static const ValueText table[] = {{"palette", Passed::palette}, {"fonts", Passed::fonts}, {"texts", Passed::texts}};
    if (auto text = pick(kind, table))
        return text;
    // These kinds must be sorted out before the fallback below, or "bleed" would be reported as a
    // passed file size check. The nullopt tells the caller that this function has no text for
    // them.
    for (const char* own : {"contrast", "resolution", "format", "bleed"}) {
        if (kind == QLatin1String(own))
            return std::nullopt;
    }
    return Passed::fileSize();
}

// Unrecognised severities are shown as warnings, so a new, more serious level would appear too
// mild until it is handled here.
QString brandFindingSeverity(QStringView severity)
{
    return severity == u"error" ? L10n::BrandAi::Compliance::Severity::error()
                                : L10n::BrandAi::Compliance::Severity::warning();
}

// Anything that is not exactly "required" is presented as a recommendation.
QString brandContextRuleLevel(QStringView level)
{
    return level == u"required" ? L10n::BrandAi::Context::Level::required()
                                : L10n::BrandAi::Context::Level::recommended();
}

QString brandLogoSlot(QStringView slot)
{
    using namespace L10n::BrandAi::Book;
    static const ValueText table[] = {{"primary", LogoSlot::primary}, {"light", LogoSlot::light}, {"dark", LogoSlot::dark}};
    return pickOr(slot, table, L10n::BrandApp::Create::GuideRoles::icon);
}

// The primary row shares its text with brandLogoSlot, so a change of wording affects both the
// colours and the logos.
std::optional<QString> brandColorRole(QStringView role)
{
    static const ValueText table[] = {
        {"primary", L10n::BrandAi::Book::LogoSlot::primary},
        {"secondary", L10n::BrandAi::Sharing::ColorRole::secondary},
        {"accent", L10n::BrandApp::Create::Ink::accent},
        {"background", L10n::BrandAi::Sharing::ColorRole::background},
        {"text", L10n::BrandSections::Identity::Colors::Role::text},
        {"other", L10n::BrandAi::Sharing::ColorRole::other},
    };
    return pick(role, table);
}

// Two different absences are kept apart: the automation tab returns nullopt and so has no
// instructions, while an unknown tab gets the notice from apiSoon. Removing the automation test
// would send that tab to the notice. Only the claude text uses brandName.
std::optional<QString> brandConnectInstructions(QStringView tab, const QString& brandName)
{
    if (tab == u"claude")
        return L10n::BrandAi::Connect::How::claude(brandName);
    if (tab == u"chatgpt")
        return L10n::BrandAi::Connect::How::chatgpt();
    if (tab == u"automation")
        return std::nullopt;
    return L10n::BrandAi::Connect::apiSoon();
}

// A missing format and an unknown one lead to the same custom text. The null check must come
// before the lookup because the optional is dereferenced there.
QString brandOutputFormat(std::optional<QStringView> format)
{
    using namespace L10n::BrandApp;
    static const ValueText table[] = {
        {"ig_post", Create::ChipNames::ig_post},
        {"story", Create::ChipNames::story},
        {"linkedin", Formats::linkedin},
        {"a3", Formats::a3},
        {"business_card", Formats::business_card},
        {"rollup", Formats::rollup},
        {"facebook", Create::FormatNames::facebook},
        {"a4", Create::FormatNames::a4},
        {"billboard", Create::FormatNames::billboard},
        {"web_banner", Create::FormatNames::web_banner},
        {"leaderboard", Create::FormatNames::leaderboard},
        {"email", Create::Channels::email},
        {"slides_16_9", Create::FormatNames::slides_16_9},
        {"doc_a4", Create::FormatNames::doc_a4},
    };
    if (!format)
        return Create::FormatNames::custom();
    return pickOr(*format, table, Create::FormatNames::custom);
}

QString brandApprovedBy(QStringView decision)
{
    return decision == u"client" ? L10n::BrandApp::ApprovedBy::client() : L10n::BrandApp::ApprovedBy::team();
}

// A version awaiting approval takes precedence over an earlier approved one, so with both flags
// set the chip reads pending. Draft is what remains when neither is set.
QString brandApprovalChip(bool hasPendingVersion, bool hasApprovedVersion)
{
    if (hasPendingVersion)
        return L10n::BrandApp::Approval::pending();
    return hasApprovedVersion ? L10n::BrandApp::Approval::approved() : L10n::BrandApp::Approval::draft();
}

std::optional<QString> brandImportRole(QStringView role)
{
    using namespace L10n::BrandApp::Create;
    static const ValueText table[] = {
        {"logo", ImportRoles::logo}, {"photo", ImportRoles::photo}, {"label", ImportRoles::label},
        {"headline", ImportRoles::headline}, {"text", ImportRoles::text}, {"panel", ImportRoles::panel},
        {"skip", ImportRoles::skip},
    };
    return pick(role, table);
}

// Labels a logo by its origin and file type. No file name at all means a drawn logo, whereas an
// empty name counts as a file with no extension and is labelled as a raster file of type BIN.
QString brandLogoFileKind(const std::optional<QString>& fileName)
{
    using namespace L10n::BrandSections::Identity::Logo;
    if (!fileName)
        return fileDrawn();
    // Searching from the end picks the final extension, so "logo.tar.gz" yields "gz".
    const qsizetype dot = fileName->lastIndexOf(QLatin1Char('.'));
    // The part after the dot: "logo.svg" has size 8 and its dot at 4, giving 3. Without a dot the
    // length is 0, and "logo." also gives 0.
    const qsizetype length = dot < 0 ? 0 : fileName->size() - dot - 1;
    // An extension of 1 to 8 characters is accepted, otherwise "bin" stands in. The lower limit
    // also guarantees that a dot was found before sliced is called, and the upper one keeps a long
    // tail after a dot out of the label.
    const QString extension = length >= 1 && length <= 8 ? fileName->sliced(dot + 1) : QStringLiteral("bin");
    const QString lower = extension.toLower();
    // Compared in lower case, so "Logo.SVG" counts as vector. Whatever is not in this list becomes
    // raster and shows its extension in capitals, as PNG for "photo.png".
    for (const char* vector : {"svg", "pdf", "eps", "ai"}) {
        if (lower == QLatin1String(vector))
            return fileVector();
    }
    return fileRaster(extension.toUpper());
}

QString handPublishNetwork(QStringView channel)
{
    // Networks are named by their own brand names.
    static const std::pair<const char*, const char*> names[] = {
        {"instagram", "Instagram"}, {"facebook", "Facebook"}, {"linkedin", "LinkedIn"}, {"tiktok", "TikTok"},
        {"x", "X"}, {"youtube", "YouTube"}, {"pinterest", "Pinterest"}, {"threads", "Threads"},
    };
    // These names are returned as they stand, without translation. Channels that are not networks
    // fall through to the localised table, and unknown ones to the text for other.
    for (const auto& [value, name] : names) {
        if (channel == QLatin1String(value))
            return QString::fromLatin1(name);
    }
    using namespace L10n::Campaigns::ByHand;
    static const ValueText table[] = {{"email", Networks::email}, {"blog", Networks::blog}, {"ads", Networks::ads}};
    return pickOr(channel, table, Networks::other);
}

// Returns nullopt for codes it does not know, so the caller needs a general message for a problem
// that is newly reported by the server.
std::optional<QString> publishProblem(QStringView code)
{
    using namespace L10n::Campaigns::Publish;
    static const ValueText table[] = {
        {"instagram_needs_image", Problem::instagram_needs_image},
        {"instagram_jpeg_only", Problem::instagram_jpeg_only},
        {"too_many_images", Problem::too_many_images},
        {"text_too_long", Problem::text_too_long},
        {"empty", Problem::empty},
        {"image_type", Problem::image_type},
        {"profile_gone", Problem::profile_gone},
        {"not_ready", notReady},
        {"register_failed", L10n::App::Mac::obrazekSeNepodariloUlozitDo},
    };
    return pick(code, table);
}

// The codes are compared as text, not as numbers. An unlisted form still shows its code through
// legalFormCode, which needs the code as an argument and so cannot serve as the fallback of
// pickOr.
QString registryLegalForm(const QString& code)
{
    using namespace L10n::Companies::Registry::LegalForms;
    static const ValueText table[] = {
        {"101", _101}, {"111", _111}, {"112", _112}, {"113", _113}, {"121", _121}, {"141", _141},
        {"205", _205}, {"325", _325}, {"331", _331}, {"706", _706}, {"801", _801},
    };
    if (auto text = pick(code, table))
        return *text;
    return L10n::Companies::Registry::legalFormCode(code);
}

std::optional<QString> proposalStatus(QStringView status)
{
    static const ValueText table[] = {
        {"sent", L10n::Companies::Proposals::Status::sent},
        {"changesRequested", L10n::Companies::Proposals::Status::changes_requested},
        {"approved", L10n::Deals::Record::ProposalStatus::approved},
        {"declined", L10n::Deals::Record::ProposalStatus::declined},
        {"withdrawn", L10n::Deals::Record::ProposalStatus::withdrawn},
    };
    return pick(status, table);
}

// The client row takes its text from the Projects section, so rewording it there changes this
// status too.
std::optional<QString> automationCompanyStatus(QStringView status)
{
    static const ValueText table[] = {
        {"prospect", L10n::Companies::StatusOne::prospect},
        {"client", L10n::Projects::client},
        {"past", L10n::Companies::StatusOne::past},
    };
    return pick(status, table);
}

// The stage "lead" is shown with the prospect text of the company types, so the wire key and the
// wording differ on purpose of the table and a search for one will not find the other.
std::optional<QString> automationDealStage(QStringView stage)
{
    static const ValueText table[] = {
        {"lead", L10n::Companies::Type_::prospect},  {"qualified", L10n::Deals::Stage::qualified},
        {"proposal", L10n::Deals::Stage::proposal},  {"negotiation", L10n::Deals::Stage::negotiation},
        {"lost", L10n::Deals::Stage::lost},          {"won", L10n::Companies::Columns::won},
    };
    return pick(stage, table);
}

// Several rows borrow texts from milestones, data export and calendar events. Before changing one
// of those texts, check that it still fits as a project status.
std::optional<QString> automationProjectStatus(QStringView status)
{
    static const ValueText table[] = {
        {"planned", L10n::Projects::Statuses::planned},
        {"active", L10n::Milestones::current},
        {"on_hold", L10n::Projects::Statuses::on_hold},
        {"completed", L10n::DataExport::Columns::completed},
        {"cancelled", L10n::Event::Repeat::cancelledPill},
    };
    return pick(status, table);
}

std::optional<QString> automationFilterOperator(QStringView op)
{
    using namespace L10n::Database::Operators;
    static const ValueText table[] = {
        {"is", equals}, {"is_not", not_equals}, {"contains", contains}, {"empty", is_empty}, {"not_empty", not_empty},
    };
    return pick(op, table);
}

// An empty optional is a valid setting that means whichever decision is made, and it has its own
// text. A decision that is present but unknown gives nullopt instead, so the two must not be
// folded together.
std::optional<QString> automationProposalDecision(std::optional<QStringView> decision)
{
    using namespace L10n::Automations;
    if (!decision)
        return TriggerSettings::anyDecision();
    static const ValueText table[] = {
        {"approved", Decisions::approved}, {"changes_requested", Decisions::changes_requested}, {"declined", Decisions::declined},
    };
    return pick(*decision, table);
}

std::optional<QString> automationTaskAssignee(QStringView assignee)
{
    using namespace L10n::Automations::ActionFields;
    static const ValueText table[] = {
        {"owner", owner}, {"actor", actor}, {"member", Assignees::member}, {"none", Assignees::none},
    };
    return pick(assignee, table);
}

std::optional<QString> automationTriggerGroup(QStringView group)
{
    using namespace L10n::Automations;
    static const ValueText table[] = {
        {"deals", Objects::deals}, {"companies", TriggerGroups::companies}, {"proposals", TriggerGroups::proposals},
        {"projects", TriggerGroups::projects}, {"time", TriggerGroups::time},
    };
    return pick(group, table);
}

// "title" and "name" deliberately map to one label, since different objects use different ids for
// the same kind of field. An id without a row, such as one of a custom field, gives nullopt.
std::optional<QString> automationFieldLabel(QStringView fieldId)
{
    using namespace L10n::Automations;
    static const ValueText table[] = {
        {"title", ActionFields::notifyTitle},  {"name", ActionFields::notifyTitle},
        {"value", ActionFields::value},        {"dueOn", ActionFields::due},
        {"stage", Fields::stage},              {"owner", Fields::owner},
        {"company", Fields::company},          {"probability", Fields::probability},
        {"billing", Fields::billing},          {"expectedCloseOn", Fields::expectedCloseOn},
        {"status", Fields::status},            {"website", Fields::website},
        {"role", Fields::role},                {"email", Fields::email},
        {"startsOn", Fields::startsOn},
    };
    return pick(fieldId, table);
}

QString yesNo(bool value)
{
    return value ? L10n::DataExport::yes() : L10n::DataExport::no();
}

std::optional<QString> dealBilling(QStringView billing)
{
    static const ValueText table[] = {{"oneOff", L10n::Deals::Billing::one_off}, {"monthly", L10n::Deals::Billing::monthly}};
    return pick(billing, table);
}

// Many rows borrow texts from unrelated sections; member, for example, uses the text for an
// unknown author in chat. Rewording such a text at its source also renames the field type here.
std::optional<QString> customFieldType(QStringView type)
{
    static const ValueText table[] = {
        {"longText", L10n::Fields::Types::long_text},
        {"currency", L10n::Fields::Types::currency},
        {"checkbox", L10n::Fields::Types::checkbox},
        {"rating", L10n::Fields::Types::rating},
        {"text", L10n::BrandAi::Book::text},
        {"number", L10n::Dashboard::Displays::number},
        {"select", L10n::Database::Types::select},
        {"multiSelect", L10n::Database::Types::multi_select},
        {"date", L10n::Calendar::date},
        {"url", L10n::Campaigns::Studio::link},
        {"email", L10n::Members::email},
        {"phone", L10n::Companies::personPhone},
        {"member", L10n::Chat::unknownAuthor},
    };
    return pick(type, table);
}

// An unauthenticated visitor gets the text from the integration consent screen; the other rows
// have invitation texts of their own.
std::optional<QString> invitationProblem(QStringView problem)
{
    static const ValueText table[] = {
        {"invalid", L10n::Invite::invalid},
        {"expired", L10n::Invite::expired},
        {"alreadyUsed", L10n::Invite::already_used},
        {"wrongAccount", L10n::Invite::wrong_account},
        {"unauthenticated", L10n::Integrations::Consent::ApproveErrors::unauthenticated},
    };
    return pick(problem, table);
}

// ---- Notifications ----

QString inboxKind(QStringView kind)
{
    using namespace L10n::Inbox;
    // "request" is not listed because the fallback provides it, so a new kind of notification is
    // labelled as a request until it gets a row.
    static const ValueText table[] = {
        {"assigned", Kind::assigned},       {"comment", Kind::comment},     {"mention", Kind::mention},
        {"email_log", Kind::email_log},     {"reminder", Kind::reminder},   {"proposal_viewed", Kind::proposal_viewed},
        {"message", Kind::message},         {"share", Kind::share},         {"event_invite", Kind::event_invite},
        {"publish", Kind::publish},         {"brand_opened", Kind::brand_opened}, {"space_item", Kind::space_item},
    };
    return pickOr(kind, table, Kind::request);
}

// Chooses the name shown as the sender, from the most specific source to the least: upcoming
// events, then the actor, then a sender label for the kind, and finally a general label.
// Reordering these steps changes who appears to have sent a notification.
QString notificationSender(QStringView kind, const QString& actorName, bool carriesQuestion)
{
    // Comes before the actor check so that an upcoming event is announced as an event even when an
    // actor name is supplied.
    if (kind == u"event_soon")
        return L10n::Notices::App::event_invite();
    if (!actorName.isEmpty())
        return actorName;
    // These kinds keep their label even when a question is attached, because this lookup happens
    // before carriesQuestion is considered.
    static const ValueText byKind[] = {
        {"reminder", L10n::Inbox::Kind::reminder},
        {"automation", L10n::Notify::Kicker::automation},
        {"event_invite", L10n::Notices::App::event_invite},
        {"publish", L10n::Notices::App::publish},
        {"connection", L10n::Notify::Kicker::connection},
        {"email_log", L10n::Notify::Kicker::email_log},
        {"request", L10n::Notify::Kicker::request},
        {"proposal_viewed", L10n::Notify::Kicker::approval},
        {"brand_opened", L10n::Notify::Kicker::brand_opened},
        {"space_item", L10n::Notify::space},
    };
    if (auto text = pick(kind, byKind))
        return *text;
    // A question replaces the kind for this last lookup only: a "comment" that carries one is
    // labelled as "ask", whereas a "reminder" has already returned above. Merging the two tables
    // would lose that difference.
    const QStringView labelKind = carriesQuestion ? QStringView(u"ask") : kind;
    static const ValueText labels[] = {
        {"agency_reply", L10n::Notify::Kicker::agency_reply},
        {"ask", L10n::Notify::Kicker::ask},
        {"client_message", L10n::Personal::Kind::client_message},
        {"approval", L10n::Personal::Kind::approval},
        {"task_done", L10n::Personal::Kind::task_done},
        {"deal_stage", L10n::Personal::Kind::deal_stage},
        {"assigned", L10n::Inbox::Kind::assigned},
        {"comment", L10n::Inbox::Kind::comment},
        {"mention", L10n::Inbox::Kind::mention},
        {"message", L10n::Inbox::Kind::message},
        {"share", L10n::Inbox::Kind::share},
    };
    return pickOr(labelKind, labels, L10n::Inbox::Kind::request);
}

// An attached question overrides the kind, so a message that asks something gets the verb for
// asking. The message text needs the title and therefore stays outside the table. Remaining kinds
// without a row give nullopt.
std::optional<QString> notificationVerb(QStringView kind, bool carriesQuestion, const QString& title)
{
    if (kind == u"ask" || carriesQuestion)
        return L10n::Notices::Verb::ask();
    if (kind == u"message")
        return L10n::Notices::Verb::message(title);
    static const ValueText table[] = {
        {"reminder", L10n::Notices::Verb::reminder},
        {"publish", L10n::Notices::Verb::publish},
        {"connection", L10n::Notices::Verb::connection},
    };
    return pick(kind, table);
}

// Names the quoted text by its source; kinds without a row share one neutral label.
QString notificationQuoteLabel(QStringView kind)
{
    static const ValueText table[] = {
        {"mention", L10n::Inbox::Kind::mention}, {"comment", L10n::Inbox::Kind::comment}, {"message", L10n::Inbox::Kind::message},
    };
    return pickOr(kind, table, L10n::Notices::Quote::other);
}

// ---- Server failures ----

std::optional<QString> brandFailure(QStringView message)
{
    // Some failures arrive under two codes, such as "too_large" and "size", and both map to the
    // same text. Codes without a row give nullopt, so the caller has to supply a general message.
    static const ValueText table[] = {
        {"brand_taken", L10n::Brands::taken},
        {"taken", L10n::Brands::taken},
        {"pending", L10n::BrandApp::VersionErrors::pending},
        {"unchanged", L10n::BrandApp::VersionErrors::unchanged},
        {"answered", L10n::BrandApp::VersionErrors::answered},
        {"unavailable", L10n::BrandApp::Create::unavailable},
        {"no_space", L10n::BrandApp::Create::noSpace},
        {"webhook_invalid", L10n::BrandAi::webhookInvalid},
        {"wrong_type", L10n::BrandApp::Create::wrongType},
        {"type", L10n::BrandApp::Create::wrongType},
        {"too_large", L10n::BrandApp::Create::tooLarge},
        {"size", L10n::BrandApp::Create::tooLarge},
    };
    return pick(message, table);
}

// The invalidError flag outranks the message, so a rejected number is explained as such whatever
// text came with it. A missing message and an unknown one both give the generic error, which means
// there is something to show in each case.
QString registryFailure(std::optional<QStringView> message, bool invalidError)
{
    using namespace L10n::Companies;
    if (invalidError)
        return Registry::invalidIco();
    if (!message)
        return Registry::Error::generic();
    static const ValueText table[] = {
        {"not_found", Registry::Error::not_found},
        {"unavailable", Registry::Error::unavailable},
        {"rate_limited", Registry::Error::rate_limited},
        {"too_broad", Registry::Error::too_broad},
        {"invalid_ico", Registry::invalidIco},
        {"duplicate", duplicate},
    };
    return pickOr(*message, table, Registry::Error::generic);
}

// A forbidden error wins over the message. Without either there is no text, but an unknown message
// still gets the list error, so nullopt here means that no message was supplied, not that the code
// was unrecognised.
std::optional<QString> notionImportFailure(std::optional<QStringView> message, bool forbiddenError)
{
    using namespace L10n::NotionImport;
    if (forbiddenError)
        return Errors::forbidden();
    if (!message)
        return std::nullopt;
    static const ValueText table[] = {
        {"rate_limited", Errors::rate_limited},
        {"notion_unauthorized", Errors::notion_unauthorized},
        {"not_connected", Errors::not_connected},
        {"notion_step", Errors::step},
        {"notion_failed", Errors::failed},
        {"notion_remove", removeFailed},
        {"notion_disconnect", Errors::disconnect},
    };
    return pickOr(*message, table, Errors::list);
}

// Codes such as "taken" and "no_space" also occur in brandFailure with other texts, so the caller
// must pick the function that matches the request that failed.
std::optional<QString> orgSettingsFailure(QStringView message)
{
    static const ValueText table[] = {
        {"slug_taken", L10n::OrgSettings::General::Errors::slug_taken},
        {"slug_reserved", L10n::OrgSettings::General::Errors::slug_reserved},
        {"slug_unavailable", L10n::OrgSettings::General::Errors::slug_unavailable},
        {"needs_migration", L10n::OrgSettings::General::Errors::needs_migration},
        {"last_owner", L10n::OrgSettings::Members::Errors::last_owner},
        {"demo", L10n::OrgSettings::Invite::Errors::demo},
        {"no_space", L10n::OrgSettings::Invite::Errors::no_space},
        {"taken", L10n::OrgSettings::Roles::Errors::taken},
        {"name_mismatch", L10n::Account::Errors::name_mismatch},
    };
    return pick(message, table);
}

// Handles a few codes by exact match and gives nullopt for the rest. "not_ready" also exists in
// publishProblem with a different text, so the order in which a caller tries these functions
// affects the message shown.
std::optional<QString> generalFailure(QStringView message)
{
    static const ValueText table[] = {
        {"currency_has_expenses", L10n::Projects::currencyLocked},
        {"not_ready", L10n::SendToClient::Errors::notReady},
        {"internal", L10n::SendToClient::Errors::internal},
        {"no_recipients", L10n::SendToClient::Errors::no_recipients},
    };
    return pick(message, table);
}

} // namespace L10nChoice
