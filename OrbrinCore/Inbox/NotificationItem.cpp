/*
 * Builds a notification and derives what the inbox needs from it: an icon from its kind, and the
 * task it refers to. The task comes from the typed target when that holds one, otherwise from the
 * notification's path. The hash covers the fields the constructor sets.
 */
#include "OrbrinCore/Inbox/NotificationItem.h"

#include <QHash>
#include <QStringList>

// Without a verb, the kind takes its place. That fallback reads the member, as `kind_` has been
// moved from, and members are initialised in declaration order, so `kind` must be declared before
// `verb`.
NotificationItem::NotificationItem(QString id_, QString orgId_, std::optional<QString> workspaceId_, QString kind_,
                                   QString title_, std::optional<QString> body_, QString path_, Instant createdAt_,
                                   bool read_, std::optional<Instant> snoozedUntil_, std::optional<QString> actorName_,
                                   std::optional<QString> actorColor_, std::optional<QString> spaceName_,
                                   std::optional<ReplyTarget> replyTask_, std::optional<QString> verb_, bool said_,
                                   PersonGender actorGender_, std::optional<QString> actorDative_,
                                   std::optional<QString> actorVocative_, std::optional<InboxTarget> target_)
    : id(std::move(id_)), orgId(std::move(orgId_)), workspaceId(std::move(workspaceId_)), kind(std::move(kind_)),
      title(std::move(title_)), body(std::move(body_)), path(std::move(path_)), createdAt(createdAt_), read(read_),
      snoozedUntil(snoozedUntil_), actorName(std::move(actorName_)), actorColor(std::move(actorColor_)),
      spaceName(std::move(spaceName_)), replyTask(std::move(replyTask_)), verb(verb_ ? std::move(*verb_) : kind),
      said(said_), actorGender(actorGender_), actorDative(std::move(actorDative_)),
      actorVocative(std::move(actorVocative_)), target(std::move(target_))
{
}

QString NotificationItem::iconName() const
{
    static const QHash<QString, QString> icons {
        {QStringLiteral("assigned"), QStringLiteral("UserCheck")},
        {QStringLiteral("comment"), QStringLiteral("MessageSquare")},
        {QStringLiteral("agency_reply"), QStringLiteral("MessageSquare")},
        {QStringLiteral("client_message"), QStringLiteral("MessageSquare")},
        {QStringLiteral("mention"), QStringLiteral("AtSign")},
        {QStringLiteral("approval"), QStringLiteral("ShieldCheck")},
        {QStringLiteral("ask"), QStringLiteral("ShieldCheck")},
        {QStringLiteral("email_log"), QStringLiteral("Mail")},
        {QStringLiteral("reminder"), QStringLiteral("Bell")},
        {QStringLiteral("automation"), QStringLiteral("Zap")},
    };
    // A kind missing from the table gets the same bell as a reminder.
    return icons.value(kind, QStringLiteral("Bell"));
}

std::optional<std::pair<QString, int>> NotificationItem::taskReference() const
{
    // A target of another type does not end the search; the path is still tried.
    if (target)
        if (const auto* task = std::get_if<InboxTarget::Task>(&target->value))
            return std::pair {task->spaceSlug, task->seq};
    // Expects "/w/<space>/t/<number>", where further pieces are ignored: "/w/design/t/42-fix"
    // gives "design" and 42. Empty parts are skipped, so the leading slash does not shift the
    // positions.
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 4 || pieces[0] != QLatin1String("w") || pieces[2] != QLatin1String("t"))
        return std::nullopt;
    const QString& number = pieces[3];
    qsizetype end = 0;
    // isNumber() also accepts characters such as "²", so "4²" is taken as a whole and then
    // refused, rather than being read as 4.
    while (end < number.size() && number[end].isNumber())
        ++end;
    if (end == 0)
        return std::nullopt;
    bool ok = false;
    int seq = 0;
    // Only ASCII digits read as a number; any other numeric character fails.
    const QString digits = number.left(end);
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Fails when the digits exceed an int, as 99999999999 does; the result is then no reference.
    seq = digits.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return std::pair {pieces[1], seq};
}

size_t qHash(const NotificationItem& n, size_t seed)
{
    // The first result seeds the second call, so both groups of fields count in the final hash.
    seed = Hashing::values(seed, n.id, n.orgId, n.workspaceId, n.kind, n.title, n.body, n.path, n.createdAt, n.read,
                           n.snoozedUntil);
    return Hashing::values(seed, n.actorName, n.actorColor, n.spaceName, n.replyTask, n.verb, n.said, n.actorGender,
                           n.actorDative, n.actorVocative, n.target);
}
