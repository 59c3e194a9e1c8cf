// SPDX-License-Identifier: MIT
// The bitmap reader that keeps Qt's image plugins unloaded at start-up: small hand-made files
// with known pixels, damaged files it must refuse, and every embedded picture read the same as
// Qt's own reader reads it.

#include "Bitmap.h"

#include <QFile>
#include <QImageReader>
#include <QTest>

#include <cstdint>
#include <initializer_list>
#include <vector>

using vornak::ui::DecodeBitmap;
using vornak::ui::DecodeIconImages;
using vornak::ui::LoadPicture;

namespace {

void Put16(QByteArray& out, int value) {
    out.append(char(value & 0xff)).append(char(value >> 8 & 0xff));
}

void Put32(QByteArray& out, std::int64_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char(value >> shift & 0xff));
}

// A file as a Windows program writes it: headers, palette (BGR0 quads), then the rows as given.
QByteArray Bitmap(int width, int height, int bits, std::initializer_list<QRgb> palette,
                  std::initializer_list<int> rows, int compression = 0) {
    QByteArray pixels;
    for (int byte : rows)
        pixels.append(char(byte));
    const int offset = 14 + 40 + 4 * int(palette.size());
    QByteArray out("BM");
    Put32(out, offset + pixels.size());
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, pixels.size());
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, int(palette.size()));
    Put32(out, 0);
    for (QRgb colour : palette) {
        out.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        out.append('\0');
    }
    return out + pixels;
}

// An image of an icon file: the info header with the height doubled, the palette, the rows as
// given and an AND mask of as many rows, all clear.
QByteArray IconImage(int width, int height, int bits, std::initializer_list<QRgb> palette,
                     std::initializer_list<int> rows) {
    QByteArray out;
    Put32(out, 40);
    Put32(out, width);
    Put32(out, 2 * height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, int(palette.size()));
    Put32(out, 0);
    for (QRgb colour : palette) {
        out.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        out.append('\0');
    }
    for (int byte : rows)
        out.append(char(byte));
    return out + QByteArray((width + 31) / 32 * 4 * height, '\0');
}

// A PNG image as an icon file stores it: its signature, and whatever follows.
QByteArray PngImage() {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(56, '\0');
}

// An icon file: the directory (type 1), an entry for each image, then the images.
QByteArray IconFile(const std::vector<QByteArray>& images, int type = 1) {
    QByteArray out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, int(images.size()));
    std::int64_t at = 6 + 16 * std::int64_t(images.size());
    for (const QByteArray& image : images) {
        out.append(4, '\0'); // width, height, colours, reserved: the images' own headers tell
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, image.size());
        Put32(out, at);
        at += image.size();
    }
    for (const QByteArray& image : images)
        out += image;
    return out;
}

std::vector<QRgb> Pixels(const QImage& image) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y) | 0xff000000u);
    return pixels;
}

const QRgb kRed = qRgb(255, 0, 0), kLime = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0), kGrey = qRgb(128, 128, 128);

} // namespace

class BitmapTest : public QObject {
    Q_OBJECT
private slots:
    void readsKnownPixels_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<std::vector<QRgb>>("pixels");
        // 24 bits, bottom-up: the first stored row is the lowest; rows of 6 bytes padded to 8.
        QTest::newRow("24 bits, two rows padded")
            << Bitmap(2, 2, 24, {},
                      {0, 0, 255, 0, 255, 0, 0, 0, /**/ 255, 0, 0, 255, 255, 255, 0, 0})
            << QSize(2, 2) << std::vector<QRgb>{kBlue, kWhite, kRed, kLime};
        // A negative height stores the rows from the top down.
        QTest::newRow("8 bits, top-down")
            << Bitmap(3, -2, 8, {kBlack, kGrey, kRed}, {2, 1, 0, 0, /**/ 0, 0, 1, 0}) << QSize(3, 2)
            << std::vector<QRgb>{kRed, kGrey, kBlack, kBlack, kBlack, kGrey};
        QTest::newRow("4 bits, high nibble first")
            << Bitmap(3, 1, 4, {kBlack, kWhite, kBlue}, {0x21, 0x00, 0, 0}) << QSize(3, 1)
            << std::vector<QRgb>{kBlue, kWhite, kBlack};
        // Blue, green, red and a fourth byte, which the pictures leave opaque whatever it holds.
        QTest::newRow("32 bits, the fourth byte left out")
            << Bitmap(2, 1, 32, {}, {0, 0, 255, 0x80, 255, 255, 255, 0}) << QSize(2, 1)
            << std::vector<QRgb>{kRed, kWhite};
        // Nine pixels run into a second byte; the highest bit is the leftmost pixel.
        QTest::newRow("1 bit across a byte")
            << Bitmap(9, 1, 1, {kBlack, kWhite}, {0xa0, 0x80, 0, 0}) << QSize(9, 1)
            << std::vector<QRgb>{kWhite, kBlack, kWhite, kBlack, kBlack,
                                 kBlack, kBlack, kBlack, kWhite};
    }
    void readsKnownPixels() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(std::vector<QRgb>, pixels);
        const QImage image = DecodeBitmap(file);
        QCOMPARE(image.size(), size);
        QCOMPARE(Pixels(image), pixels);
    }

    void refusesWhatItCannotRead_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = Bitmap(3, 1, 8, {kBlack, kWhite}, {1, 0, 1, 0});
        QTest::newRow("pixels cut short") << good.left(good.size() - 1);
        QTest::newRow("headers only") << good.left(30);
        QTest::newRow("not a bitmap") << QByteArray("GIF89a").append(good.mid(6));
        QTest::newRow("run-length compressed")
            << Bitmap(3, 1, 8, {kBlack, kWhite}, {1, 0, 1, 0}, 1);
        QTest::newRow("16 bits") << Bitmap(2, 1, 16, {}, {0, 0, 0, 0});
        QTest::newRow("index beyond the palette")
            << Bitmap(3, 1, 8, {kBlack, kWhite}, {1, 2, 1, 0});
        QTest::newRow("no width") << Bitmap(0, 1, 24, {}, {0, 0, 0, 0});
        QTest::newRow("no height") << Bitmap(1, 0, 24, {}, {});
    }
    void refusesWhatItCannotRead() {
        QFETCH(QByteArray, file);
        QVERIFY(DecodeBitmap(file).isNull());
    }

    void theGoodFileOfTheRefusalsIsRead() {
        // The refusals above differ from this one in a single respect each.
        const QImage image = DecodeBitmap(Bitmap(3, 1, 8, {kBlack, kWhite}, {1, 0, 1, 0}));
        QCOMPARE(Pixels(image), (std::vector<QRgb>{kWhite, kBlack, kWhite}));
    }

    void readsTheBitmapsOfAnIcon() {
        // A 4-bit image, a PNG one that is left out, and a 32-bit one, bottom-up as icons are.
        const QByteArray icon = IconFile({
            IconImage(3, 1, 4, {kBlack, kWhite, kBlue}, {0x21, 0x00, 0, 0}),
            PngImage(),
            IconImage(1, 2, 32, {}, {0, 255, 0, 0, /**/ 255, 0, 0, 0xff}),
        });
        const QList<QImage> images = DecodeIconImages(icon);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].size(), QSize(3, 1));
        QCOMPARE(Pixels(images[0]), (std::vector<QRgb>{kBlue, kWhite, kBlack}));
        QCOMPARE(images[1].size(), QSize(1, 2));
        QCOMPARE(Pixels(images[1]), (std::vector<QRgb>{kBlue, kLime}));
    }

    void leavesOutWhatItCannotReadOfAnIcon_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("read");
        const QByteArray good = IconImage(2, 1, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0});
        QTest::newRow("both good") << IconFile({good, good}) << 2;
        QByteArray cut = IconFile({good, good});
        cut.chop(1);
        QTest::newRow("the last image cut short") << cut << 1;
        QByteArray odd = good;
        odd[8] = 3; // a stored height of 3 is no colour rows and mask of as many
        QTest::newRow("an odd stored height") << IconFile({odd, good}) << 1;
        QByteArray topDown = good;
        topDown[8] = char(0xfe), topDown[9] = char(0xff), topDown[10] = char(0xff),
        topDown[11] = char(0xff);
        QTest::newRow("rows from the top down") << IconFile({good, topDown}) << 1;
        QTest::newRow("a cursor file") << IconFile({good}, 2) << 0;
        QTest::newRow("the directory cut short") << IconFile({good}).left(12) << 0;
        QTest::newRow("nothing") << QByteArray() << 0;
    }
    void leavesOutWhatItCannotReadOfAnIcon() {
        QFETCH(QByteArray, file);
        QFETCH(int, read);
        const QList<QImage> images = DecodeIconImages(file);
        QCOMPARE(images.size(), read);
        for (const QImage& image : images)
            QCOMPARE(Pixels(image), (std::vector<QRgb>{kRed, kLime}));
    }

    void theEmbeddedIconReadsAsQtReadsIt() {
        QFile file(QStringLiteral(":/pictures/icon.ico"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QImage> ours = DecodeIconImages(file.readAll());
        QList<QSize> sizes;
        for (const QImage& image : ours)
            sizes.append(image.size());
        // Every size the file holds but the 256-pixel one, stored as PNG.
        QCOMPARE(sizes, (QList<QSize>{
                            {16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {64, 64}}));
        QImageReader reader(QStringLiteral(":/pictures/icon.ico"));
        QCOMPARE(reader.imageCount(), 8);
        for (int i = 0; i < ours.size(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            QCOMPARE(Pixels(ours[i]), Pixels(reader.read()));
        }
    }

    void embeddedPicturesReadAsQtReadsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("icon") << "icon.bmp" << QSize(32, 32);
        QTest::newRow("close") << "close.bmp" << QSize(15, 15);
        QTest::newRow("minimise") << "minimise.bmp" << QSize(17, 15);
        QTest::newRow("exit") << "exit.bmp" << QSize(130, 43);
        for (int index = 1; index <= 9; ++index) {
            const QString name = QStringLiteral("jump%1.bmp").arg(index);
            QTest::newRow(qPrintable(name)) << name << QSize(130, 43);
        }
    }
    void embeddedPicturesReadAsQtReadsThem() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QString path = QStringLiteral(":/pictures/") + name;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage ours = DecodeBitmap(file.readAll());
        const QImage qts(path);
        QCOMPARE(ours.size(), size);
        QCOMPARE(qts.size(), size);
        QCOMPARE(Pixels(ours), Pixels(qts));
        QCOMPARE(LoadPicture(path).toImage().convertToFormat(QImage::Format_RGB32),
                 ours.convertToFormat(QImage::Format_RGB32));
    }

    void otherFormatsStillLoad() {
        // The PNG goes to Qt's reader.
        const QPixmap icon = LoadPicture(QStringLiteral(":/pictures/icon.png"));
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(Pixels(icon.toImage()), Pixels(DecodeBitmap([] {
                     QFile file(QStringLiteral(":/pictures/icon.bmp"));
                     return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                 }())));
    }
};

QTEST_MAIN(BitmapTest)
#include "bitmap_test.moc"
