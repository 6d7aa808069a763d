/*
 * Holds one place view at a time and slides its replacement in. A push ends any running slide,
 * adopts the new view, puts a still picture in place of the old one if the change is to move, and
 * deletes the old one. Two position animations on one spring curve then carry view and picture
 * until finish removes the picture and settles the view.
 */
#include "OrbrinMac/Sidebars/SidebarPushStack.h"

#include "OrbrinMac/Design/DesignTheme.h"

#include <QEasingCurve>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <cmath>
#include <numbers>

SidebarPushStack::SidebarPushStack(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar.places"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize SidebarPushStack::sizeHint() const
{
    return m_current ? m_current->sizeHint() : QWidget::sizeHint();
}

bool SidebarPushStack::animating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

qreal SidebarPushStack::springProgress(qreal progress)
{
    // Position of a spring released from 0 towards 1, sampled over the push's
    // duration; the tail is snapped so the curve ends exactly at 1.
    constexpr double response = 0.5;
    constexpr double damping = 0.85;
    const double omega = 2 * std::numbers::pi / response;
    const double decay = damping * omega;
    const double damped = omega * std::sqrt(1 - damping * damping);
    if (progress >= 1)
        return 1;
    const double t = progress * duration / 1000.0;
    // At progress 0.5, t is 0.35 s and the result is about 0.988; near 0.68 it peaks at about
    // 1.006, so the view runs slightly past its place and returns.
    return 1 - std::exp(-decay * t) * (std::cos(damped * t) + decay / damped * std::sin(damped * t));
}

void SidebarPushStack::push(QWidget* view, bool deeper, bool animated)
{
    if (m_animation) {
        m_animation->stop();
        // Stopping early does not emit finished, so the clean-up is called by hand.
        finish();
    }
    QWidget* old = m_current;
    m_current = view;
    view->setParent(this);
    view->setGeometry(rect());

    const bool moving = animated && old && old->isVisible() && !DesignTheme::shared().reduceMotion() && width() > 0;
    if (moving) {
        // The leaving view as a picture; the view itself goes now.
        auto* still = new QLabel(this);
        still->setObjectName(QStringLiteral("sidebar.places.leaving"));
        still->setPixmap(old->grab());
        still->setGeometry(rect());
        still->show();
        m_leaving = still;
    }
    delete old;
    view->show();
    if (!moving)
        return;

    const int w = width();
    auto* group = new QParallelAnimationGroup(this);
    QEasingCurve curve;
    curve.setCustomType(&SidebarPushStack::springProgress);
    const auto slide = [&](QWidget* widget, QPoint from, QPoint to) {
        auto* animation = new QPropertyAnimation(widget, "pos", group);
        animation->setDuration(duration);
        animation->setEasingCurve(curve);
        animation->setStartValue(from);
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    // With a width of 240, going deeper moves the view from 240 to 0 and the picture from 0 to
    // -240; going back flips both signs.
    slide(view, QPoint(deeper ? w : -w, 0), QPoint(0, 0));
    slide(m_leaving, QPoint(0, 0), QPoint(deeper ? -w : w, 0));
    view->move(deeper ? w : -w, 0);
    m_animation = group;
    connect(group, &QAbstractAnimation::finished, this, &SidebarPushStack::finish);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void SidebarPushStack::finish()
{
    delete m_leaving;
    // Catches up with a resize that came during the slide.
    if (m_current)
        m_current->setGeometry(rect());
}

void SidebarPushStack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // During a slide the view is left alone, as setting its geometry would throw it to its end
    // position.
    if (m_current && !animating())
        m_current->setGeometry(rect());
    if (m_leaving)
        m_leaving->resize(size());
}
