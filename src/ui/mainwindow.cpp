/*
 * Builds the main window from its form and creates the objects that hold the program's state.
 * These are the mode switch, the capture panel fed by the capture loop, the composition panel, the
 * find command and the clipboard export. The constructor's order is needed: the form must exist
 * before any control lookup. The mode switch and both panels must exist before the find command
 * and clipboard export that take them. connectButtons then wires the buttons, the copy menu and
 * the loop's signals, and connectCopies wires the menu items and the clickable readouts to the
 * clipboard export.
 */
#include "mainwindow.h"

#include "accessibility.h"
#include "capturepanel.h"
#include "clipboardexport.h"
#include "compositionpanel.h"
#include "controlnames.h"
#include "dialogs.h"
#include "findcommand.h"
#include "infowindow.h"
#include "mainwindowform.h"
#include "modeswitch.h"
#include "programicon.h"
#include "texts.h"

#include "ui/form/formaccess.h"
#include "ui/form/formbuilder.h"
#include "ui/form/formlabel.h"
#include "ui/form/returnclicks.h"

#include "capture/captureloop.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <optional>
#include <vector>

namespace tinctor::ui {

namespace {

// The menu's items, in the copy formats' order; each item's data is its row.
QMenu* makeCopyMenu(QWidget& window)
{
    // Parented to the window, so the menu is destroyed with it.
    auto* menu = new QMenu(QString::fromUtf8(text::CopyMenuTitle), &window);
    menu->setObjectName(mainform::CopyMenu.toString());
    for (std::size_t row = 0; row < text::CopyFormats.size(); ++row) {
        const text::CopyFormat& format = text::CopyFormats[row];
        QAction* item = menu->addAction(QString::fromUtf8(format.menuText));
        item->setObjectName(format.objectName.toString());
        // connectCopies reads this row back to find each item's format.
        item->setData(static_cast<int>(row));
    }
    return menu;
}

// Which readout label copies which field when it is clicked.
struct ClickedReadout {
    ControlName label;
    ReadoutField field;
};

// The readouts of a panel that copy themselves on a click: the decimal and hexadecimal ones, the
// packed number and, where given, the HTML code. The percentages, and the capture panel's HTML
// code, copy only through the menu.
std::vector<ClickedReadout> clickedReadouts(ControlName decimal, ControlName hex,
                                            ControlName packed,
                                            std::optional<ControlName> html = std::nullopt)
{
    // Decimal and hex entries alternate for channels 0 to 2, then comes packed, then HTML if
    // given. That makes 7 entries for the capture panel and 8 for the composition panel.
    std::vector<ClickedReadout> clicks;
    for (int i = 0; i < 3; ++i) {
        clicks.push_back({decimal[i], {ReadoutKind::Decimal, i}});
        clicks.push_back({hex[i], {ReadoutKind::Hex, i}});
    }
    clicks.push_back({packed, {ReadoutKind::Packed}});
    if (html)
        clicks.push_back({*html, {ReadoutKind::Html}});
    return clicks;
}

} // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_loop(new CaptureLoop(this))
{
    // A title bar with system menu, minimize and close buttons, and no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildForm(mainWindowForm(), *this);
    describeMainWindow(*this);
    setWindowIcon(programIcon());
    m_copyMenu = makeCopyMenu(*this);

    auto& capturePanel = control<QWidget>(*this, mainform::CapturePanel);
    auto& compositionPanel = control<QWidget>(*this, mainform::CompositionPanel);
    auto& modeButton = control<QPushButton>(*this, mainform::ModeButton);
    // Both panels share one place in the form, and the mode switch is given them together with its
    // button.
    m_mode = std::make_unique<ModeSwitch>(modeButton, capturePanel, compositionPanel);
    m_capture = std::make_unique<CapturePanel>(*this, *m_loop);
    m_composition = std::make_unique<CompositionPanel>(*this);
    m_find = std::make_unique<FindCommand>(*this, m_dialogs, *m_mode, modeButton, *m_composition);
    m_clipboard = std::make_unique<ClipboardExport>(*this, m_dialogs, *m_mode, m_capture->texts(),
                                                    m_composition->texts());
    connectButtons();
    connectCopies();
    // Focus starts on the first composition bar, which also has tab index 0 in the form.
    m_composition->bar(0).setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectButtons()
{
    using namespace mainform;
    auto button = [this](ControlName name) -> QPushButton& {
        return control<QPushButton>(*this, name);
    };
    auto* returnClicks = new ReturnClicks(this);
    // Only buttons that exist at this point are watched, that is, those the form created.
    for (QPushButton* each : findChildren<QPushButton*>())
        returnClicks->watch(*each);
    connect(&button(CaptureButton), &QPushButton::clicked, this,
            [this] { m_capture->toggleCapture(); });
    connect(&button(FindButton), &QPushButton::clicked, this, [this] { m_find->run(); });
    connect(&button(ModeButton), &QPushButton::clicked, this, [this] { m_mode->toggle(); });
    connect(&button(InfoButton), &QPushButton::clicked, this, &MainWindow::showInfo);
    connect(&button(ExitButton), &QPushButton::clicked, this, &MainWindow::exit);
    connect(&button(CopyButton), &QPushButton::clicked, this,
            [this] { m_copyMenu->popup(QCursor::pos()); });
    // The menu opens under the pointer: what it copies is the colour the pointer showed as it
    // opened, not the menu's own pixels.
    connect(m_copyMenu, &QMenu::aboutToShow, m_loop, &CaptureLoop::hold);
    // The loop is released as the menu closes, whether or not an item was chosen.
    connect(m_copyMenu, &QMenu::aboutToHide, m_loop, &CaptureLoop::release);
    connect(m_loop, &CaptureLoop::sampled, this,
            [this](SampledColour colour) { m_capture->showSample(colour); });
    // Queued: the message comes after the handler that switched capture on has finished.
    connect(
        m_loop, &CaptureLoop::unavailable, this,
        [this](CaptureFault fault) {
            m_dialogs.showMessage(this, QString::fromUtf8(text::captureFault(fault)),
                                  MessageIcon::Warning, QString::fromUtf8(text::ApplicationTitle));
        },
        Qt::QueuedConnection);
    // Each bar passes its own index. With tracking off, a drag reports its value once, at release.
    for (int i = 0; i < 3; ++i)
        connect(&m_composition->bar(i), &QScrollBar::valueChanged, this,
                [this, i] { m_composition->barChanged(i); });
}

void MainWindow::connectCopies()
{
    for (QAction* item : m_copyMenu->actions()) {
        // The row stored by makeCopyMenu picks the format; at() throws if the row is out of range.
        const text::CopyFormat& format =
            text::CopyFormats.at(static_cast<std::size_t>(item->data().toInt()));
        connect(item, &QAction::triggered, this,
                [this, &format] { m_clipboard->copyFormat(format); });
    }
    // Every clicked readout label copies its field from the given panel's texts at the moment of
    // the click.
    const auto connectClicks = [this](const std::vector<ClickedReadout>& clicks,
                                      const ReadoutTexts& panel) {
        for (const ClickedReadout& click : clicks)
            connect(
                &control<FormLabel>(*this, click.label), &FormLabel::clicked, this,
                [this, &panel, field = click.field] { m_clipboard->copyReadout(panel, field); });
    };
    using namespace mainform;
    connectClicks(clickedReadouts(CaptureDecimal, CaptureHex, CapturePacked), m_capture->texts());
    connectClicks(
        clickedReadouts(CompositionDecimal, CompositionHex, CompositionPacked, CompositionHtml),
        m_composition->texts());
}

void MainWindow::showInfo()
{
    // A fresh card is made on the stack for each opening and destroyed when run returns.
    InfoWindow card(*this);
    card.run();
}

void MainWindow::exit()
{
    // The window is closed before the event loop is told to quit.
    close();
    QApplication::quit();
}

} // namespace tinctor::ui
