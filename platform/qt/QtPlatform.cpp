// SPDX-License-Identifier: MIT
#include "QtPlatform.h"

#include "Twips.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include "IniSettingsStore.h"
#endif

#include <memory>

namespace vornak {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

#ifdef Q_OS_WIN
std::unique_ptr<QSettings> SettingsFor(const std::string& application) {
    // Where earlier Windows releases of the menu kept the path, so that an upgrade finds it.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") +
            FromUtf8(application),
        QSettings::NativeFormat);
}

QString SettingKey(const std::string& section, const std::string& key) {
    return FromUtf8(section) + QLatin1Char('/') + FromUtf8(key);
}
#else
// The INI file that QSettings keeps in the user's configuration folder ($XDG_CONFIG_HOME or
// ~/.config), saved so that a failure leaves it as it was.
IniSettingsStore StoreFor(const std::string& application) {
    return IniSettingsStore(IniSettingsStore::UserFileName(FromUtf8(application)));
}
#endif

} // namespace

std::string QtPlatform::ReadUserSetting(const std::string& application, const std::string& section,
                                        const std::string& key, const std::string& defaultValue) {
#ifdef Q_OS_WIN
    const QVariant value = SettingsFor(application)->value(SettingKey(section, key));
    return value.isValid() ? value.toString().toStdString() : defaultValue;
#else
    return StoreFor(application).Read(FromUtf8(section), FromUtf8(key)).value_or(defaultValue);
#endif
}

bool QtPlatform::WriteUserSetting(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& value) {
#ifdef Q_OS_WIN
    auto settings = SettingsFor(application);
    settings->setValue(SettingKey(section, key), FromUtf8(value));
    settings->sync();
    return settings->status() == QSettings::NoError;
#else
    return StoreFor(application).Write(FromUtf8(section), FromUtf8(key), value);
#endif
}

void QtPlatform::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornak Menu"), FromUtf8(text),
                    QMessageBox::Ok);
    // The text is a prefix and a path or an entry as typed: shown as it stands, never taken for
    // markup, whatever it holds.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

ScreenExtent QtPlatform::ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    return {kLogicalUnits.ToTwips(size.width()), kLogicalUnits.ToTwips(size.height())};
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
