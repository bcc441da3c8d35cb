#include "ui/form/formlabel.h"
#include "ui/form/readoutlayer.h"

#include <QFrame>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

using namespace tinctor;

// A panel's readouts painted by the panel in one pass must show exactly what the labels show when
// each paints itself, after a new text as on first showing, at the screen's device pixel ratio
// (the suite runs this at 1 and at 2); and a tick's new texts cost the panel one paint, the
// labels none.
class TestReadoutLayer final : public QObject {
    Q_OBJECT

private slots:
    void newTextsShowAsTheLabelsWouldPaintThem_data();
    void newTextsShowAsTheLabelsWouldPaintThem();
    void noLayerWhereAControlOverlapsAReadout();
};

namespace {

struct LabelDesign {
    QRect place;
    QColor back; // invalid: transparent, a caption
    QColor fore; // invalid: the palette's
    bool bold;
    Qt::Alignment alignment;
    const char* text;
};

// Two rows of the capture panel: a decimal, a hexadecimal and a percentage readout, then the
// packed number, a caption between, and the HTML code.
const std::array<LabelDesign, 6> Design{{
    {{64, 40, 89, 17}, QColor(0, 0, 255), Qt::white, true, Qt::AlignHCenter, "0"},
    {{160, 40, 89, 17}, QColor(128, 128, 255), {}, true, Qt::AlignHCenter, "0"},
    {{256, 40, 81, 17}, QColor(128, 128, 255), {}, false, Qt::AlignHCenter, "0"},
    {{64, 64, 145, 17}, QColor(224, 224, 224), {}, true, Qt::AlignHCenter, "0"},
    {{216, 64, 33, 17}, {}, {}, false, Qt::AlignRight, "HTML"},
    {{256, 64, 81, 17}, Qt::white, {}, false, Qt::AlignHCenter, "000000"},
}};
constexpr std::array<int, 5> Readouts{0, 1, 2, 3, 5};

class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Panel {
    std::unique_ptr<QFrame> frame;
    std::vector<ui::FormLabel*> labels;
    ui::ReadoutLayer* layer = nullptr;
};

Panel makePanel(bool withLayer)
{
    Panel panel;
    panel.frame = std::make_unique<QFrame>();
    panel.frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel.frame->setAutoFillBackground(true);
    QPalette shades = panel.frame->palette();
    shades.setColor(QPalette::Window, QColor(240, 240, 240));
    panel.frame->setPalette(shades);
    panel.frame->setFixedSize(700, 200);
    for (const LabelDesign& design : Design) {
        auto* label = new ui::FormLabel(panel.frame.get());
        label->setGeometry(design.place);
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        font.setPointSizeF(7.5);
        font.setBold(design.bold);
        label->setFont(font);
        label->setAlignment(design.alignment | Qt::AlignVCenter);
        label->setText(QString::fromLatin1(design.text));
        if (design.back.isValid()) {
            label->setBorder(true);
            label->setBackground(design.back);
        }
        if (design.fore.isValid()) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, design.fore);
            label->setPalette(palette);
        }
        panel.labels.push_back(label);
    }
    if (withLayer) {
        const auto& l = panel.labels;
        panel.layer = ui::ReadoutLayer::over({l[0], l[1], l[2], l[3], l[5]});
    }
    return panel;
}

// What the window shows: the pixels flushed to it, not a fresh rendering. The offscreen screen
// gives at most the window's size in device pixels, from its top-left corner: the panels are
// made twice as large as their labels need, so that this holds every label at a ratio of 2 too.
QImage shown(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace

void TestReadoutLayer::newTextsShowAsTheLabelsWouldPaintThem_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("next");

    // clang-format off
    QTest::newRow("a colour")          << QStringList{"18", "AB", "94", "15772434", "12ABF0"}
                                       << QStringList{"240", "F0", "7", "1", "0C0B0A"};
    QTest::newRow("widest, then narrow") << QStringList{"255", "FF", "100", "-2147483648", "FFFFFF"}
                                       << QStringList{"1", "1", "1", "11", "111111"};
    QTest::newRow("some stay")         << QStringList{"0", "00", "0", "0", "000000"}
                                       << QStringList{"0", "7A", "0", "1234567", "000000"};
    // clang-format on
}

void TestReadoutLayer::newTextsShowAsTheLabelsWouldPaintThem()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, next);

    Panel reference = makePanel(false);
    Panel layered = makePanel(true);
    QVERIFY(layered.layer != nullptr);
    for (Panel* panel : {&reference, &layered}) {
        panel->frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel->frame.get()));
    }
    PaintCount layerPaints;
    PaintCount labelPaints;
    layered.frame->installEventFilter(&layerPaints);
    for (ui::FormLabel* label : layered.labels)
        label->installEventFilter(&labelPaints);

    for (const QStringList& step : {texts, next}) {
        for (Panel* panel : {&reference, &layered}) {
            for (int i = 0; i < int(Readouts.size()); ++i) {
                QLabel& label = *panel->labels[std::size_t(Readouts[std::size_t(i)])];
                const QByteArray text = step[i].toLatin1();
                ui::writeReadout(panel->layer, label, ShortText(text.constData()));
            }
            ui::repaintReadouts(panel->layer);
        }
        const int before = layerPaints.paints;
        QTRY_COMPARE(layerPaints.paints, before + 1);
        QTRY_COMPARE(shown(*layered.frame), shown(*reference.frame));
        QCOMPARE(labelPaints.paints, 0);
        for (int i = 0; i < int(Readouts.size()); ++i)
            QCOMPARE(layered.labels[std::size_t(Readouts[std::size_t(i)])]->text(), step[i]);
    }
    // A whole repaint, as when the window is uncovered, draws the borders too.
    layered.frame->repaint();
    reference.frame->repaint();
    QCOMPARE(shown(*layered.frame), shown(*reference.frame));
}

void TestReadoutLayer::noLayerWhereAControlOverlapsAReadout()
{
    Panel panel = makePanel(false);
    // A control across two readouts: the panel, painting them under its controls, would hide
    // them.
    auto* other = new QFrame(panel.frame.get());
    other->setGeometry(150, 30, 20, 60);
    const auto& l = panel.labels;
    QCOMPARE(ui::ReadoutLayer::over({l[0], l[1], l[2]}), nullptr);
    QVERIFY(l[0]->updatesEnabled());
}

QTEST_MAIN(TestReadoutLayer)
#include "tst_readoutlayer.moc"
