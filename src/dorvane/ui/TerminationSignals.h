#pragma once

class QMainWindow;

// The database client library handles SIGTERM and SIGINT by shutting its engine down under the
// program. Every desktop program of the suite blocks both in all threads before the first
// attach and reads them instead, so that a termination request closes its windows normally.
namespace ui {

// Blocks the two signals and returns a descriptor to read them from (-1 when none).
int BlockTerminationSignals();
// On a termination request: closes the modal windows from the top down (each answered as if
// cancelled), then the main window.
void CloseWindowsOnTermination(int fd, QMainWindow& main);

} // namespace ui
