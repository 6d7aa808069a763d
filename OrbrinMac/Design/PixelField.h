#pragma once

#include <QList>
#include <QWidget>

#include <chrono>
#include <optional>

namespace Supabase {
class Clock;
}

class QTimer;

// The cell model of the pixel field: a pure function of the grid, the
// number of signals and the time.
namespace TideField {

struct Cell {
    int x;
    int y;
    double alpha;
    double signal;
    bool operator==(const Cell&) const = default;
};

double hash(double a, double b);
double noise(double px, double py, double pz);
QList<Cell> cells(int columns, int rows, int signalCount, double t);

// The opacity buckets (1 to 16) a cell joins; 0 for none.
int inkPath(const Cell& cell);
int accentPath(const Cell& cell);

} // namespace TideField

// A slowly moving background of small rounded squares whose density drifts
// like a tide, with a few pulsing squares in the accent colour. At most 20
// frames a second; still when the window is inactive or motion is reduced.
class PixelField final : public QWidget {
    Q_OBJECT
public:
    PixelField(double pitch, int signalCount, QWidget* parent = nullptr, Supabase::Clock* clock = nullptr);

    // The time of the frame drawn now, in seconds.
    double frameTime() const;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTimer();

    double m_pitch;
    int m_signals;
    Supabase::Clock* m_clock;
    std::optional<std::chrono::milliseconds> m_started;
    QTimer* m_timer;
};
