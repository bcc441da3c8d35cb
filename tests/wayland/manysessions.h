#pragma once

#include "desktop.h"
#include "sessionfixture.h"

#include <QObject>

namespace tinctor::test {

// Sessions opened and closed one after the other in one process, each from the token the last
// one left: a window each, its capture left on or switched off before it closes.
class ManySessions : public QObject {
    Q_OBJECT

public:
    explicit ManySessions(const Desktop& desktop);

private slots:
    void twentySessions();
    void cleanupTestCase();

private:
    SessionFixture m_session;
};

} // namespace tinctor::test
