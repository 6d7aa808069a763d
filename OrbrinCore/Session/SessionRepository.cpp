/*
 * Fetches the session context, checks that it belongs to the requested user, stores the raw answer
 * and maps it to an Account. When any of this throws, the failure is classified twice:
 * removesCache decides whether the stored copy must go, usesCache whether it may stand in for the
 * answer. Fresh and stored answers pass through the same decoder and accountFromContext, so they
 * differ only in staleSince. A failure that the stored copy cannot cover reaches the caller
 * unchanged.
 */
#include "OrbrinCore/Session/SessionRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Timestamp.h"
#include "OrbrinCore/Session/SessionContextMapping.h"
#include "SupabaseClient/Errors.h"

#include <limits>

namespace {

// Narrows to int without wrapping. A plain cast of 4294967836 (2^32 + 540) would yield 540, a
// believable start of day; here it becomes -1, which the working-hours rule rejects. An absent
// value stays absent.
std::optional<int> minutes(std::optional<qint64> value)
{
    if (!value)
        return std::nullopt;
    // Out of the int range is out of the day as well.
    if (*value < 0 || *value > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(*value);
}

int weekStartValue(qint64 value)
{
    // Compared with 0 while still 64 bits wide, since narrowing first could turn a large value
    // into 0.
    return SessionContextMapping::weekStart(value == 0 ? 0 : 1);
}

// True for failures in which the server refused this person, as opposed to being unreachable.
// Exceptions of other types and other kinds of OrbrinError keep the stored copy.
bool removesCache(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const OrbrinError& error) {
        switch (error.kind()) {
        case OrbrinError::Kind::unauthenticated:
        case OrbrinError::Kind::secondFactorRequired:
        case OrbrinError::Kind::enrollFirst:
        case OrbrinError::Kind::forbidden:
            return true;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

} // namespace

// The backend is held by reference and must outlive the repository; the cache is owned.
SessionRepository::SessionRepository(const Backend& backend, SessionContextCache cache)
    : m_backend(backend), m_cache(std::move(cache))
{
}

bool SessionRepository::usesCache(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Supabase::NetworkError&) {
        return true;
    } catch (const MobileAPI::Failure& error) {
        // A 503 may be answered from the stored copy, while a 404 is passed on to the caller.
        return error.status == 0 || error.status == 429 || error.status >= 500;
    } catch (...) {
        return false;
    }
}

// Copies the answer field by field, sending the profile values, roles and space kinds through
// SessionContextMapping. Permission lists become sets, so repeated entries collapse and later
// lookups are by key.
Account SessionRepository::accountFromContext(const MobileV1::SessionContext::Response& context)
{
    using namespace SessionContextMapping;
    const auto& p = context.profile;
    Account account;
    account.userId = context.userId;
    account.email = context.email;
    account.profile = Profile::make(p.fullName, avatarColor(p.avatarColor), p.avatarPath, p.jobTitle, p.locale,
                                    p.timezone, p.salutation, accent(p.accent), weekStartValue(p.weekStart),
                                    dateFormat(p.dateFormat), p.skipWeekends,
                                    workingHours(minutes(p.workdayStarts), minutes(p.workdayEnds)));
    for (const auto& o : context.orgs) {
        Organization org;
        org.id = o.id;
        org.name = o.name;
        org.slug = o.slug;
        org.brandColor = o.brandColor;
        org.logoPath = o.logoPath;
        org.parentId = o.parentId;
        org.role = role(o.role);
        org.agency = o.agency;
        org.modules = o.modules;
        org.permissions = QSet<QString>(o.permissions.begin(), o.permissions.end());
        org.capabilities = o.capabilities;
        org.navigation = o.navigation;
        account.orgs.push_back(std::move(org));
    }
    for (const auto& s : context.spaces) {
        Space space;
        space.id = s.id;
        space.orgId = s.orgId;
        space.name = s.name;
        space.slug = s.slug;
        space.kind = spaceKind(s.kind);
        space.roles = s.roles;
        space.isStaff = s.isStaff;
        space.color = s.color;
        space.icon = s.icon;
        space.archived = s.archived;
        space.permissions = QSet<QString>(s.permissions.begin(), s.permissions.end());
        account.spaces.push_back(std::move(space));
    }
    return account;
}

// The user id is taken by value so that it survives suspension. The repository itself must stay
// alive until the task ends, because the cache is used after the request resumes.
QCoro::Task<SessionRepository::Loaded> SessionRepository::load(QString userId, Supabase::CancelToken token) const
{
    std::exception_ptr failure;
    try {
        const QByteArray bytes = co_await m_backend.api().requestWith(
            QString::fromLatin1(MobileV1::SessionContext::path), MobileV1::SessionContext::Request {},
            std::optional<bool>(MobileV1::SessionContext::retryable), std::move(token));
        const auto context = sharedJSONDecoder().decode<MobileV1::SessionContext::Response>(bytes);
        // An answer for somebody else is treated as a failure before the write, so it is neither
        // stored under this user's id nor returned.
        if (context.userId.toLower() != userId.toLower())
            throw OrbrinError::unauthenticated();
        // Written only after decoding has succeeded. The result is ignored on purpose of the flow:
        // a full disk costs the offline copy, not the fresh account.
        m_cache.write(userId, bytes);
        co_return Loaded {accountFromContext(context), std::nullopt};
    } catch (...) {
        failure = std::current_exception();
    }

    // Removal comes before the fallback, so a copy that has to go cannot be served by the same
    // call.
    if (removesCache(failure))
        m_cache.remove(userId);
    if (usesCache(failure)) {
        if (const auto stored = m_cache.read(userId)) {
            std::optional<MobileV1::SessionContext::Response> context;
            // A stored copy that no longer decodes leaves context empty, and the original load
            // failure is rethrown below instead of the decoding error.
            try {
                context = sharedJSONDecoder().decode<MobileV1::SessionContext::Response>(*stored);
            } catch (...) {
            }
            if (context)
                co_return Loaded {accountFromContext(*context),
                                  Timestamp::parse(context->readAt).value_or(distantPast)};
        }
    }
    std::rethrow_exception(failure);
}
