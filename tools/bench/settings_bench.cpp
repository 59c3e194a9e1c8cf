// SPDX-License-Identifier: MIT
// How long one save of the game's setting takes, in a file of 200 bytes: through QSettings, as the
// menu saved before, and through the store that checks and syncs every step. 1,000 saves each.
//   settings_bench [FOLDER]    the folder to save in (its file system decides); a scratch folder
//                              under the temporary folder when none is given

#include "BenchSupport.h"
#include "IniSettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace vornak;

namespace {

constexpr int kSaves = 1000;

// [Other] padded so that the file with the setting is 200 bytes.
QByteArray StartingFile() {
    const QByteArray settings = "\n[Settings]\nGame%20Path=/usr/local/games/quake2/quake2\n";
    QByteArray other = "[Other]\nnote=";
    other += QByteArray(200 - other.size() - 1 - settings.size(), 'x') + "\n";
    return other + settings;
}

// The median, or -1 when a save failed or the file did not end up 200 bytes long and holding the
// last value saved.
double MedianSave(const QString& file, const std::function<bool(const QString&)>& save) {
    QFile start(file);
    if (!start.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        start.write(StartingFile()) != 200)
        return -1;
    start.close();
    std::vector<std::chrono::nanoseconds> samples;
    for (int i = 0; i < kSaves; ++i) {
        // Same length each time, so the file stays 200 bytes.
        const QString value = QStringLiteral("/usr/local/games/quake2/quake%1").arg(i % 2 ? 3 : 2);
        const auto begin = std::chrono::steady_clock::now();
        if (!save(value))
            return -1;
        samples.push_back(std::chrono::steady_clock::now() - begin);
    }
    QFile end(file);
    if (!end.open(QIODevice::ReadOnly) || end.size() != 200 ||
        !end.readAll().contains(QByteArrayLiteral("quake2/quake3\n")))
        return -1;
    return bench::MedianMicroseconds(samples);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : bench::ScratchFolder("vornak-settings");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.string()));
    QCoreApplication application(argc, argv);
    const QString file = IniSettingsStore::UserFileName(QStringLiteral("Vornak Menu"));

    const double before = MedianSave(file, [](const QString& value) {
        // What the menu did before: one QSettings for each save, synced at once.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Vornak Menu"));
        settings.setValue(QStringLiteral("Settings/Game Path"), value);
        settings.sync();
        return settings.status() == QSettings::NoError;
    });
    const IniSettingsStore store(file);
    const double after = MedianSave(file, [&](const QString& value) {
        return store.Write(QStringLiteral("Settings"), QStringLiteral("Game Path"),
                           value.toStdString());
    });
    std::printf("Save of a 200-byte settings file in %s, median over %d saves:\n", folder.c_str(),
                kSaves);
    std::printf("  before: QSettings setValue + sync (as the menu saved) %9.1f us\n", before);
    std::printf("  after:  IniSettingsStore::Write, folder synced too    %9.1f us\n", after);
    if (argc <= 1)
        std::filesystem::remove_all(folder);
    return before < 0 || after < 0 ? 1 : 0;
}
