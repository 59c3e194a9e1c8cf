// SPDX-License-Identifier: MIT
// The yardstick for the menu's start-up: the plainest Qt window of the same kind, borderless, of
// the menu's size, black, with twelve pictures of the menu's picture sizes and two labels with the
// menu's texts and fonts asked for by name. Nothing else: no settings, no font set-up, no files.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace {

void AddPicture(QWidget* window, int left, int top, int width, int height, QColor colour) {
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    auto* label = new QLabel(window);
    label->setPixmap(pixmap);
    label->setGeometry(left, top, width, height);
}

void AddLabel(QWidget* window, const char* text, QRect place, QFont font, QColor colour) {
    auto* label = new QLabel(QString::fromLatin1(text), window);
    label->setGeometry(place);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare window"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(240, 487);

    const int jumpTops[] = {32, 72, 112, 152, 194, 232, 272, 312, 352};
    for (int top : jumpTops)
        AddPicture(&window, 56, top, 130, 43, QColor(96, 64, 32));
    AddPicture(&window, 56, 416, 130, 43, QColor(96, 64, 32));
    AddPicture(&window, 208, 0, 17, 15, QColor(192, 192, 192));
    AddPicture(&window, 224, 0, 15, 15, QColor(192, 192, 192));

    QFont title(QStringLiteral("Tahoma"));
    title.setPointSizeF(8.25);
    AddLabel(&window, "Click on a Button below to launch the demo:", {16, 16, 225, 25}, title,
             Qt::white);
    QFont link(QStringLiteral("Arial"));
    link.setPointSizeF(9.75);
    link.setBold(true);
    link.setUnderline(true);
    AddLabel(&window, "https://vornak-menu.example.org", {8, 464, 235, 25}, link,
             QColor(128, 128, 255));

    window.show();
    return QApplication::exec();
}
