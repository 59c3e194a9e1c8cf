#pragma once

#include <QString>

#include <optional>
#include <string>

namespace vornak {

// One INI file of settings, in the layout that QSettings::IniFormat reads and writes, so that a
// file from earlier releases, and any group a user keeps in it, is read and updated as before.
//
// Qt's own writer is not used for saving: on Qt 6.4, QSettings::sync() and QSaveFile::commit()
// move the new file into place even when a write or the flush failed, which cuts the file short
// on a full disk and reports success. Here every write, the flush and the sync to disk are checked
// before the new file replaces the old one, and the folder is synced after the rename.
//
// Reading is forgiving: what cannot be read (a byte-order mark, a line that is neither a group, a
// comment nor key=value, an entry whose key or value is not UTF-8, the entries under a group
// header that cannot be read) is left out, and the next save writes the rest well-formed.
class IniSettingsStore {
public:
    explicit IniSettingsStore(QString fileName);

    // Where QSettings(IniFormat, UserScope, application) keeps its file: `application`.ini in
    // $XDG_CONFIG_HOME, or in ~/.config.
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
