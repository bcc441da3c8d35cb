#pragma once

#include "desktop.h"
#include "sessionfixture.h"

#include <QObject>

namespace tinctor::test {

// The desktop ends the screen cast while capture runs: failed reads and one message. Where the
// desktop's back end lives on, the next switch on starts a new session from the token, without
// a dialog.
class EndedStream : public QObject {
    Q_OBJECT

public:
    explicit EndedStream(const Desktop& desktop);

private slots:
    void endedStreamTold();
    void cleanupTestCase();

private:
    SessionFixture m_session;
};

} // namespace tinctor::test
