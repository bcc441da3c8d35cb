#include "findcommand.h"

#include "compositionpanel.h"
#include "dialogs.h"
#include "modeswitch.h"
#include "texts.h"

#include "colour/hexmatch.h"

#include <QScrollBar>
#include <QWidget>

namespace tinctor::ui {

FindCommand::FindCommand(QWidget& window, Dialogs& dialogs, const ModeSwitch& mode,
                         QWidget& modeButton, CompositionPanel& panel)
    : m_window(window)
    , m_dialogs(dialogs)
    , m_mode(mode)
    , m_modeButton(modeButton)
    , m_panel(panel)
{}

void FindCommand::run()
{
    if (m_mode.isCaptureMode()) {
        m_modeButton.setFocus();
        return;
    }
    for (int bar = 0; bar < 3; ++bar)
        m_panel.bar(bar).setValue(0);

    BusyPointerGuard busy(m_dialogs);
    for (int bar = 0; bar < 3; ++bar) {
        const text::FindStage& stage = text::FindStages[static_cast<std::size_t>(bar)];
        const QString answer = m_dialogs.askText(&m_window, QString::fromUtf8(stage.prompt),
                                                 QString::fromUtf8(text::FindTitle),
                                                 QString::fromUtf8(stage.defaultAnswer));
        if (answer.isEmpty())
            return;
        busy.on();
        const bool found = search(bar, answer);
        // The bar may end where it already stood (0 at the first candidate), which is no change
        // and so no update: the colour found is shown all the same.
        m_panel.barChanged(bar);
        if (found)
            m_dialogs.beep();
    }
}

bool FindCommand::search(int bar, const QString& answer)
{
    const QByteArray text = answer.toUtf8();
    QScrollBar& scrollBar = m_panel.bar(bar);
    // Each value is really set, so the readouts and the swatch follow the search.
    for (int value = 0; value <= scrollBar.maximum(); ++value) {
        scrollBar.setValue(value);
        if (hexAnswerMatches(
                std::string_view(text.constData(), static_cast<std::size_t>(text.size())), value))
            return true;
    }
    return false;
}

} // namespace tinctor::ui
