/*
 * Settles how a conversation is presented: its fallback title, its icon and up to two faces. It
 * also hashes conversations, including the title, which holds one of several alternatives.
 */
#include "OrbrinCore/Chat/Conversation.h"

#include <algorithm>

size_t qHash(const ChatTitle& t, size_t seed)
{
    // Mixing in the index first keeps alternatives with equal contents apart, such as a plain text
    // and a space of the same name. An alternative without a branch below is hashed by its index
    // alone.
    seed = Hashing::combine(seed, t.value.index());
    if (const auto* p = std::get_if<ChatTitle::Plain>(&t.value))
        return Hashing::values(seed, p->text);
    if (const auto* k = std::get_if<ChatTitle::Kind>(&t.value))
        return Hashing::values(seed, k->kind);
    if (const auto* s = std::get_if<ChatTitle::SpaceTeam>(&t.value))
        return Hashing::values(seed, s->space);
    if (const auto* s = std::get_if<ChatTitle::SpaceTopic>(&t.value))
        return Hashing::values(seed, s->space, s->topic);
    return seed;
}

// Without a title, the conversation's name becomes a plain one. That fallback reads the member
// `name`, as `name_` has been moved from by then. Members are initialised in declaration order, so
// `name` must stay declared before `title`.
Conversation::Conversation(QString id_, QString orgId_, QString name_, Kind kind_, bool isInternal_,
                           std::optional<QString> workspaceId_, std::optional<QString> workspaceName_, int unread_,
                           std::optional<QString> lastBody_, std::optional<Instant> lastAt_, QList<Person> people_,
                           std::optional<ChatTitle> title_, std::optional<QString> workspaceSlug_,
                           std::optional<QString> projectName_, std::optional<QString> lastAuthorId_,
                           std::optional<QString> lastAuthorName_, QList<Person> recent_)
    : id(std::move(id_)), orgId(std::move(orgId_)), name(std::move(name_)), kind(kind_), isInternal(isInternal_),
      workspaceId(std::move(workspaceId_)), workspaceName(std::move(workspaceName_)), unread(unread_),
      lastBody(std::move(lastBody_)), lastAt(lastAt_), people(std::move(people_)),
      title(title_ ? std::move(*title_) : ChatTitle {ChatTitle::Plain {name}}), workspaceSlug(std::move(workspaceSlug_)),
      projectName(std::move(projectName_)), lastAuthorId(std::move(lastAuthorId_)),
      lastAuthorName(std::move(lastAuthorName_)), recent(std::move(recent_))
{
}

// The order of the tests matters: direct and group conversations are settled by kind, whatever
// their workspace or internal flag. Of the rest, one without a workspace gets "Hash" even when
// internal.
QString Conversation::iconName() const
{
    if (kind == Kind::direct)
        return QStringLiteral("User");
    if (kind == Kind::group)
        return QStringLiteral("Users");
    if (!workspaceId)
        return QStringLiteral("Hash");
    if (isInternal)
        return QStringLiteral("Lock");
    return QStringLiteral("Users");
}

// Recent people come first, and the others fill up only when fewer than two are recent. With A
// recent and A, B and C as people, A is skipped as known, the list grows to A, B, C and is cut to
// A, B. The result may hold one person or none.
QList<Person> Conversation::faces() const
{
    if (recent.size() >= 2)
        return recent.mid(0, 2);
    QList<Person> out = recent;
    for (const auto& person : people) {
        const bool known = std::any_of(out.begin(), out.end(), [&](const Person& p) { return p.id == person.id; });
        if (!known)
            out.push_back(person);
    }
    return out.size() >= 3 ? out.mid(0, 2) : out;
}

size_t qHash(const Conversation& c, size_t seed)
{
    // The first call's result seeds the second, so both groups of fields shape the final hash.
    seed = Hashing::values(seed, c.id, c.orgId, c.name, c.kind, c.isInternal, c.workspaceId, c.workspaceName, c.unread,
                           c.lastBody, c.lastAt, c.people);
    return Hashing::values(seed, c.title, c.workspaceSlug, c.projectName, c.lastAuthorId, c.lastAuthorName, c.recent);
}
