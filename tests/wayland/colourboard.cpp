// Paints the test board over every monitor, for the Wayland end-to-end test: one full-screen
// window a monitor, each painting its part of the board in screen coordinates.

#include "colourboard.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

class Board final : public QWidget {
public:
    explicit Board(QPoint origin)
        : m_origin(origin)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace tinctor;
        constexpr int cell = test::BoardCell;
        QPainter painter(this);
        // Cells start at multiples of the cell size on the screen, not in the window.
        for (int top = -(m_origin.y() % cell); top < height(); top += cell)
            for (int left = -(m_origin.x() % cell); left < width(); left += cell) {
                const SampledColour c =
                    test::boardColourAt(m_origin.x() + left, m_origin.y() + top);
                painter.fillRect(left, top, cell, cell, QColor(redOf(c), greenOf(c), blueOf(c)));
            }
    }

private:
    QPoint m_origin;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    std::vector<std::unique_ptr<Board>> boards;
    for (QScreen* screen : QGuiApplication::screens()) {
        auto board = std::make_unique<Board>(screen->geometry().topLeft());
        board->setWindowTitle(QStringLiteral("colourboard"));
        board->setScreen(screen);
        board->setGeometry(screen->geometry());
        board->showFullScreen();
        boards.push_back(std::move(board));
    }
    return QApplication::exec();
}
