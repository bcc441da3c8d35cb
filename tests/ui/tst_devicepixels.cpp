#include "ui/form/formbuilder.h"
#include "ui/form/formlabel.h"
#include "ui/infowindow.h"
#include "ui/mainwindowform.h"

#include "pixelboxes.h"
#include "windowtestcase.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tinctor;

// Every window as a screen of each device pixel ratio shows it, looked at pixel by pixel: each
// bordered box with its four sides whole and equally thick, its fill inside and never past the
// border, each sunken frame and each line on whole device pixels; first painted whole, then
// after new texts have repainted the readouts alone, as a capture tick does.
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

// The readouts' insides, in the window's coordinates: what a new text repaints.
QRegion readoutInsides(const QWidget& window)
{
    QRegion insides;
    for (const auto* label : window.findChildren<ui::FormLabel*>()) {
        if (label->hasBorder() && label->autoFillBackground() && label->isVisibleTo(&window))
            insides += label->contentsRect().translated(label->mapTo(&window, QPoint()));
    }
    return insides;
}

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
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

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

    // New texts repaint the readouts' insides only, over what was there.
    const QRegion insides = readoutInsides(*window);
    writeWidestTexts(*window);
    QApplication::processEvents();
    // What render() paints of a region lands with the region's top-left corner at the offset.
    window->render(&picture, insides.boundingRect().topLeft(), insides);
    check(picture, "after new texts");
}

QTEST_MAIN(TestDevicePixels)
#include "tst_devicepixels.moc"
