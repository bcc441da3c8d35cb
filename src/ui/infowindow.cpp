/*
 * Shows the program's card as a modal dialog built from its form. The constructor builds the form,
 * caches the icon label, copies the main window's title and icon through load, and wires the ways
 * to close the dialog. Those are the close button, a click on the background image or on the
 * dialog itself, and Return or Enter in the drop-down. run fills the description and lists through
 * prepare only at that point, then blocks in exec until the dialog is closed.
 */
#include "infowindow.h"

#include "accessibility.h"
#include "controlnames.h"
#include "infowindowform.h"
#include "texts.h"
#include "windowplacement.h"

#include "ui/form/formaccess.h"
#include "ui/form/formbuilder.h"
#include "ui/form/formlabel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <array>

namespace tinctor::ui {

namespace {

constexpr int IconSize = 32;

} // namespace

InfoWindow::InfoWindow(QWidget& mainWindow)
    : QDialog(&mainWindow)
    , m_ownIcon(QStringLiteral(":/card.png"))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildForm(infoWindowForm(), *this);
    describeInfoWindow(*this);
    setWindowIcon(m_ownIcon);
    // Cached before load, whose call to showIcon draws into it.
    m_icon = &control<FormLabel>(*this, infoform::Icon);
    load(mainWindow);

    auto& close = control<QPushButton>(*this, infoform::CloseButton);
    connect(&close, &QPushButton::clicked, this, &QDialog::accept);
    connect(&control<FormLabel>(*this, infoform::Background), &FormLabel::clicked, this,
            &QDialog::accept);
    // Clicking the icon label shows the card's own icon, and clicking either name label puts the
    // program's icon back.
    connect(m_icon, &FormLabel::clicked, this, [this] { showIcon(m_ownIcon); });
    for (int i = 0; i < 2; ++i)
        connect(&control<FormLabel>(*this, infoform::NameLabels[i]), &FormLabel::clicked, this,
                [this] { showIcon(m_programIcon); });
    control<QComboBox>(*this, infoform::Details).installEventFilter(this);
}

void InfoWindow::load(QWidget& mainWindow)
{
    m_programIcon = mainWindow.windowIcon();
    showIcon(m_programIcon);
    auto& name = control<FormLabel>(*this, infoform::NameLabels[0]);
    auto& shadow = control<FormLabel>(*this, infoform::NameLabels[1]);
    name.setText(mainWindow.windowTitle());
    // The second name label holds the same title as a shadow. Both are resized to fit the title
    // before the window is centred.
    shadow.setText(name.text());
    name.adjustSize();
    shadow.adjustSize();
    centreOnScreen(*this);
}

void InfoWindow::prepare()
{
    control<QLabel>(*this, infoform::Description).setText(QString::fromUtf8(text::InfoDescription));
    auto& list = control<QListWidget>(*this, infoform::CodeList);
    for (const char* line : text::InfoCodeLines)
        list.addItem(QString::fromUtf8(line));
    auto& dropDown = control<QComboBox>(*this, infoform::Details);
    for (const char* line : text::InfoDetailLines)
        dropDown.addItem(QString::fromUtf8(line));
    // Opening it shows every line at once.
    dropDown.setMaxVisibleItems(dropDown.count());
    // No line is selected until one is chosen.
    dropDown.setCurrentIndex(-1);
    dropDown.setFocus();
}

void InfoWindow::run()
{
    prepare();
    exec();
}

void InfoWindow::showIcon(const QIcon& icon)
{
    m_icon->setPixmap(icon.pixmap(IconSize, IconSize));
}

void InfoWindow::mousePressEvent(QMouseEvent* event)
{
    // A click anywhere on the window's own background closes it.
    if (event->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mousePressEvent(event);
}

bool InfoWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Return and Enter close the dialog and are consumed; every other event goes on as usual.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tinctor::ui
