#pragma once

#include "ui/dialogs.h"

#include <QStringList>

#include <functional>

#include <deque>
#include <vector>

namespace tinctor::test {

// The dialog seam for tests: input boxes take their answers from a script, and every box, beep
// and change of the busy pointer is recorded.
class ScriptedDialogs final : public ui::Dialogs {
public:
    struct Message {
        QString prompt;
        ui::MessageIcon icon;
        QString title;
    };
    struct Question {
        QString prompt;
        QString title;
        QString defaultAnswer;
        bool busyWhileAsked;
    };

    // The answers the next input boxes give, in order; once they run out, every box is cancelled.
    void scriptAnswers(QStringList answers);

    void showMessage(QWidget* parent, const QString& prompt, ui::MessageIcon icon,
                     const QString& title) override;
    QString askText(QWidget* parent, const QString& prompt, const QString& title,
                    const QString& defaultAnswer) override;
    void beep() override { ++m_beeps; }
    void setBusyPointer(bool busy) override;

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<Question>& questions() const { return m_questions; }
    int beeps() const { return m_beeps; }
    bool busy() const { return m_busy; }
    // How many times the busy pointer went on.
    int busyPushes() const { return m_busyPushes; }

    // Runs when a message box would be on the screen, before it is closed.
    std::function<void()> whileMessageShown;

private:
    std::deque<QString> m_answers;
    std::vector<Message> m_messages;
    std::vector<Question> m_questions;
    int m_beeps = 0;
    bool m_busy = false;
    int m_busyPushes = 0;
};

} // namespace tinctor::test
