#pragma once

#include "OrbrinMac/Design/OrbrinIcon.h"
#include "SupabaseClient/Clock.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QTimer;

// Takes the content's place while it loads: blank for 0.6 s, so that a quick
// load never flashes a spinner, then a small spinner in the middle.
class Loading final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 delayMs = 600;

    explicit Loading(QWidget* parent = nullptr, Supabase::Clock* clock = nullptr);

    bool isSlow() const { return m_slow; }

signals:
    void slowChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Supabase::Clock* m_clock;
    Supabase::TimerHandle m_wait;
    QTimer* m_spin;
    bool m_slow = false;
    int m_phase = 0;
};

// What a list or page shows when it has nothing to show: a framed icon, a
// title, an optional hint and optional actions, centred.
class EmptyState final : public QWidget {
    Q_OBJECT
public:
    EmptyState(OrbrinIcon::Name icon, const QString& title, const std::optional<QString>& hint = std::nullopt,
        QWidget* parent = nullptr);

    // Where the caller puts its action buttons; empty unless filled.
    QHBoxLayout* actions() const { return m_actions; }

private:
    QHBoxLayout* m_actions;
};
