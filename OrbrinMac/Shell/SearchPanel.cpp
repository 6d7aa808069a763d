#include "OrbrinMac/Shell/SearchPanel.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Records.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinKit/Shell/Navigator.h"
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
    connect(m_field, &QLineEdit::textChanged, this, &SearchPanel::update);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPanel::openCurrent);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_hits.size())
            openHit(m_hits[row]);
    });
    update();
}

void SearchPanel::setQuery(const QString& query)
{
    m_field->setText(query);
}

void SearchPanel::update()
{
    const QString query = m_field->text();
    m_hits.clear();
    for (const Destination& d : SearchPlaces::places(query))
        m_hits.append(d);
    const auto account = m_context.session ? m_context.session->account() : std::nullopt;
    const auto orgId = m_context.session ? m_context.session->currentOrgId() : std::nullopt;
    if (account && orgId)
        for (const Space& s : SearchPlaces::spaces(query, *account, *orgId))
            m_hits.append(s);
    m_list->clear();
    for (const Hit& hit : m_hits) {
        if (const auto* d = std::get_if<Destination>(&hit)) {
            const auto icon = OrbrinIcon::nameFromRaw(DestinationTitles::icon(*d)).value_or(OrbrinIcon::Name::folder);
            m_list->addItem(new QListWidgetItem(QIcon(OrbrinIcon::pixmap(icon, false, 16, QColor("#3a3a3c"), 2.0)),
                                                DestinationTitles::title(*d)));
        } else {
            m_list->addItem(std::get<Space>(hit).name);
        }
    }
    if (m_hits.isEmpty() && !query.trimmed().isEmpty())
        m_list->addItem(L10n::Records::noResults());
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && !m_hits.isEmpty()) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            const int count = static_cast<int>(m_hits.size());
            const int row = m_list->currentRow() < 0 ? (step > 0 ? 0 : count - 1)
                                                     : std::clamp(m_list->currentRow() + step, 0, count - 1);
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchPanel::openCurrent()
{
    if (m_hits.isEmpty())
        return;
    const int row = m_list->currentRow();
    openHit(m_hits[row >= 0 && row < m_hits.size() ? row : 0]);
}

void SearchPanel::openHit(const Hit& hit)
{
    if (const auto* d = std::get_if<Destination>(&hit))
        m_context.navigator->go(*d);
    else
        m_context.navigator->go(Destination::space(std::get<Space>(hit).id));
    accept();
}
