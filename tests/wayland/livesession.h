#pragma once

#include "desktop.h"
#include "sessionfixture.h"

#include <QObject>

#include <functional>

namespace tinctor::test {

// A screen-cast session the program starts and keeps: the readouts follow the pointer on every
// monitor, capture pauses and starts again, and the restore token is kept for the next start.
class LiveSession : public QObject {
    Q_OBJECT

public:
    // Whether a restore token waits in the program's store when it starts: none, so the desktop
    // asks the user, or one from before, so it asks nobody.
    enum class Token { None, Kept };

    // prepare, when given, runs first: to put a token in place as the desktop keeps one.
    LiveSession(const Desktop& desktop, Token token, std::function<bool()> prepare = {});

private slots:
    void initTestCase();
    void askedOnlyWithoutToken();
    void readoutFollowsPointer_data();
    void readoutFollowsPointer();
    void stillPointerKeepsReadout();
    void captureSwitchedOffAndOnAgain();
    void tokenKeptPrivate();
    void cleanupTestCase();

private:
    uint dialogsShown() const;

    Token m_token;
    std::function<bool()> m_prepare;
    SessionFixture m_session;
    uint m_dialogsBefore = 0;
};

} // namespace tinctor::test
