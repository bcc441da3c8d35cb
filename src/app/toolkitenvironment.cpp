#include "toolkitenvironment.h"

#include <QString>
#include <QtGlobal>

namespace tinctor::app {

void prepareToolkitEnvironment()
{
    // Every line the toolkit writes on standard error says whose it is; the X11 plugin's last
    // words when the display goes away are the one line the user then sees.
    qSetMessagePattern(QStringLiteral("tinctor: %{if-category}%{category}: %{endif}%{message}"));
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

} // namespace tinctor::app
