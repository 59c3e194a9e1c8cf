// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "Fonts.h"
#include "HostOs.h"
#include "Launcher.h"
#include "QtApplication.h"
#include "QtPlatform.h"
#include "UiWindows.h"
#include "WindowPictures.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <utility>

int main(int argc, char* argv[]) {
    // Before the application object, which needs a display.
    const vornak::CommandLineAnswer answer = vornak::ReadCommandLine({argv + 1, argv + argc});
    if (answer.action != vornak::CommandLineAnswer::Action::Run) {
        std::FILE* stream =
            answer.action == vornak::CommandLineAnswer::Action::Show ? stdout : stderr;
        std::fprintf(stream, "%s\n", answer.text.c_str());
        return std::fflush(stream) == 0 ? answer.status : 1;
    }

    auto application = vornak::OpenApplication(argc, argv); // or exits, with no display
    // The menu opens on the primary screen; its pictures for that screen's density are drawn
    // meanwhile, where they are not the embedded ones.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        vornak::ui::StartDrawingPictures(screen->devicePixelRatio());
    QApplication::setApplicationName(QStringLiteral("Vornak Menu"));
    QApplication::setApplicationVersion(QString::fromUtf8(
        vornak::kProgramVersion.data(), static_cast<qsizetype>(vornak::kProgramVersion.size())));
    QApplication::setWindowIcon(vornak::ui::ProgramIcon());
    vornak::ui::InstallFontFallbacks();

    int status = 0;
    {
        vornak::os::HostOs os;
        vornak::QtPlatform desktop;
        vornak::Launcher launcher({os, desktop});
        vornak::ui::UiWindows windows(launcher, desktop);
        launcher.StartUp(windows);
        status = QApplication::exec();
    }
    // The windows are destroyed before the application, and with it the connection to the window
    // system, goes.
    return vornak::CloseApplication(std::move(application), status);
}
