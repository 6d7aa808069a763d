#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QParallelAnimationGroup;

// The middle band of the sidebar: shows one place view and pushes the next
// one in from the trailing edge (deeper) or the leading edge (back up). The
// old view leaves as a still picture, so it can be deleted at once.
class SidebarPushStack final : public QWidget {
    Q_OBJECT

public:
    explicit SidebarPushStack(QWidget* parent = nullptr);

    QWidget* current() const { return m_current; }
    QSize sizeHint() const override;
    // Whether a push is still moving.
    bool animating() const;

    // Shows `view` (taken over); the previous view is deleted. Animated only
    // when asked, a view was shown and reduce motion is off.
    void push(QWidget* view, bool deeper, bool animated);

    // The spring of every sidebar motion (0.5 s response, 0.85 damping) as
    // an easing curve over `duration`.
    static qreal springProgress(qreal progress);
    static constexpr int duration = 700;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish();

    QPointer<QWidget> m_current;
    QPointer<QLabel> m_leaving;
    QPointer<QParallelAnimationGroup> m_animation;
};
