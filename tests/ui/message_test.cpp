// SPDX-License-Identifier: MIT
// The message box of the Qt services, offscreen: what the user reads in it, and that it offers OK
// alone.

#include "QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Shows the real message box once per data row and checks its text, format, title, icon and
// buttons. The test queues a zero-delay timer and then blocks in ShowMessage; the timer's lambda
// runs inside that call, copies what the box holds into locals captured by reference, and clicks a
// button so the call returns. The comparisons then work on those copies.
class MessageTest : public QObject {
    Q_OBJECT
private slots:
    void textIsShownAsItStands_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup in an entry")
            << QStringLiteral("Cannot find the file : c:\\<b>games</b>");
        QTest::newRow("an entity")
            << QStringLiteral("File not found : /home/&lt;me&gt;/zyl/demos/zyldm1.dm2");
        QTest::newRow("a link") << QStringLiteral("Cannot find the file : <a href='x'>here</a>");
        QTest::newRow("ampersand") << QStringLiteral("Cannot find the file : C:\\Q&A\\quake2.exe");
        QTest::newRow("non-ASCII")
            << QStringLiteral("File not found : /spiele/k\u00e4se/zyl/demos/zyldm3.dm2");
        QTest::newRow("empty entry") << QStringLiteral("Cannot find the file : ");
    }
    void textIsShownAsItStands() {
        QFETCH(QString, text);
        QString shownText, title;
        // These starting values differ from the expected ones, so a value that was never read
        // fails its comparison instead of passing by chance.
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::Question;
        int buttons = -1;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        bool seen = false;
        // The box is modal: it is read and closed from the event loop it runs.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            // This is the object name Qt itself gives the text label; if the lookup finds nothing,
            // format stays AutoText and the test fails.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                shownText = label->text();
                format = label->textFormat();
            }
            title = box->windowTitle();
            icon = box->icon();
            buttons = int(box->buttons().size());
            if (buttons == 1)
                button = box->standardButton(box->buttons().front());
            // The click ends the modal loop; without it ShowMessage would keep waiting.
            box->buttons().front()->click();
        });
        vornak::QtPlatform platform;
        platform.ShowMessage(text.toStdString());
        // Checked first, so an absent box is reported as such and not as a text mismatch.
        QVERIFY(seen);
        QCOMPARE(shownText, text);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(title, QStringLiteral("Vornak Menu"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, 1);
        QCOMPARE(button, QMessageBox::Ok);
    }
};

QTEST_MAIN(MessageTest)
#include "message_test.moc"
