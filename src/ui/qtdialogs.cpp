#include "qtdialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace tinctor::ui {

namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Window managers draw a title in a bold face of their own, up to about 11 points (openbox 8,
// GNOME 11), between the window's icon on the left and its buttons on the right.
constexpr qreal TitlePoints = 11;
constexpr int TitleBarButtonsRoom = 120;

// A message box is as wide as its text, which may be a word or two: its title would then be cut
// or, under openbox, not shown at all. The box is made wide enough for the whole title.
void makeRoomForTitle(QMessageBox& box, const QString& title)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(std::max(titleFont.pointSizeF(), TitlePoints));
    const int outerWidth = QFontMetrics(titleFont).horizontalAdvance(title) + TitleBarButtonsRoom;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const QMargins margins = grid->contentsMargins();
    const int room = outerWidth - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QtDialogs::~QtDialogs()
{
    setBusyPointer(false);
}

void QtDialogs::showMessage(QWidget* parent, const QString& prompt, MessageIcon icon,
                            const QString& title)
{
    QMessageBox box(toQt(icon), title, prompt, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    makeRoomForTitle(box, title);
    box.exec();
}

QString QtDialogs::askText(QWidget* parent, const QString& prompt, const QString& title,
                           const QString& defaultAnswer)
{
    bool confirmed = false;
    const QString answer =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultAnswer, &confirmed);
    return confirmed ? answer : QString();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::setBusyPointer(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace tinctor::ui
