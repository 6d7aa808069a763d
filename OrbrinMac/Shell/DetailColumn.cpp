/*
 * Keeps the stage in step with the navigator: the constructor builds the first page itself, and a
 * later change signal runs showCurrentPage, which replaces the page only when the identity of tab
 * and place differs from the last one.
 */
#include "OrbrinMac/Shell/DetailColumn.h"

#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinMac/Shell/PageBuilder.h"
#include "OrbrinMac/Shell/TabStrip.h"

#include <QVBoxLayout>

DetailColumn::DetailColumn(const ShellContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_tabStrip(new TabStrip(context, this))
    , m_stage(new QWidget(this))
{
    setObjectName(QStringLiteral("shell.detail"));
    m_stage->setObjectName(QStringLiteral("shell.stage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(m_tabStrip);
    layout->addWidget(m_stage, 1);
    auto* stageLayout = new QVBoxLayout(m_stage);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    connect(m_context.navigator, &Navigator::changed, this, &DetailColumn::showCurrentPage);
    showCurrentPage();
}

void DetailColumn::showCurrentPage()
{
    const Navigator& navigator = *m_context.navigator;
    const QString identity = PageBuilder::pageIdentity(navigator.current().id.toString(QUuid::WithoutBraces),
                                                       navigator.currentDestination());
    // The navigator also signals changes that leave tab and place alone; the page then stays, with
    // its state.
    if (identity == m_identity && m_page)
        return;
    m_identity = identity;
    // The change may come from a handler inside the old page, which has to survive until that
    // handler returns.
    if (m_page)
        m_page->deleteLater();
    m_page = PageBuilder::build(navigator.currentDestination(), m_context, m_stage);
    m_stage->layout()->addWidget(m_page);
    m_page->show();
}
