#include "ui/accessibility.h"
#include "ui/form/formbuilder.h"
#include "ui/form/formlabel.h"
#include "ui/form/swatch.h"
#include "ui/infowindow.h"
#include "ui/mainwindow.h"
#include "ui/mainwindowform.h"
#include "ui/texts.h"

#include "capture/captureloop.h"

#include "fakescreensampler.h"
#include "scripteddialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

using namespace tinctor;

namespace {

// The colour every readout case shows: #12ABF0, which the screen gives as 0x00BBGGRR.
constexpr SampledColour Sample = 0xF0AB12;

QAccessibleInterface& faceOf(QWidget& widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (face == nullptr)
        qFatal("no accessible interface for %s", qPrintable(widget.objectName()));
    return *face;
}

// A caption as a screen reader names it: without the mark of its mnemonic.
QString spokenCaption(const char* caption)
{
    return QString::fromUtf8(caption).remove(QLatin1Char('&'));
}

// The name the texts' table gives a control of the main window.
QString spokenName(const ui::ControlName& control)
{
    for (const ui::text::Spoken& spoken : ui::text::SpokenMainWindow)
        if (spoken.control == control)
            return QString::fromUtf8(spoken.name);
    return QStringLiteral("<not in the table>");
}

QString textOf(QAccessibleInterface& face)
{
    QAccessibleTextInterface* text = face.textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
}

// A label that shows a value: the bordered ones, and the colour code above the panels.
bool isReadout(const QWidget& widget)
{
    const auto* label = qobject_cast<const ui::FormLabel*>(&widget);
    return label != nullptr &&
           (label->hasBorder() || label->objectName() == QStringLiteral("Colore"));
}

bool isNamedControl(const QWidget& widget)
{
    // The forms' own controls, not the parts the toolkit builds a list or drop-down from.
    if (widget.objectName().isEmpty() || widget.objectName().startsWith(QStringLiteral("qt_")))
        return false;
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QScrollBar*>(&widget) != nullptr ||
           qobject_cast<const ui::Swatch*>(&widget) != nullptr ||
           qobject_cast<const QListWidget*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr || isReadout(widget);
}

QStringList focusChain(QWidget& window)
{
    QStringList names;
    QWidget* widget = &window;
    do {
        names << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != &window);
    return names;
}

} // namespace

class TestAccessibility final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlIsNamedAndDescribed();
    void readoutNamesAreDistinctInTheirPanel();
    void readoutsReadTheirCurrentText_data();
    void readoutsReadTheirCurrentText();
    void faceMadeBeforeTheNamesIsReplaced();
    void togglingButtonsAreNamedByTheirCaption();
    void tabOrderIsUnchanged();

private:
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<ui::MainWindow> m_window;
    test::FakeScreenSampler* m_screen = nullptr;

    QWidget& find(const QString& name) const { return *m_window->findChild<QWidget*>(name); }
};

void TestAccessibility::init()
{
    m_dialogs = std::make_unique<test::ScriptedDialogs>();
    m_window = std::make_unique<ui::MainWindow>(*m_dialogs);
    auto screen = std::make_unique<test::FakeScreenSampler>();
    m_screen = screen.get();
    m_window->captureLoop().setSampler(std::move(screen));
}

void TestAccessibility::cleanup()
{
    m_window.reset();
    m_dialogs.reset();
}

void TestAccessibility::everyControlIsNamedAndDescribed()
{
    // Every control a screen reader lands on, in both windows, however many there come to be.
    // The information window's bordered labels are frames, not readouts.
    ui::InfoWindow info(*m_window);
    QList<QWidget*> controls;
    for (QWidget* widget : m_window->findChildren<QWidget*>())
        if (widget->window() == m_window.get() || !isReadout(*widget))
            controls << widget;
    int checked = 0;
    for (QWidget* widget : controls) {
        if (!isNamedControl(*widget))
            continue;
        ++checked;
        QAccessibleInterface& face = faceOf(*widget);
        const QString name = widget->objectName();
        QVERIFY2(!face.text(QAccessible::Name).isEmpty(), qPrintable(name + " has no name"));
        QVERIFY2(!face.text(QAccessible::Description).isEmpty(),
                 qPrintable(name + " has no description"));
        if (isReadout(*widget))
            QVERIFY2(face.textInterface() != nullptr, qPrintable(name + " gives no text"));
    }
    QVERIFY(checked > 30);
}

void TestAccessibility::readoutNamesAreDistinctInTheirPanel()
{
    // The two panels share names ("Rosso, decimale"); within one, each readout needs its own.
    for (const char* panel : {"CAPT", "COLO"}) {
        QStringList names;
        for (QWidget* widget : find(QString::fromLatin1(panel)).findChildren<QWidget*>())
            if (isNamedControl(*widget))
                names << faceOf(*widget).text(QAccessible::Name);
        QStringList distinct = names;
        distinct.removeDuplicates();
        QCOMPARE(names.size(), distinct.size());
    }
}

void TestAccessibility::readoutsReadTheirCurrentText_data()
{
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("text");

    QTest::newRow("RG(0)") << "Rosso, decimale"
                           << "18";
    QTest::newRow("RG(1)") << "Verde, decimale"
                           << "171";
    QTest::newRow("ex(1)") << "Verde, esadecimale"
                           << "AB";
    QTest::newRow("perr(2)") << "Blu, percentuale"
                             << "94";
    QTest::newRow("Label4") << "Numero lungo"
                            << "15772434";
    QTest::newRow("label3") << "Colore HTML"
                            << "12ABF0";
    QTest::newRow("Colore") << "Codice BGR"
                            << "F0AB12";
    QTest::newRow("DEC(2)") << "Blu, decimale"
                            << "240";
    QTest::newRow("ESA(0)") << "Rosso, esadecimale"
                            << "12";
    QTest::newRow("per(1)") << "Verde, percentuale"
                            << "67";
    QTest::newRow("INTE") << "Numero lungo"
                          << "15772434";
    QTest::newRow("HTM") << "Colore HTML"
                         << "12ABF0";
}

void TestAccessibility::readoutsReadTheirCurrentText()
{
    QFETCH(QString, spoken);
    QFETCH(QString, text);
    QWidget& readout = find(QString::fromLatin1(QTest::currentDataTag()));
    QAccessibleInterface& face = faceOf(readout);
    const QString before = textOf(face);

    // The same colour through both panels: captured from the screen, and composed on the bars.
    m_screen->setColour(Sample);
    m_window->captureLoop().tick();
    const std::array channels{0x12, 0xAB, 0xF0};
    for (int i = 0; i < 3; ++i)
        m_window->findChild<QScrollBar*>(QStringLiteral("Scrol(%1)").arg(i))->setValue(channels[i]);

    QCOMPARE(face.text(QAccessible::Name), spoken);
    QCOMPARE(textOf(face), text);
    QVERIFY(before != text);
    QCOMPARE(face.text(QAccessible::Value), text);
}

void TestAccessibility::faceMadeBeforeTheNamesIsReplaced()
{
    // A listening screen reader makes a label's face as soon as its text is set, before the
    // window is described: the face it asks for afterwards must still be the readout's.
    QWidget form;
    ui::buildForm(ui::mainWindowForm(), form);
    auto* readout = form.findChild<QLabel*>(QStringLiteral("RG(0)"));
    QCOMPARE(faceOf(*readout).text(QAccessible::Name), QStringLiteral("0"));

    ui::describeMainWindow(form);
    readout->setText(QStringLiteral("18"));
    QAccessibleInterface& face = faceOf(*readout);
    QCOMPARE(face.text(QAccessible::Name), spokenName(ui::mainform::CompositionDecimal[0]));
    QCOMPARE(textOf(face), QStringLiteral("18"));
}

void TestAccessibility::togglingButtonsAreNamedByTheirCaption()
{
    // Their captions say what the next click does; a fixed name would lie after one click.
    auto& capture = static_cast<QAbstractButton&>(find(QStringLiteral("Command1")));
    auto& mode = static_cast<QAbstractButton&>(find(QStringLiteral("Command3")));
    QCOMPARE(faceOf(capture).text(QAccessible::Name), spokenCaption(ui::text::CaptureOff));
    QCOMPARE(faceOf(mode).text(QAccessible::Name), spokenCaption(ui::text::ModeToCapture));
    mode.click();
    capture.click();
    QCOMPARE(faceOf(capture).text(QAccessible::Name), spokenCaption(ui::text::CaptureOn));
    QCOMPARE(faceOf(mode).text(QAccessible::Name), spokenCaption(ui::text::ModeToCompose));
    capture.click();
}

void TestAccessibility::tabOrderIsUnchanged()
{
    QWidget plain;
    QWidget described;
    ui::buildForm(ui::mainWindowForm(), plain);
    ui::buildForm(ui::mainWindowForm(), described);
    ui::describeMainWindow(described);
    QCOMPARE(focusChain(described), focusChain(plain));
    QCOMPARE(focusChain(*m_window), focusChain(plain));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
