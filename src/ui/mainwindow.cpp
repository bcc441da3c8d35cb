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

#include <vector>

namespace tinctor::ui {

namespace {

constexpr std::array CopyItems{"Colore RGB", "Colore Hex", "Colore Percent.", "Colore Lungo",
                               "Colore HTML"};

QMenu* makeCopyMenu(QWidget& window)
{
    auto* menu = new QMenu(QStringLiteral("copia"), &window);
    menu->setObjectName(mainform::CopyMenu.toString());
    for (std::size_t i = 0; i < CopyItems.size(); ++i) {
        QAction* item = menu->addAction(QString::fromLatin1(CopyItems[i]));
        item->setObjectName(mainform::CopyItems[static_cast<int>(i)].toString());
        item->setData(static_cast<int>(i));
    }
    return menu;
}

} // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_loop(new CaptureLoop(this))
{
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
    capturePanel.hide();
    m_mode = std::make_unique<ModeSwitch>(modeButton, capturePanel, compositionPanel);
    m_capture = std::make_unique<CapturePanel>(*this, *m_loop);
    m_composition = std::make_unique<CompositionPanel>(*this);
    m_find = std::make_unique<FindCommand>(*this, m_dialogs, *m_mode, modeButton, *m_composition);
    m_clipboard = std::make_unique<ClipboardExport>(*this, m_dialogs, *m_mode);
    connectButtons();
    connectCopies();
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
    connect(m_copyMenu, &QMenu::aboutToHide, m_loop, &CaptureLoop::release);
    connect(m_loop, &CaptureLoop::sampled, this,
            [this](SampledColour colour) { m_capture->showSample(colour); });
    // Queued: the message comes after the handler that switched capture on has finished.
    connect(
        m_loop, &CaptureLoop::unavailable, this,
        [this](const QString& text) {
            m_dialogs.showMessage(this, text, MessageIcon::Warning, ApplicationTitle);
        },
        Qt::QueuedConnection);
    for (int i = 0; i < 3; ++i)
        connect(&m_composition->bar(i), &QScrollBar::valueChanged, this,
                [this, i] { m_composition->barChanged(i); });
}

void MainWindow::connectCopies()
{
    for (QAction* item : m_copyMenu->actions()) {
        const auto format = static_cast<CopyFormat>(item->data().toInt());
        connect(item, &QAction::triggered, this,
                [this, format] { m_clipboard->copyFormat(format); });
    }
    // The readouts that copy themselves on a click; the percentages and the capture panel's
    // HTML code copy only through the menu.
    using namespace mainform;
    std::vector<ControlName> readouts{CapturePacked, CompositionPacked, CompositionHtml};
    for (ControlName array : {CaptureDecimal, CaptureHex, CompositionDecimal, CompositionHex})
        for (int i = 0; i < 3; ++i)
            readouts.push_back(array[i]);
    for (ControlName name : readouts) {
        auto* readout = &control<FormLabel>(*this, name);
        connect(readout, &FormLabel::clicked, this,
                [this, readout] { m_clipboard->copyReadout(*readout); });
    }
}

void MainWindow::showInfo()
{
    InfoWindow card(*this);
    card.run();
}

void MainWindow::exit()
{
    close();
    QApplication::quit();
}

} // namespace tinctor::ui
