#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Repositories/SearchRepository.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QDialog>

#include <variant>

class MoreSearchModel;
class QLineEdit;
class QListWidget;

// The quick-open panel over places, the organisation's spaces and the
// server's tasks. Opening a hit moves the current tab there (a task opens in
// the inspector) and closes the panel.
class SearchPanel final : public QDialog {
    Q_OBJECT

public:
    using Hit = std::variant<Destination, Space, TaskSearchHit>;
    static constexpr int spaceLimit = 8;

    explicit SearchPanel(const ShellContext& context, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* list() const { return m_list; }
    const QList<Hit>& hits() const { return m_hits; }
    // The task search; none without a signed-in workplace.
    MoreSearchModel* model() const { return m_model; }
    // The hit of a list row; none for headers and the empty text.
    std::optional<Hit> hitAt(int row) const;
    void setQuery(const QString& query);
    // Opens the selected hit, or the first one.
    void openCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void openHit(const Hit& hit);

    ShellContext m_context;
    QLineEdit* m_field;
    QListWidget* m_list;
    QList<Hit> m_hits;
    QList<int> m_rowHits;
    MoreSearchModel* m_model = nullptr;
};
