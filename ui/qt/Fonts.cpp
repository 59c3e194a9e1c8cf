// SPDX-License-Identifier: MIT
#include "Fonts.h"

#include "QtFigures.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace vornak::ui {

namespace {

// Wine ships a Tahoma with the same metrics as the Windows one, but outside the folders that
// fontconfig searches. Both windows use its regular face only; each face added is read and
// measured before the first window shows, so the bold one is left out.
constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
};

} // namespace

void InstallFontFallbacks() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        for (const char* file : kTahomaFiles)
            if (QFile::exists(QString::fromLatin1(file)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
}

QFont MakeFont(const FontStyle& style) {
    QFont font(ToQString(style.family));
    font.setPointSizeF(style.pointSize);
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setItalic(false);
    font.setUnderline(style.underline);
    font.setStrikeOut(false);
    return font;
}

} // namespace vornak::ui
