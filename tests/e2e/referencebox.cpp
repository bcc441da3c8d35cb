// Shows the toolkit's own warning box, with the title and text given and one OK button, and ends
// with status 0 when it is answered. The end-to-end tests compare the program's message boxes
// with what this draws. Given a width, the box is made that wide by a spacer across its grid, the
// way the program widens a box for its title.

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fputs("usage: tinctor_referencebox TITLE TEXT [WIDTH]\n", stderr);
        return 2;
    }
    QMessageBox box(QMessageBox::Warning, arguments[1], arguments[2], QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (arguments.size() == 4) {
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        const QMargins margins = grid->contentsMargins();
        const int room = arguments[3].toInt() - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}
