#pragma once

namespace tinctor::app {

// Settings the toolkit reads before it starts: its messages are marked as this program's, and
// since this program draws no OpenGL, the toolkit need not load the GL stack for it.
//
// With settleRuntimeDirectory() (runtimedirectory.h), and the toolkit started with no argument
// but the program's name (so that the platform plugin and every setting come from the
// environment), this is all the environment the program gives itself. The measurements in bench/
// start their floor programs through the same calls, so that a floor never runs lighter than the
// program only for want of the same settings.
void prepareToolkitEnvironment();

} // namespace tinctor::app
