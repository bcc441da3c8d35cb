/*
 * Records every message and question the program shows, and answers questions from a queue the
 * test fills, in order.
 */
#include "scripteddialogs.h"

namespace tinctor::test {

void ScriptedDialogs::scriptAnswers(QStringList answers)
{
    m_answers.assign(answers.begin(), answers.end());
}

void ScriptedDialogs::showMessage(QWidget*, const QString& prompt, ui::MessageIcon icon,
                                  const QString& title)
{
    m_messages.push_back({prompt, icon, title});
    if (whileMessageShown)
        whileMessageShown();
}

QString ScriptedDialogs::askText(QWidget*, const QString& prompt, const QString& title,
                                 const QString& defaultAnswer)
{
    // Each question notes whether the busy pointer was on when it was asked.
    m_questions.push_back({prompt, title, defaultAnswer, m_busy});
    if (m_answers.empty())
        return QString(); // nothing scripted: the user cancels
    QString answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedDialogs::setBusyPointer(bool busy)
{
    // Counts only switches from idle to busy, so repeated busy calls count once.
    if (busy && !m_busy)
        ++m_busyPushes;
    m_busy = busy;
}

} // namespace tinctor::test
