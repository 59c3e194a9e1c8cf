// SPDX-License-Identifier: MIT
// Reads or writes the game's setting through the real settings store, as the program does, or
// through QSettings itself, as earlier releases did:
//   settings_probe read              prints the stored value, or "<default>"
//   settings_probe write VALUE       exits 0 when stored, 1 when the store refused it
//   settings_probe read-hex          the same, the value's bytes in hex
//   settings_probe write-hex HEX     the same, the value given as the hex of its bytes
//   settings_probe write-each V...   writes each value in turn and reads it back at once; exits
//                                    0 when every one was stored and read back
//   settings_probe qt-read KEY       QSettings' status, "|", then the text or "bytes:" and hex
//   settings_probe qt-write VALUE    stores VALUE with QSettings (IniFormat) and syncs
// The modes that go through the store write on standard error how long its call took, in ms.

#include "QtPlatform.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string Hex(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    vornak::QtPlatform platform;
    const std::string mode = argc >= 2 ? argv[1] : "";
    QElapsedTimer timer;
    const auto took = [&] {
        std::fprintf(stderr, "%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    };
    if (argc == 2 && (mode == "read" || mode == "read-hex")) {
        timer.start();
        const std::string value =
            platform.ReadUserSetting("Vornak Menu", "Settings", "Game Path", "<default>");
        took();
        Print(mode == "read" || value == "<default>" ? value : Hex(value));
        return 0;
    }
    if (argc == 3 && (mode == "write" || mode == "write-hex")) {
        const std::string value =
            mode == "write" ? std::string(argv[2]) : QByteArray::fromHex(argv[2]).toStdString();
        timer.start();
        const bool saved = platform.WriteUserSetting("Vornak Menu", "Settings", "Game Path", value);
        took();
        return saved ? 0 : 1;
    }
    if (argc >= 3 && mode == "write-each") {
        for (int i = 2; i < argc; ++i) {
            if (!platform.WriteUserSetting("Vornak Menu", "Settings", "Game Path", argv[i]) ||
                platform.ReadUserSetting("Vornak Menu", "Settings", "Game Path", "") != argv[i])
                return 1;
        }
        return 0;
    }
    if (argc == 3 && (mode == "qt-read" || mode == "qt-write")) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Vornak Menu"));
        if (mode == "qt-write") {
            settings.setValue(QStringLiteral("Settings/Game Path"), QString::fromUtf8(argv[2]));
            settings.sync();
            return settings.status() == QSettings::NoError ? 0 : 1;
        }
        const QVariant value = settings.value(QString::fromUtf8(argv[2]));
        Print(std::to_string(settings.status()) + "|");
        if (value.typeId() == QMetaType::QByteArray)
            Print("bytes:" + value.toByteArray().toHex().toStdString());
        else
            Print(value.toString().toStdString());
        return 0;
    }
    std::fprintf(stderr, "usage: settings_probe read | write VALUE | read-hex | write-hex HEX | "
                         "write-each VALUE... | qt-read KEY | qt-write VALUE\n");
    return 2;
}
