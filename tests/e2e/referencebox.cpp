// Shows the toolkit's own warning box, with the title and text given and one OK button, and ends
// with status 0 when it is answered. The end-to-end tests compare the program's message boxes
// with what this draws.

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: tinctor_referencebox TITLE TEXT\n", stderr);
        return 2;
    }
    QMessageBox box(QMessageBox::Warning, arguments[1], arguments[2], QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}
