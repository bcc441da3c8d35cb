#include "ui/form/formdesign.h"
#include "ui/infowindow.h"
#include "ui/infowindowform.h"
#include "ui/mainwindow.h"
#include "ui/mainwindowform.h"

#include "scripteddialogs.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tinctor;

namespace {

// Texts the program writes into a control at run time, beside the one it was designed with: the
// widest each control can show.
struct LaterText {
    const char* window;
    const char* control;
    const char* text;
};

// clang-format off
constexpr LaterText LaterTexts[]{
    {"Form1",  "Command1",  "&Disattiva Capture"},
    {"Form1",  "Command3",  "&MAKE"},
    {"Form1",  "RG(0)",     "255"},
    {"Form1",  "ex(0)",     "FF"},
    {"Form1",  "perr(0)",   "100"},
    {"Form1",  "Label4",    "16777215"},
    {"Form1",  "label3",    "FFFFFF"},
    {"Form1",  "DEC(0)",    "255"},
    {"Form1",  "ESA(0)",    "FF"},
    {"Form1",  "per(0)",    "100"},
    {"Form1",  "INTE",      "16777215"},
    {"Form1",  "HTM",       "FFFFFF"},
    {"Varnel", "Label2",    "Tinctor - Elaborazione Colore"},
    {"Varnel", "Label1(0)", "Tinctor"},
    {"Varnel", "Label1(1)", "Tinctor"},
};
// clang-format on

bool hasCaption(const ui::ControlDesign& design)
{
    return (design.kind == ui::Kind::Label || design.kind == ui::Kind::Button) &&
           design.text[0] != '\0';
}

void addRows(const ui::FormDesign& form)
{
    for (const ui::ControlDesign& design : form.controls)
        if (hasCaption(design))
            QTest::addRow("%s %s", qPrintable(form.name.toString()),
                          qPrintable(design.name.toString()))
                << form.name.toString() << design.name.toString() << QString::fromUtf8(design.text);
}

// A label that sizes itself to its text fits it by its making; it is measured all the same.
bool sizesItself(const QString& window, const QString& control)
{
    for (const ui::FormDesign* form : {&ui::mainWindowForm(), &ui::infoWindowForm()})
        if (window == form->name.toString())
            for (const ui::ControlDesign& design : form->controls)
                if (control == design.name.toString())
                    return (design.look & ui::SizeToText) != 0;
    return false;
}

// The width the caption may take: a label's inside its border, a button's inside its frame
// where the style draws the caption.
int roomFor(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.features = button->autoDefault() ? QStyleOptionButton::AutoDefaultButton
                                                : QStyleOptionButton::None;
        option.text = button->text();
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    const auto& label = static_cast<const QLabel&>(control);
    return label.contentsRect().width() - 2 * label.margin();
}

int widthOf(const QWidget& control, const QString& text)
{
    // A button hides its access-key "&"; a label shows its text as it stands.
    const int flags = qobject_cast<const QPushButton*>(&control) ? Qt::TextShowMnemonic : 0;
    return static_cast<int>(std::ceil(QFontMetricsF(control.font()).size(flags, text).width()));
}

} // namespace

// Every caption of both windows shows whole in its designed box, measured with the font the
// control really resolves to.
class TestFormCaptions final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionsFit_data();
    void captionsFit();

private:
    QWidget& window(const QString& name) const
    {
        return name == QLatin1String("Form1") ? static_cast<QWidget&>(*m_main)
                                              : static_cast<QWidget&>(*m_card);
    }

    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<ui::MainWindow> m_main;
    std::unique_ptr<ui::InfoWindow> m_card;
    double m_tightest = 0;
    QString m_tightestCaption;
};

void TestFormCaptions::initTestCase()
{
    m_dialogs = std::make_unique<test::ScriptedDialogs>();
    m_main = std::make_unique<ui::MainWindow>(*m_dialogs);
    m_card = std::make_unique<ui::InfoWindow>(*m_main);
    m_card->prepare();
}

void TestFormCaptions::cleanupTestCase()
{
    qInfo("tightest caption in a fixed box: %s", qPrintable(m_tightestCaption));
    m_card.reset();
    m_main.reset();
}

void TestFormCaptions::captionsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");

    addRows(ui::mainWindowForm());
    addRows(ui::infoWindowForm());
    for (const LaterText& later : LaterTexts)
        QTest::addRow("%s %s \"%s\"", later.window, later.control, later.text)
            << QString::fromLatin1(later.window) << QString::fromLatin1(later.control)
            << QString::fromLatin1(later.text);
}

void TestFormCaptions::captionsFit()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, text);

    const auto* widget = this->window(window).findChild<QWidget*>(control);
    QVERIFY2(widget != nullptr, qPrintable(control));
    const int width = widthOf(*widget, text);
    const int room = roomFor(*widget);
    const QFontInfo font(widget->font());
    const QString measure = QStringLiteral("%1 \"%2\" in %3 %4 px: %5 px wide, room for %6 px")
                                .arg(control, text, font.family())
                                .arg(font.pixelSize())
                                .arg(width)
                                .arg(room);
    if (!sizesItself(window, control) && double(width) / room > m_tightest) {
        m_tightest = double(width) / room;
        m_tightestCaption = measure;
    }
    QVERIFY2(width <= room, qPrintable(measure));
    // A face taller than the box would cut its letters at the top or the bottom.
    const int height = widget->fontMetrics().height();
    QVERIFY2(height <= widget->contentsRect().height(),
             qPrintable(QStringLiteral("%1: a line of %2 px in %3 px")
                            .arg(measure)
                            .arg(height)
                            .arg(widget->contentsRect().height())));
}

QTEST_MAIN(TestFormCaptions)
#include "tst_formcaptions.moc"
