#include "clipboardexport.h"

#include "controlnames.h"
#include "dialogs.h"
#include "modeswitch.h"

#include "ui/form/formaccess.h"

#include "colour/copytext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include <array>

namespace tinctor::ui {

namespace {

// Where each format's texts stand on the two panels: a three-label array, or one label.
struct FormatSource {
    ControlName captureLabels;
    ControlName compositionLabels;
    bool channelArray;
    const char* compositionMessage;
};

using namespace mainform;

constexpr std::array<FormatSource, 5> Sources{{
    {CaptureDecimal, CompositionDecimal, true, "rr"},
    {CaptureHex, CompositionHex, true, "es"},
    {CapturePercent, CompositionPercent, true, "per"},
    {CapturePacked, CompositionPacked, false, "intrr"},
    {CaptureHtml, CompositionHtml, false, "htmrr"},
}};

std::string captionOf(const QWidget& window, ControlName name)
{
    return control<QLabel>(window, name).text().toStdString();
}

void putOnClipboard(const QString& text)
{
    // Setting the text replaces everything the clipboard held with this one plain text.
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

ClipboardExport::ClipboardExport(QWidget& window, Dialogs& dialogs, const ModeSwitch& mode)
    : m_window(window)
    , m_dialogs(dialogs)
    , m_mode(mode)
{}

QString ClipboardExport::formatText(CopyFormat format) const
{
    const FormatSource& source = Sources[static_cast<std::size_t>(format)];
    const ControlName name =
        m_mode.isCaptureMode() ? source.captureLabels : source.compositionLabels;
    std::string text;
    if (source.channelArray) {
        const auto red = captionOf(m_window, name[0]);
        const auto green = captionOf(m_window, name[1]);
        const auto blue = captionOf(m_window, name[2]);
        text = CopyText({red, green, blue});
    } else {
        text = CopyText({captionOf(m_window, name)});
    }
    return QString::fromStdString(text);
}

void ClipboardExport::copyFormat(CopyFormat format)
{
    // The text is fixed before the message opens: ticks that come meanwhile do not change it.
    const QString text = formatText(format);
    if (!m_mode.isCaptureMode()) {
        const char* message = Sources[static_cast<std::size_t>(format)].compositionMessage;
        m_dialogs.showMessage(&m_window, QString::fromLatin1(message), MessageIcon::None,
                              ApplicationTitle);
    }
    putOnClipboard(text);
}

void ClipboardExport::copyReadout(const QLabel& readout)
{
    putOnClipboard(QString::fromStdString(CopyText({readout.text().toStdString()})));
    m_dialogs.showMessage(&m_window, QStringLiteral("Codice in Memoria"), MessageIcon::Information,
                          ApplicationTitle);
}

} // namespace tinctor::ui
