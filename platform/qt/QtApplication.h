// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include <memory>

namespace vornak {

// The program's application object. Where no display can be opened, Qt would abort and leave a
// core dump; instead this prints one line on standard error that names the display it tried, and
// ends the program with status 1. What Qt logs while it starts is passed on once it has started.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// Ends the application once its windows are gone, and returns `status` for main to return.
// Under Wayland, Qt 6.4's own teardown races with the two threads that read the compositor's
// messages: stopped one after the other, the second can wait for the first for good, and either
// can post to the event loop while the application is deleting it, which crashed about one end in
// 300. So there the program waits until the compositor has answered everything sent to it, the
// closing of the windows above all, and then ends the process with `status`, without the teardown.
// Nothing the program holds needs one: a saved setting is already whole on disk, a started game
// runs on its own, and the compositor drops a client whose connection closes. Elsewhere the
// application is destroyed and `status` returned.
int CloseApplication(std::unique_ptr<QApplication> application, int status);

} // namespace vornak
