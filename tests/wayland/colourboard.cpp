// Paints the test board over the whole screen, for the Wayland end-to-end test.

#include "colourboard.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Board final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); y += tinctor::test::BoardCell)
            for (int x = 0; x < width(); x += tinctor::test::BoardCell) {
                const tinctor::SampledColour c = tinctor::test::boardColourAt(x, y);
                painter.fillRect(
                    x, y, tinctor::test::BoardCell, tinctor::test::BoardCell,
                    QColor(tinctor::redOf(c), tinctor::greenOf(c), tinctor::blueOf(c)));
            }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Board board;
    board.setWindowTitle(QStringLiteral("colourboard"));
    board.showFullScreen();
    return QApplication::exec();
}
