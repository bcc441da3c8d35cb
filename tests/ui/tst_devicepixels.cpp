#include "ui/form/formbuilder.h"
#include "ui/form/formlabel.h"
#include "ui/form/swatch.h"
#include "ui/infowindow.h"
#include "ui/mainwindowform.h"

#include "pixelboxes.h"
#include "windowtestcase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace tinctor;

// Every window as a screen of each device pixel ratio shows it, looked at pixel by pixel: each
// bordered box with its four sides whole and equally thick, its fill inside and never past the
// border, each sunken frame and each line on whole device pixels; first painted whole, then
// after a new colour has repainted what the toolkit repaints for it, as a capture tick does.
//
// On the offscreen platform the suite makes a screen of its own for each ratio (see main), and
// each window is shown on the screen of its row's ratio. Where the platform has one screen (Qt's
// minimal platform, for the Windows build) the window shows at 1 and is drawn at the row's ratio
// all the same: what is drawn depends only on the painter's ratio, but a control that asks for
// a repaint by its screen's ratio is then checked at 1 only.
class TestDevicePixels final : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void boxesOnWholePixels_data();
    void boxesOnWholePixels();
};

namespace {

constexpr qreal Ratios[]{1, 1.25, 1.5, 1.75, 2, 2.5, 3};

enum class Shown {
    Composition,     // the main window on its composition panel, readouts painted by the panel
    Capture,         // the same on its capture panel
    CompositionBare, // the form alone, on its composition panel: each readout paints itself
    CaptureBare,
    Information,
};

// The screens main() makes, one per ratio, named after it.
QString screenName(qreal ratio)
{
    return QStringLiteral("ratio %1").arg(ratio);
}

QScreen* screenAt(qreal ratio)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == screenName(ratio))
            return screen;
    return nullptr;
}

// What the toolkit repaints of a window and its controls, in the window's coordinates.
class Repaints final : public QObject {
public:
    explicit Repaints(QWidget& window)
        : m_window(window)
    {
        window.installEventFilter(this);
        for (QWidget* control : window.findChildren<QWidget*>())
            control->installEventFilter(this);
    }

    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint origin = widget == &m_window ? QPoint() : widget->mapTo(&m_window, QPoint());
        region += static_cast<QPaintEvent*>(event)->region().translated(origin);
        return false;
    }

private:
    QWidget& m_window;
};

// The widest text each readout shows.
void writeWidestTexts(QWidget& window)
{
    const std::pair<const char*, const char*> widest[]{
        {"RG", "255"},        {"DEC", "255"},    {"ex", "FF"},           {"ESA", "FF"},
        {"perr", "100"},      {"per", "100"},    {"Label4", "16777215"}, {"INTE", "16777215"},
        {"label3", "FFFFFF"}, {"HTM", "FFFFFF"},
    };
    for (auto* label : window.findChildren<ui::FormLabel*>()) {
        const QString name = label->objectName().section(u'(', 0, 0);
        for (const auto& [readout, text] : widest)
            if (name == QLatin1String(readout))
                label->setText(QLatin1String(text));
    }
}

} // namespace

void TestDevicePixels::boxesOnWholePixels_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<qreal>("ratio");
    const std::pair<Shown, const char*> windows[]{
        {Shown::Composition, "composition"},
        {Shown::Capture, "capture"},
        {Shown::CompositionBare, "composition, readouts alone"},
        {Shown::CaptureBare, "capture, readouts alone"},
        {Shown::Information, "information"},
    };
    for (const auto& [shown, name] : windows)
        for (const qreal ratio : Ratios)
            QTest::addRow("%s at %g", name, ratio) << shown << ratio;
}

void TestDevicePixels::boxesOnWholePixels()
{
    QFETCH(Shown, shown);
    QFETCH(qreal, ratio);

    QWidget bare;
    std::unique_ptr<ui::InfoWindow> card;
    QWidget* window = m_window.get();
    switch (shown) {
    case Shown::Composition:
        compose(18, 171, 240);
        break;
    case Shown::Capture:
        button(QStringLiteral("Command3"))->click();
        sample(0xF0A018);
        break;
    case Shown::CompositionBare:
    case Shown::CaptureBare:
        ui::buildForm(ui::mainWindowForm(), bare);
        bare.findChild<QWidget*>(QStringLiteral("CAPT"))->setVisible(shown == Shown::CaptureBare);
        bare.findChild<QWidget*>(QStringLiteral("COLO"))->setVisible(shown != Shown::CaptureBare);
        window = &bare;
        break;
    case Shown::Information:
        card = std::make_unique<ui::InfoWindow>(*m_window);
        card->prepare();
        window = card.get();
        break;
    }
    if (QScreen* screen = screenAt(ratio)) {
        window->setScreen(screen);
        window->move(screen->geometry().topLeft() + QPoint(20, 20));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (screenAt(ratio) != nullptr)
        QCOMPARE(window->devicePixelRatio(), ratio);

    const auto check = [&](const QImage& picture, const char* when) {
        QStringList faults;
        for (const test::PixelBox& box : test::boxesOf(*window))
            faults += test::faultsOf(picture, ratio, box);
        if (!faults.isEmpty()) {
            const QString file = QDir::temp().filePath(
                QStringLiteral("tst_devicepixels-%1.png").arg(QTest::currentDataTag()));
            picture.save(file);
            QFAIL(qPrintable(QStringLiteral("%1: %2 faults, the first: %3 (picture: %4)")
                                 .arg(QLatin1String(when))
                                 .arg(faults.size())
                                 .arg(faults.first(), file)));
        }
    };
    QVERIFY(!test::boxesOf(*window).empty());
    QImage picture = test::pictureOf(*window, ratio);
    check(picture, "painted whole");

    if (window->devicePixelRatio() != ratio)
        QSKIP("painted whole only: on a platform of one screen the window shows at a ratio of 1, "
              "and asks for its repaints as it would there");
    // A new colour (and the widest texts) through the program's own paths, where it has them;
    // then what the toolkit repainted for it, painted over the picture at the ratio.
    QApplication::processEvents();
    Repaints repaints(*window);
    switch (shown) {
    case Shown::Composition:
        compose(255, 255, 255);
        break;
    case Shown::Capture:
        sample(0xFFFFFF);
        break;
    case Shown::CompositionBare:
    case Shown::CaptureBare:
        writeWidestTexts(*window);
        for (auto* swatch : window->findChildren<ui::Swatch*>())
            swatch->setColour(0x12ABF0);
        break;
    case Shown::Information:
        QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("Image1")), Qt::LeftButton);
        break;
    }
    QTRY_VERIFY(!repaints.region.isEmpty());
    // What render() paints of a region lands with the region's top-left corner at the offset.
    window->render(&picture, repaints.region.boundingRect().topLeft(), repaints.region);
    check(picture, "after a new colour");
}

int main(int argc, char** argv)
{
    // Offscreen, a screen for each ratio, side by side and far apart.
    QTemporaryDir scratch;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && scratch.isValid()) {
        QJsonArray screens;
        QStringList factors;
        int left = 0;
        for (const qreal ratio : Ratios) {
            screens.append(QJsonObject{{"name", screenName(ratio)},
                                       {"x", left},
                                       {"y", 0},
                                       {"width", 4000},
                                       {"height", 3000}});
            factors << QStringLiteral("%1=%2").arg(screenName(ratio)).arg(ratio);
            left += 10000;
        }
        QFile config(scratch.filePath(QStringLiteral("screens.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
            qputenv("QT_SCREEN_SCALE_FACTORS", factors.join(u';').toUtf8());
        }
    }
    QApplication application(argc, argv);
    TestDevicePixels test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_devicepixels.moc"
