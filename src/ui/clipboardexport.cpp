#include "clipboardexport.h"

#include "dialogs.h"
#include "modeswitch.h"
#include "texts.h"

#include "colour/copytext.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tinctor::ui {

namespace {

void putOnClipboard(const std::string& text)
{
    // Setting the text replaces everything the clipboard held with this one plain text.
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace

ClipboardExport::ClipboardExport(QWidget& window, Dialogs& dialogs, const ModeSwitch& mode,
                                 const ReadoutTexts& capture, const ReadoutTexts& composition)
    : m_window(window)
    , m_dialogs(dialogs)
    , m_mode(mode)
    , m_capture(capture)
    , m_composition(composition)
{}

const ReadoutTexts& ClipboardExport::shown() const
{
    return m_mode.isCaptureMode() ? m_capture : m_composition;
}

void ClipboardExport::copyFormat(const text::CopyFormat& format)
{
    // The text is fixed before the message opens: ticks that come meanwhile do not change it.
    const std::string copied = format.copied(shown());
    if (!m_mode.isCaptureMode())
        m_dialogs.showMessage(&m_window, QString::fromUtf8(format.compositionMessage),
                              MessageIcon::None, QString::fromUtf8(text::ApplicationTitle));
    putOnClipboard(copied);
}

void ClipboardExport::copyReadout(const ReadoutTexts& panel, ReadoutField field)
{
    putOnClipboard(copyText({textOf(panel, field).view()}));
    m_dialogs.showMessage(&m_window, QString::fromUtf8(text::ReadoutCopied),
                          MessageIcon::Information, QString::fromUtf8(text::ApplicationTitle));
}

} // namespace tinctor::ui
