#pragma once

#include <QApplication>

#include <memory>

namespace vornak {

// The program's application object. Where no display can be opened, Qt would abort and leave a
// core dump; instead this prints one line on standard error that names the display it tried, and
// ends the program with status 1. What Qt logs while it starts is passed on once it has started.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// Waits until the window system has answered everything sent to it, the closing of the windows
// above all; called once the windows are gone and before the application goes. Under Wayland,
// Qt 6.4 stops its two reader threads one after the other when the application goes, and an answer
// that arrives in between leaves the second waiting for the first for good: the program would never
// end. With every answer in and no window left, nothing more arrives. Elsewhere it does nothing.
void AwaitWindowSystem();

} // namespace vornak
