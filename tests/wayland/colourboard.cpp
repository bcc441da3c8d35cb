// Paints the test board over every monitor, for the Wayland end-to-end test: one full-screen
// window a monitor, each painting its part of the board in the monitor's own pixels, whatever
// its scale, at the monitor's place on the board (colourboard.h): BoardMonitors, or with --scaled
// ScaledBoardMonitors.
//
// With --heartbeat, a small square on each monitor changes colour ten times a second, so that
// the compositor keeps sending frames of every monitor.
//
// With --ready FILE, the file is made once every monitor's board has been painted whole in that
// monitor's pixels: a session waits for it before its test reads the board.

#include "colourboard.h"

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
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
    Board(QPoint origin, QSize monitorPixels, bool heartbeat)
        : m_origin(origin)
        , m_monitorPixels(monitorPixels)
        , m_heartbeat(heartbeat)
    {
        if (heartbeat) {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &Board::beat);
            timer->start(HeartbeatMs);
        }
    }

    // Painted whole in every pixel of its monitor, since its size or scale last changed.
    bool shownWhole() const
    {
        return pixelSize() == m_monitorPixels && m_paintedWhole == paintedAs();
    }

protected:
    void paintEvent(QPaintEvent* event) override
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
        if (event->rect() == rect())
            m_paintedWhole = paintedAs();
    }

private:
    QSize pixelSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

    std::pair<QSize, qreal> paintedAs() const { return {size(), devicePixelRatioF()}; }

    void beat()
    {
        ++m_beats;
        const qreal ratio = devicePixelRatioF();
        const QRect square = heartbeatSquare(pixelSize());
        update(QRectF(QPointF(square.topLeft()) / ratio, QSizeF(square.size()) / ratio)
                   .toAlignedRect());
    }

    QPoint m_origin;
    QSize m_monitorPixels;
    bool m_heartbeat;
    unsigned m_beats = 0;
    std::pair<QSize, qreal> m_paintedWhole;
};

// Makes readyFile, when named, the first time every board is shown whole.
void announceShown(const std::vector<std::unique_ptr<Board>>& boards, const QString& readyFile)
{
    if (readyFile.isEmpty())
        return;
    auto* check = new QTimer(qApp);
    QObject::connect(check, &QTimer::timeout, qApp, [&boards, readyFile, check] {
        const bool shown = std::all_of(boards.begin(), boards.end(),
                                       [](const auto& board) { return board->shownWhole(); });
        if (!shown)
            return;
        if (!QFile(readyFile).open(QIODevice::WriteOnly))
            std::fprintf(stderr, "colourboard: cannot make %s\n", qPrintable(readyFile));
        check->stop();
    });
    check->start(HeartbeatMs);
}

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
        auto board = std::make_unique<Board>(QPoint(monitor->x, monitor->y),
                                             QSize(monitor->width, monitor->height), heartbeat);
        board->setWindowTitle(QStringLiteral("colourboard"));
        board->setScreen(screen);
        board->setGeometry(screen->geometry());
        board->showFullScreen();
        boards.push_back(std::move(board));
    }
    const qsizetype ready = arguments.indexOf(QStringLiteral("--ready"));
    announceShown(boards, ready >= 0 ? arguments.value(ready + 1) : QString());
    return QApplication::exec();
}
