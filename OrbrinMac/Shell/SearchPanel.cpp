/*
 * Runs a search dialog in which the typed text becomes one flat list of hits: places first, then
 * spaces, then tasks. update() collects the hits and rebuilds the rows, and m_rowHits maps each
 * row to its hit, or to -1 for headers and the empty notice. Places and spaces are matched at
 * once, while tasks come from a model whose change signal runs update() again. Arrow keys,
 * activation and openCurrent() go through that map, and openHit() passes the choice to the
 * navigator and closes the dialog.
 */
#include "OrbrinMac/Shell/SearchPanel.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/SharedWithMe.h"
#include "OrbrinCore/Localisation/L10n/Records.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Spaces/MoreSearchModel.h"
#include "OrbrinKit/Shell/SearchPlaces.h"
#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

SearchPanel::SearchPanel(const ShellContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_field(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("shell.searchPanel"));
    setMinimumSize(520, 320);
    setMaximumSize(780, 640);
    resize(600, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    m_field->setPlaceholderText(L10n::App::Mac::hledatUkolyProstoryAMista());
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
    layout->addWidget(m_list, 1);
    // The task model exists only if the app yields a workplace; without it the panel still finds
    // places and spaces.
    if (m_context.app)
        if (auto workplace = m_context.app->workplace()) {
            m_model = new MoreSearchModel(std::move(*workplace), m_context.app->clock(), this);
            connect(m_model, &MoreSearchModel::changed, this, &SearchPanel::update);
        }
    // The model is told first, so that the rebuild asks it about the new text and not the previous
    // one.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_model)
            m_model->setQuery(text);
        update();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPanel::openCurrent);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (const auto hit = hitAt(m_list->row(item)))
            openHit(*hit);
    });
    // Fills the list for the empty query, before anything is typed.
    update();
}

void SearchPanel::setQuery(const QString& query)
{
    // Goes through the field so that its textChanged handler drives both the model and the list.
    // Text equal to what the field already holds sends no signal and changes nothing.
    m_field->setText(query);
}

// Returns a copy of the hit behind a row, or nothing for no current row (-1), a row out of range,
// or a row that is a header or notice.
std::optional<SearchPanel::Hit> SearchPanel::hitAt(int row) const
{
    if (row < 0 || row >= m_rowHits.size() || m_rowHits[row] < 0)
        return std::nullopt;
    return m_hits[m_rowHits[row]];
}

void SearchPanel::update()
{
    const QString query = m_field->text();
    // Taken as a copy before the hits are cleared, because the selection is carried over by value:
    // the same hit may land on another row.
    const std::optional<Hit> previous = hitAt(m_list->currentRow());
    m_hits.clear();
    const auto account = m_context.session ? m_context.session->account() : std::nullopt;
    const auto organization = m_context.session ? m_context.session->organization() : std::nullopt;
    const auto orgId = m_context.session ? m_context.session->currentOrgId() : std::nullopt;
    const QList<Destination> searchable = SearchPlaces::searchable(organization ? &*organization : nullptr,
                                                                   account ? &*account : nullptr);
    for (const Destination& d : SearchPlaces::places(query, searchable))
        m_hits.append(d);
    // The counts mark where each group begins in m_hits. With 3 places, 2 spaces and 4 tasks, the
    // spaces begin at index 3 and the tasks at index 5.
    const qsizetype places = m_hits.size();
    if (account && orgId)
        for (const Space& s : SearchPlaces::spaces(query, *account, *orgId).mid(0, spaceLimit))
            m_hits.append(s);
    const qsizetype spaces = m_hits.size() - places;
    if (m_model)
        for (const TaskSearchHit& task : m_model->tasks().mid(0, MoreSearchModel::taskLimit))
            m_hits.append(task);
    const qsizetype tasks = m_hits.size() - places - spaces;

    // Points into m_hits, which must not change from here to the end of the method, or the address
    // would go stale.
    const Hit* selected = nullptr;
    m_list->clear();
    m_rowHits.clear();
    // A row without flags can't be selected or activated with the mouse. Every row added to the
    // list needs its entry in m_rowHits too, or later rows would map to the wrong hits.
    auto header = [this](const QString& title) {
        auto* item = new QListWidgetItem(title);
        item->setFlags(Qt::NoItemFlags);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        m_list->addItem(item);
        m_rowHits.append(-1);
    };
    const QColor muted("#6e6e73");
    for (qsizetype i = 0; i < m_hits.size(); ++i) {
        if (i == 0 && places > 0)
            header(L10n::SharedWithMe::pages());
        // An empty group gets no header even though its start index equals that of the next group.
        // With 0 places and 2 spaces, i = 0 fails the test above and passes this one.
        if (i == places && spaces > 0)
            header(L10n::Nav::spaces());
        if (i == places + spaces && tasks > 0)
            header(L10n::Nav::tasks());
        const Hit& hit = m_hits[i];
        QListWidgetItem* item = nullptr;
        if (const auto* d = std::get_if<Destination>(&hit)) {
            const auto icon = OrbrinIcon::nameFromRaw(DestinationTitles::icon(*d)).value_or(OrbrinIcon::Name::folder);
            item = new QListWidgetItem(QIcon(OrbrinIcon::pixmap(icon, false, 16, muted, 2.0)), DestinationTitles::title(*d));
        } else if (const auto* space = std::get_if<Space>(&hit)) {
            item = new QListWidgetItem(space->name);
        } else {
            const auto& task = std::get<TaskSearchHit>(hit);
            const bool closed = task.closed();
            const QIcon icon(closed ? OrbrinIcon::pixmap(OrbrinIcon::Name::checkCircle2, true, 16, QColor("#34c759"), 2.0)
                                    : OrbrinIcon::pixmap(OrbrinIcon::Name::circle, false, 16, muted, 2.0));
            QString text = task.title;
            // The space's name is added only if the account knows the task's workspace; otherwise
            // the title stands alone.
            if (account)
                if (const auto taskSpace = account->space(task.workspaceId))
                    text += QStringLiteral("  ·  ") + taskSpace->name;
            item = new QListWidgetItem(icon, text);
            if (closed) {
                QFont font = item->font();
                font.setStrikeOut(true);
                item->setFont(font);
                item->setForeground(muted);
            }
        }
        m_list->addItem(item);
        m_rowHits.append(static_cast<int>(i));
        if (previous && *previous == hit)
            selected = &hit;
    }
    // While the model is still searching, an empty list isn't a final answer, so the notice is
    // held back.
    const bool searching = m_model && m_model->searching();
    if (m_hits.isEmpty() && !searching) {
        m_list->addItem(L10n::Records::noResults());
        m_rowHits.append(-1);
    }
    // The selected hit stays selected while it is listed; else the first hit.
    for (int row = 0; row < m_rowHits.size(); ++row)
        if (m_rowHits[row] >= 0 && (!selected || &m_hits[m_rowHits[row]] == selected)) {
            m_list->setCurrentRow(row);
            break;
        }
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The text field keeps the focus while Up and Down move the selection in the list. Returning
    // true stops the field from handling these keys as well.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            if (m_hits.isEmpty())
                return true;
            const int step = key == Qt::Key_Down ? 1 : -1;
            // Steps count hits and not rows, which skips the headers. With m_rowHits as -1, 0, 1,
            // -1, 2, Down from row 2 goes from hit 1 to hit 2, and indexOf(2) gives row 4. With no
            // hit selected the position counts as 0, so Down goes to hit 1. The clamp stops at
            // both ends and doesn't wrap round.
            const int current = std::max(0, m_rowHits.value(m_list->currentRow(), -1));
            const int next = std::clamp(current + step, 0, static_cast<int>(m_hits.size()) - 1);
            m_list->setCurrentRow(static_cast<int>(m_rowHits.indexOf(next)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchPanel::openCurrent()
{
    // This check also protects the line below: the argument of value_or() is evaluated even when a
    // hit is selected, and first() needs a list that isn't empty.
    if (m_hits.isEmpty())
        return;
    openHit(hitAt(m_list->currentRow()).value_or(m_hits.first()));
}

void SearchPanel::openHit(const Hit& hit)
{
    if (const auto* d = std::get_if<Destination>(&hit))
        m_context.navigator->go(*d);
    else if (const auto* space = std::get_if<Space>(&hit))
        m_context.navigator->go(Destination::space(space->id));
    else if (const auto* task = std::get_if<TaskSearchHit>(&hit))
        m_context.navigator->showTask(TaskRef {task->workspaceId, task->seq});
    accept();
}
