// The floor of any Qt Widgets program, against which the measurements put the real one:
//
//     tinctor_floor timer   an empty window whose timer wakes it five times a second, doing nothing
//     tinctor_floor label   an empty window showing one label (the start-up floor)
//
// Both windows are titled "Floor" and as large as the main window.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

constexpr int Width = 364;
constexpr int Height = 265;
constexpr int TickMs = 200;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "label") == 0;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(Width, Height);
    QTimer timer;
    if (label) {
        auto* text = new QLabel(QStringLiteral("Floor"), &window);
        text->move(10, 10);
    } else {
        QObject::connect(&timer, &QTimer::timeout, &window, [] {});
        timer.start(TickMs);
    }
    window.show();
    return QApplication::exec();
}
