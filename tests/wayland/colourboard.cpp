// Paints the test board over every monitor, for the Wayland end-to-end test: one full-screen
// window a monitor, each painting its part of the board in the monitor's own pixels, whatever
// its scale, at the monitor's place on the board (colourboard.h): BoardMonitors, or with --scaled
// ScaledBoardMonitors.
//
// With --heartbeat, a small square on each monitor changes colour ten times a second, so that
// the compositor keeps sending frames of every monitor.

#include "colourboard.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int HeartbeatMs = 100;

// Where the heartbeat square lies on a monitor of pixels: near the bottom-left corner, clear of
// the places the test points at.
QRect heartbeatSquare(QSize pixels)
{
    constexpr int side = tinctor::test::HeartbeatSide;
    return {tinctor::test::HeartbeatLeft, pixels.height() - tinctor::test::HeartbeatAboveBottom,
            side, side};
}

QColor colourOf(tinctor::SampledColour c)
{
    return QColor(tinctor::redOf(c), tinctor::greenOf(c), tinctor::blueOf(c));
}

class Board final : public QWidget {
public:
    Board(QPoint origin, bool heartbeat)
        : m_origin(origin)
        , m_heartbeat(heartbeat)
    {
        if (heartbeat) {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &Board::beat);
            timer->start(HeartbeatMs);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace tinctor;
        constexpr int cell = test::BoardCell;
        QPainter painter(this);
        // Paint in the monitor's pixels, not the window's scaled units.
        const qreal ratio = devicePixelRatioF();
        painter.scale(1 / ratio, 1 / ratio);
        const QSize pixels = pixelSize();
        // Cells start at multiples of the cell size on the board, not in the window.
        for (int top = -(m_origin.y() % cell); top < pixels.height(); top += cell)
            for (int left = -(m_origin.x() % cell); left < pixels.width(); left += cell)
                painter.fillRect(
                    left, top, cell, cell,
                    colourOf(test::boardColourAt(m_origin.x() + left, m_origin.y() + top)));
        if (m_heartbeat)
            painter.fillRect(heartbeatSquare(pixels), m_beats % 2 == 0 ? Qt::black : Qt::white);
    }

private:
    QSize pixelSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

    void beat()
    {
        ++m_beats;
        const qreal ratio = devicePixelRatioF();
        const QRect square = heartbeatSquare(pixelSize());
        update(QRectF(QPointF(square.topLeft()) / ratio, QSizeF(square.size()) / ratio)
                   .toAlignedRect());
    }

    QPoint m_origin;
    bool m_heartbeat;
    unsigned m_beats = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool heartbeat = arguments.contains(QStringLiteral("--heartbeat"));
    const auto& monitors = arguments.contains(QStringLiteral("--scaled"))
                               ? tinctor::test::ScaledBoardMonitors
                               : tinctor::test::BoardMonitors;
    std::vector<std::unique_ptr<Board>> boards;
    for (QScreen* screen : QGuiApplication::screens()) {
        const auto monitor = std::find_if(monitors.begin(), monitors.end(), [&](const auto& m) {
            return screen->name() == QLatin1String(m.connector);
        });
        if (monitor == monitors.end()) {
            std::fprintf(stderr, "colourboard: no monitor %s on the board\n",
                         qPrintable(screen->name()));
            return 1;
        }
        auto board = std::make_unique<Board>(QPoint(monitor->x, monitor->y), heartbeat);
        board->setWindowTitle(QStringLiteral("colourboard"));
        board->setScreen(screen);
        board->setGeometry(screen->geometry());
        board->showFullScreen();
        boards.push_back(std::move(board));
    }
    return QApplication::exec();
}
