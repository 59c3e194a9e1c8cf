// SPDX-License-Identifier: MIT
#include "WindowPictures.h"

#include "Bitmap.h"
#include "MenuPictures.h"

#include <QResource>
#include <QString>

#include <cstddef>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace vornak::ui {

namespace {

// The twelve pictures at one scale, indexed by pictures::Picture.
using PictureImages = std::vector<QImage>;

QString Name(std::string_view file) {
    return QString::fromLatin1(file.data(), qsizetype(file.size()));
}

QByteArray Embedded(const QString& path) {
    // The 96-DPI pictures are stored as they are (see ui/qt/CMakeLists.txt) and read in place;
    // the others are unpacked here.
    const QResource resource(path);
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

// Where the program holds the pictures drawn for `scale`, if it does: the build draws them for 1
// and for the common desktop scalings into folders named by the scale ("at-1.5").
QString EmbeddedFolder(double scale) {
    return scale == 1 ? QStringLiteral(":/pictures/")
                      : QStringLiteral(":/pictures/at-%1/").arg(QString::number(scale, 'g', 17));
}

bool IsEmbedded(double scale) {
    return QResource(EmbeddedFolder(scale) +
                     Name(pictures::PictureFileName(pictures::Picture::Close)))
        .isValid();
}

// The pictures of every scale asked for in this run: one or two screens' worth. Only the GUI thread
// reads or changes the list; a drawing thread only fills the result its future hands over.
struct Drawn {
    double scale = 1;
    std::future<PictureImages> drawing; // valid until the thread's pictures are taken
    PictureImages images;
};

std::vector<Drawn>& Store() {
    // The futures of unfinished threads wait for them when the program ends.
    static std::vector<Drawn> store;
    return store;
}

Drawn* Find(double scale) {
    for (Drawn& drawn : Store())
        if (drawn.scale == scale)
            return &drawn;
    return nullptr;
}

const PictureImages& ImagesFor(double scale) {
    Drawn* drawn = Find(scale);
    if (!drawn) {
        PictureImages images = HeldPictureImages(scale);
        Store().push_back(
            {scale, {}, images.empty() ? DrawnPictureImages(scale) : std::move(images)});
        drawn = &Store().back();
    }
    if (drawn->drawing.valid())
        drawn->images = drawn->drawing.get();
    return drawn->images;
}

// The ratio Qt paints at on a screen of `ratio`, which is what the pictures are drawn for: a paint
// device tells its ratio in whole 65536ths (in Qt 6.4; 1.1 is painted at 1.0999908), and a picture
// one device pixel larger than its place as Qt rounds it would be cut. The common scalings are
// whole 65536ths themselves.
double PaintedScale(qreal ratio) {
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDevicePixelRatio(ratio);
    return PictureScale(static_cast<const QPaintDevice&>(probe).devicePixelRatio());
}

} // namespace

std::vector<QImage> HeldPictureImages(double scale) {
    if (!IsEmbedded(scale))
        return {};
    std::vector<QImage> images;
    const QString folder = EmbeddedFolder(scale);
    for (int i = 0; i < pictures::kPictureCount; ++i) {
        QImage image = DecodeBitmap(
            Embedded(folder + Name(pictures::PictureFileName(static_cast<pictures::Picture>(i)))));
        image.setDevicePixelRatio(scale);
        images.push_back(std::move(image));
    }
    return images;
}

// Runs on the drawing thread as well, so it uses nothing of Qt's but QImage, which may be made on
// any thread. Each picture is unpacked straight into the format that a pixmap of an opaque picture
// keeps on the screen, so that the pixmap takes the image over as it is, without a copy.
std::vector<QImage> DrawnPictureImages(double scale) {
    std::vector<QImage> images;
    for (const pictures::Image& drawn : pictures::DrawWindowPictures(scale)) {
        QImage image(drawn.width, drawn.height, QImage::Format_RGB32);
        for (int y = 0; y < drawn.height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            const pictures::Rgb* in = &drawn.pixels[static_cast<std::size_t>(y * drawn.width)];
            for (int x = 0; x < drawn.width; ++x)
                out[x] = qRgb(in[x].r, in[x].g, in[x].b);
        }
        image.setDevicePixelRatio(scale);
        images.push_back(std::move(image));
    }
    return images;
}

void StartDrawingPictures(qreal ratio) {
    const double scale = PaintedScale(ratio);
    if (Find(scale) || IsEmbedded(scale))
        return;
    try {
        Store().push_back({scale, std::async(std::launch::async, DrawnPictureImages, scale), {}});
    } catch (const std::system_error&) {
        // No thread to be had: the pictures are drawn when they are first needed.
    }
}

QPixmap MenuPixmap(const MenuControl& control, qreal ratio) {
    const std::optional<pictures::Picture> picture = GeneratorPicture(control);
    if (!picture)
        return {};
    const PictureImages& images = ImagesFor(PaintedScale(ratio));
    return QPixmap::fromImage(images.at(static_cast<std::size_t>(*picture)));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const QImage& image : DecodeIconImages(Embedded(QStringLiteral(":/pictures/icon.ico"))))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace vornak::ui
