#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinCore/Records/Space.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QDialog>

#include <variant>

class QLineEdit;
class QListWidget;

// The quick-open panel over places and the organisation's spaces. Opening a
// hit moves the current tab there and closes the panel.
class SearchPanel final : public QDialog {
    Q_OBJECT

public:
    using Hit = std::variant<Destination, Space>;

    explicit SearchPanel(const ShellContext& context, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* list() const { return m_list; }
    const QList<Hit>& hits() const { return m_hits; }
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
};
