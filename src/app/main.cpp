#include "app/commandline.h"
#include "app/instancearbiter.h"
#include "app/lostwindowwatch.h"
#include "app/runtimedirectory.h"
#include "app/startup.h"
#include "app/version.h"
#include "capture/captureloop.h"
#include "capture/samplerfactory.h"
#include "handoff/clipboardhandoff.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/windowplacement.h"

#include <QApplication>

#include <algorithm>
#include <optional>

int main(int argc, char* argv[])
{
    using namespace tinctor;

    // --help, --version, or a mistake: answered with no display, and nothing else starts.
    if (const std::optional<int> answered = app::answerCommandLine(argc, argv))
        return *answered;
    app::prepareToolkitEnvironment();
    // The X connection the display check opens becomes the screen reads' own.
    OpenX11Display display;
    if (!app::displayReachable(display))
        return 1;
    const app::RuntimeDirectory runtime = app::settleRuntimeDirectory();
    // Past the command line's own answers, the toolkit sees only the program's name, so that the
    // display and every setting come from the environment, the same for the toolkit and for the
    // screen reads.
    int toolkitArgumentCount = std::min(argc, 1);
    QApplication application(toolkitArgumentCount, argv);
    QApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    QApplication::setApplicationVersion(QString::fromLatin1(version::Text));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(version::DesktopFileName));
    app::useItalianToolkitTexts(application);
    ui::QtDialogs dialogs;
    ui::MainWindow window(dialogs);
    // Every window without an icon of its own shows the program's, the refusal box included.
    QApplication::setWindowIcon(window.windowIcon());
    app::LostWindowWatch lostWindows(window);

    // What the window does as it loads: centre, take the screen context, then make sure this
    // is the only copy.
    ui::centreOnScreen(window);
    window.captureLoop().setSampler(
        createScreenSampler(chooseSamplerBackend(currentSession()), std::move(display)));
    app::InstanceArbiter arbiter(runtime);
    switch (arbiter.state()) {
    case app::InstanceArbiter::State::AnotherRuns:
        // The running copy comes to the user, who is told why no second one starts.
        arbiter.askRunningCopyToShow();
        app::refuseSecondCopy(dialogs);
        return 0;
    case app::InstanceArbiter::State::Unguarded:
        arbiter.warnUnguarded();
        break;
    case app::InstanceArbiter::State::Sole:
        arbiter.whenAskedToShow([&lostWindows] { lostWindows.bringBack(); });
        break;
    }

    window.show();
    const int status = QApplication::exec();
    handoff::keepClipboard();
    return status;
}
