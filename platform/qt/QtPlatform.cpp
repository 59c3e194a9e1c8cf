#include "QtPlatform.h"

#include "OsOperations.h"
#include "Twips.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>

#include <memory>

namespace vornak {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::unique_ptr<QSettings> SettingsFor(const std::string& application) {
#ifdef Q_OS_WIN
    // Where earlier Windows releases of the menu kept the path, so that an upgrade finds it.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") +
            FromUtf8(application),
        QSettings::NativeFormat);
#else
    // An INI file in the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       FromUtf8(application));
#endif
}

QString SettingKey(const std::string& section, const std::string& key) {
    return FromUtf8(section) + QLatin1Char('/') + FromUtf8(key);
}

} // namespace

std::string QtPlatform::ReadUserSetting(const std::string& application, const std::string& section,
                                        const std::string& key, const std::string& defaultValue) {
    const QVariant value = SettingsFor(application)->value(SettingKey(section, key));
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

bool QtPlatform::WriteUserSetting(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& value) {
    auto settings = SettingsFor(application);
    const QString name = SettingKey(section, key);
    const QString text = FromUtf8(value);
    // Every start stores the path it settled on, nearly always the one stored already. Written
    // again, it would cost a lock file and two flushes to disk before the menu could show.
    const QVariant stored = settings->value(name);
    if (stored.isValid() && stored.toString() == text)
        return true;
    // QSettings writes its file through a temporary file and a rename, so a failed write leaves
    // the old file whole; sync() makes the write happen now rather than at exit.
    settings->setValue(name, text);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

std::string QtPlatform::FirstMatch(const std::string& path) {
    return os::FirstMatch(path);
}

std::string QtPlatform::ProgramFolder() {
    return os::ProgramFolder();
}

StartResult QtPlatform::StartProcess(const std::string& program,
                                     const std::vector<std::string>& arguments, WindowStyle style) {
    return os::StartProcess(program, arguments, style);
}

void QtPlatform::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornak Menu"), FromUtf8(text),
                    QMessageBox::Ok);
    box.exec();
}

bool QtPlatform::ChangeDrive(char driveLetter) {
    return os::ChangeDrive(driveLetter);
}

bool QtPlatform::ChangeFolder(const std::string& folder) {
    return os::ChangeFolder(folder);
}

ScreenExtent QtPlatform::ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    return {PixelsToTwips(size.width()), PixelsToTwips(size.height())};
}

void QtPlatform::SetScreenPointer(PointerCode code) {
    // One program-wide state, not Qt's stack of overrides: however presses and releases are
    // ordered, the pointer is either the arrow or each window's own.
    if (code == PointerCode::SizeAll) {
        if (pointerOverridden_)
            QGuiApplication::changeOverrideCursor(QCursor(Qt::SizeAllCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
        pointerOverridden_ = true;
    } else {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        pointerOverridden_ = false;
    }
}

void QtPlatform::EndProgram() {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace vornak
