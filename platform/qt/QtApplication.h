#pragma once

#include <QApplication>

#include <memory>

namespace vornak {

// The program's application object. Where no display can be opened, Qt would abort and leave a
// core dump; instead this prints one line on standard error that names the display it tried, and
// ends the program with status 1. What Qt logs while it starts is passed on once it has started.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

} // namespace vornak
