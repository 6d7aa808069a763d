/*
 * Paints a slowly changing field of small rounded squares, some of them pulsing in the accent
 * colour. The TideField functions compute the cells purely from grid size, signal count and time,
 * so equal input gives an equal picture. PixelField supplies the time from its clock, and a timer
 * asks for repaints while the widget is visible, its window is active and motion is not reduced.
 * Each paint computes the whole field again.
 */
#include "OrbrinMac/Design/PixelField.h"

#include "SupabaseClient/Clock.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace TideField {

namespace {

double fract(double v)
{
    return v - std::floor(v);
}

// Eases a fraction between 0 and 1 with zero slope at both ends, so the noise shows no creases
// where lattice cells meet.
double smooth(double f)
{
    return f * f * (3 - 2 * f);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

// Gives a repeatable pseudo-random value from 0 up to but not including 1, with no stored state.
double hash(double a, double b)
{
    return fract(std::sin(127.1 * a + 311.7 * b) * 43758.5453);
}

// Blends the hashes of the eight lattice corners around the point: along x, then y within each of
// the two z layers, then between the layers. The result stays between 0 and 1.
double noise(double px, double py, double pz)
{
    const double ix = std::floor(px);
    const double iy = std::floor(py);
    const double iz = std::floor(pz);
    const double sx = smooth(px - ix);
    const double sy = smooth(py - iy);
    const double sz = smooth(pz - iz);
    auto corner = [&](int dx, int dy, int dz) {
        return hash(ix + dx + 57.3 * (iz + dz), iy + dy - 31.1 * (iz + dz));
    };
    double layers[2];
    for (int dz = 0; dz < 2; ++dz) {
        const double bottom = mix(corner(0, 0, dz), corner(1, 0, dz), sx);
        const double top = mix(corner(0, 1, dz), corner(1, 1, dz), sx);
        layers[dz] = mix(bottom, top, sy);
    }
    return mix(layers[0], layers[1], sz);
}

QList<Cell> cells(int columns, int rows, int signalCount, double t)
{
    const double z1 = 0.05 * t;
    const double z2 = 1.6 * z1;
    QList<Cell> result;
    result.reserve(static_cast<qsizetype>(columns) * rows / 2);
    // Holds indexes into result rather than pointers, which could become invalid as the list
    // grows.
    QList<qsizetype> candidates;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const double n = 0.68 * noise(0.075 * x, 0.075 * y, z1)
                + 0.32 * noise(0.075 * x * 2.1 + 7.3, 0.075 * y * 2.1 - 3.1, z2);
            if (n < 0.5) {
                // Leaves a few faint, isolated cells in the empty areas. The test depends only on
                // the position, so they do not flicker from frame to frame.
                if (hash(x, y) < 0.025)
                    result.append({x, y, 0.35, 0});
                continue;
            }
            // Opacity starts at 0.35 at the threshold and rises with the noise: 0.6 gives 0.67,
            // and from about 0.703 it is capped at 1.
            result.append({x, y, std::min((n - 0.5) * 3.2 + 0.35, 1.0), 0});
            if (n > 0.66 && fract(std::sin(x * 1.3 * 127.1 + y * 0.7 * 311.7) * 43758.5453) < 0.03)
                candidates.append(result.size() - 1);
        }
    }
    // Ranks candidates by a hash of their position, which does not change with time, so the choice
    // among them is steady and not biased to the top rows.
    std::stable_sort(candidates.begin(), candidates.end(), [&](qsizetype a, qsizetype b) {
        return hash(result[a].x, result[a].y) < hash(result[b].x, result[b].y);
    });
    const qsizetype taken = std::min<qsizetype>(std::max(signalCount, 0), candidates.size());
    for (qsizetype i = 0; i < taken; ++i) {
        Cell& cell = result[candidates[i]];
        cell.alpha = 1;
        // Swings between 0.3 and 1; the index shifts the phase so that the signals do not pulse
        // together.
        cell.signal = 0.65 + 0.35 * std::sin(2.1 * static_cast<double>(i) + 1.6 * t);
    }
    return result;
}

// Returns an opacity step from 0 to 16, where 0 means not drawn. A cell with alpha 1 and signal
// 0.75 gets 4 steps of ink here and 12 of accent in accentPath.
int inkPath(const Cell& cell)
{
    if (cell.signal >= 1)
        return 0;
    return std::min(16, static_cast<int>(std::round((1 - cell.signal) * cell.alpha * 16)));
}

int accentPath(const Cell& cell)
{
    if (cell.signal <= 0)
        return 0;
    return std::min(16, static_cast<int>(std::round(cell.signal * 16)));
}

} // namespace TideField

PixelField::PixelField(double pitch, int signalCount, QWidget* parent, Supabase::Clock* clock)
    : QWidget(parent)
    , m_pitch(pitch)
    , m_signals(signalCount)
    , m_clock(clock ? clock : Supabase::Clock::system())
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, [this] {
        updateTimer();
        update();
    });
}

double PixelField::frameTime() const
{
    // Reduced motion uses one fixed time, which gives a still picture.
    if (DesignTheme::shared().reduceMotion())
        return 3;
    if (!m_started)
        return 0;
    return static_cast<double>((m_clock->monotonic() - *m_started).count()) / 1000.0;
}

bool PixelField::isAnimating() const
{
    return m_timer->isActive();
}

void PixelField::updateTimer()
{
    const bool run = isVisible() && !DesignTheme::shared().reduceMotion() && window()->isActiveWindow();
    // Starts the timer only when it is idle, because starting a running QTimer begins its interval
    // again.
    if (run && !m_timer->isActive())
        m_timer->start();
    else if (!run)
        m_timer->stop();
}

void PixelField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show sets the start, so a field shown again continues with the clock and does
    // not begin from zero.
    if (!m_started)
        m_started = m_clock->monotonic();
    updateTimer();
}

void PixelField::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void PixelField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        updateTimer();
}

void PixelField::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Rounds up so that a partly visible column is drawn too: width 100 at pitch 8 gives 13
    // columns.
    const int columns = static_cast<int>(std::ceil(width() / m_pitch));
    const int rows = static_cast<int>(std::ceil(height() / m_pitch));
    const auto field = TideField::cells(columns, rows, m_signals, frameTime());
    // Collects the squares by opacity step, so each step needs one fill instead of one per cell.
    // Index 0 stays unused.
    std::array<QPainterPath, 17> ink;
    std::array<QPainterPath, 17> accent;
    // Leaves one pixel free on each side of a square, so the pitch must be greater than 2. Pitch 8
    // gives side 6 and radius 1.5.
    const double side = m_pitch - 2;
    const double radius = std::min(0.25 * side, 2.0);
    for (const auto& cell : field) {
        const QRectF square(cell.x * m_pitch + 1, cell.y * m_pitch + 1, side, side);
        if (const int k = TideField::inkPath(cell); k >= 1)
            ink[static_cast<std::size_t>(k)].addRoundedRect(square, radius, radius);
        if (const int j = TideField::accentPath(cell); j >= 1)
            accent[static_cast<std::size_t>(j)].addRoundedRect(square, radius, radius);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor inkColour = Colors::named(u"Ink");
    QColor accentColour = DesignTheme::shared().personalAccent();
    for (std::size_t k = 1; k <= 16; ++k) {
        if (ink[k].isEmpty())
            continue;
        // Ink reaches at most a quarter opacity, with step 8 giving 0.125, while accent steps go
        // up to full opacity.
        inkColour.setAlphaF(static_cast<float>(std::min(0.25, static_cast<double>(k) / 16.0 * 0.25)));
        painter.fillPath(ink[k], inkColour);
    }
    for (std::size_t j = 1; j <= 16; ++j) {
        if (accent[j].isEmpty())
            continue;
        accentColour.setAlphaF(static_cast<float>(static_cast<double>(j) / 16.0));
        painter.fillPath(accent[j], accentColour);
    }
}
