#pragma once

#include "OrbrinMac/Shell/ShellContext.h"

#include <QWidget>

class TabStrip;

// The tab strip over the stage that holds the current tab's page. A change
// of tab or place builds a fresh page.
class DetailColumn final : public QWidget {
    Q_OBJECT

public:
    explicit DetailColumn(const ShellContext& context, QWidget* parent = nullptr);

    TabStrip* tabStrip() const { return m_tabStrip; }
    QWidget* page() const { return m_page; }
    const QString& pageIdentity() const { return m_identity; }

private:
    void showCurrentPage();

    ShellContext m_context;
    TabStrip* m_tabStrip;
    QWidget* m_stage;
    QWidget* m_page = nullptr;
    QString m_identity;
};
