// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace vornak {

// One INI file of settings, read and written by QSettings::IniFormat, so that a file from earlier
// releases, and any group a user keeps in it, is read and updated as before.
//
// QSettings does not save the file itself: on Qt 6.4, QSettings::sync() and QSaveFile::commit()
// move the new file into place even when a write or the flush failed, which cuts the file short
// on a full disk and reports success. So QSettings writes a copy of the file beside it; the copy
// is read back and synced to disk before it replaces the file, and the folder is synced after.
//
// Only a regular file of at most 1 MiB is taken for the settings file. Anything else (a folder, a
// device, a FIFO, a link to one, a larger file) reads as if no value were stored, and a save
// leaves it alone and reports failure.
class IniSettingsStore {
public:
    explicit IniSettingsStore(QString fileName);

    // Where QSettings(IniFormat, UserScope, application) keeps its file: `application`.ini in
    // $XDG_CONFIG_HOME, or in ~/.config when that is unset or not an absolute path.
    static QString UserFileName(const QString& application);

    // The bytes stored under section/key: text as UTF-8, a byte array as its bytes. Nothing when no
    // value is stored, the value is not text, or the file cannot be read.
    std::optional<std::string> Read(const QString& section, const QString& key) const;

    // Stores `value` under section/key, keeping everything else the file holds. Valid UTF-8 is
    // stored as text; any other bytes as a byte array, so that they read back unchanged. True once
    // the new file and its folder are on disk; false when it could not be saved, and then the old
    // file is left byte for byte as it was and nothing else is left behind.
    bool Write(const QString& section, const QString& key, const std::string& value) const;

private:
    QString fileName_;
};

} // namespace vornak
