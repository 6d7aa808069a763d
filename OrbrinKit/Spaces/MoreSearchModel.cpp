/*
 * Runs a delayed task search for the typed query. Each change of the query cancels the pending
 * search, clears its tasks and starts a new detached one, which reports back only if the model
 * still exists and its token is not cancelled.
 */
#include "OrbrinKit/Spaces/MoreSearchModel.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinKit/Shell/SearchPlaces.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Errors.h"

using namespace std::chrono_literals;

MoreSearchModel::MoreSearchModel(Workplace workplace, Supabase::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_workplace(std::move(workplace))
    , m_clock(clock)
{
}

MoreSearchModel::~MoreSearchModel()
{
    if (m_pending)
        m_pending->cancel();
}

void MoreSearchModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Runs before the signal, so listeners see the new query, the cleared tasks and the searching
    // flag together.
    queryChanged();
    emit changed();
}

bool MoreSearchModel::hasQuery() const
{
    return !Text::trimmedOfSpaces(m_query).isEmpty();
}

QList<Space> MoreSearchModel::spaces() const
{
    return SearchPlaces::spaces(m_query, m_workplace.account, m_workplace.org.id);
}

void MoreSearchModel::queryChanged()
{
    if (m_pending)
        m_pending->cancel();
    m_pending.reset();
    m_tasks.clear();
    // A query that yields no pattern never reaches the server, and the flag is reset because the
    // cancelled search will not do it.
    if (!SearchRepository::likePattern(m_query)) {
        m_searching = false;
        return;
    }
    m_searching = true;
    m_pending = std::make_unique<Supabase::CancellationSource>();
    search(QPointer<MoreSearchModel>(this), m_query, m_workplace, m_clock, m_pending->token());
}

// Static with arguments by value: the coroutine can outlive the model, so it works on its own
// copies and reaches the model only through the guarded pointer.
QCoro::Task<> MoreSearchModel::search(QPointer<MoreSearchModel> self, QString query, Workplace workplace,
                                      Supabase::Clock* clock, Supabase::CancelToken token)
{
    try {
        co_await Supabase::sleep(clock, 250ms, token);
    } catch (...) {
        co_return;
    }
    if (!self || token.isCancelled())
        co_return;
    const QStringList family = workplace.account.orgFamilyIds(workplace.org.id);
    std::optional<QList<TaskSearchHit>> found;
    std::optional<OrbrinError> failure;
    try {
        found = co_await SearchRepository::searchTasks(query, family, taskLimit, workplace.backend);
    } catch (...) {
        failure = OrbrinError::from(std::current_exception());
    }
    // Checked again because the query may have changed or the model gone while the server
    // answered.
    if (!self || token.isCancelled())
        co_return;
    if (found) {
        if (self->m_query != query)
            co_return;
        self->m_tasks = *found;
    } else {
        self->m_tasks.clear();
        self->m_error = failure;
    }
    self->m_searching = false;
    emit self->changed();
}
