#pragma once

#include "OrbrinMac/Design/Glass.h"
#include "SupabaseClient/Clock.h"

class QAction;
class QLabel;

namespace UndoBannerTexts {
// "views.reset"
QString undo();
} // namespace UndoBannerTexts

// One line of message and an undo button near a page's bottom edge. It
// dismisses itself 5 seconds after it appeared; the page removes it in
// response to `undo` and `dismissed`. Removing it first cancels the countdown.
class UndoBanner final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 countdownMs = 5000;

    explicit UndoBanner(const QString& message, QWidget* parent = nullptr, Supabase::Clock* clock = nullptr);

    void setMessage(const QString& message);
    GlassButton* undoButton() const { return m_undo; }
    QAction* undoAction() const { return m_action; }

signals:
    void undo();
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Supabase::Clock* m_clock;
    QLabel* m_message;
    GlassButton* m_undo;
    QAction* m_action;
    Supabase::TimerHandle m_countdown;
    bool m_appeared = false;
};
