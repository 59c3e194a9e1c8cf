// Reads or writes the game's setting through the real settings store, as the program does:
//   settings_probe read            prints the stored value, or "<default>"
//   settings_probe write VALUE     exits 0 when stored, 1 when the store refused it

#include "QtPlatform.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    vornak::QtPlatform platform;
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) {
        const std::string value =
            platform.ReadUserSetting("Vornak Menu", "Settings", "Game Path", "<default>");
        std::fwrite(value.data(), 1, value.size(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return platform.WriteUserSetting("Vornak Menu", "Settings", "Game Path", argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: settings_probe read | write VALUE\n");
    return 2;
}
