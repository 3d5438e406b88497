#pragma once
// The administration window's program: splash, start-up, main window, event loop and shutdown.

namespace mervok::app {

// Window mode of the bot. Understands "--data-dir DIR" (default: the program's folder) and
// "--screenshots DIR" (render every page to DIR as PNG files, then end without waiting for input);
// a first positional argument "1" connects as soon as the window is shown, when the self-check allows.
int runWindow(int argc, char **argv);

} // namespace mervok::app
