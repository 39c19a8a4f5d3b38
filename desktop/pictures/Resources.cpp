#include "desktop/pictures/Resources.h"

#include "presentation/BmpImage.h"
#include "presentation/JpegImage.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QResource>

namespace tessaro {
namespace {

// The names come from the folders' own lists, and files are told from folders by the dot in
// their names: asking a file whether it is one reads the size in front of its data, and the
// kernel then maps the pages around it too, making the pictures of every set resident at
// start-up.
struct Folder : QResource {
    using QResource::children;
    using QResource::QResource;
};

void addFolder(QHash<QString, QString>& index, const QString& folder) {
    for (const QString& name : Folder(folder).children()) {
        const QString path = folder + '/' + name;
        if (!name.contains('.'))
            addFolder(index, path);
        else
            index.insert(name.left(name.lastIndexOf('.')).toLower(), path);
    }
}

const QHash<QString, QString>& index() {
    static const QHash<QString, QString> idx = [] {
        QHash<QString, QString> h;
        addFolder(h, QStringLiteral(":/res"));
        return h;
    }();
    return idx;
}

} // namespace

QByteArray resourceData(const QString& name) {
    const QString path = index().value(name.toLower());
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

namespace {

QImage toQImage(const RgbImage& img) {
    QImage out(img.width, img.height, QImage::Format_RGB32);
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width),
                    img.width, reinterpret_cast<uint32_t*>(out.scanLine(y)));
    return out;
}

} // namespace

QImage resourceImage(const QString& name) {
    const QString path = index().value(name.toLower());
    if (path.isEmpty()) return {};
    // Bitmaps are decoded here: Qt's image reader would first look through all its plugins.
    if (path.endsWith(".bmp", Qt::CaseInsensitive)) {
        const QByteArray data = resourceData(name);
        auto img = decodeBmp(std::string_view(data.constData(), static_cast<size_t>(data.size())));
        return img ? toQImage(*img) : QImage();
    }
    return QImage(path);
}

QSize resourceImageSize(const QString& name) {
    const QString path = index().value(name.toLower());
    return path.isEmpty() ? QSize() : QImageReader(path).size();
}

QImage resourceJpeg(const QString& name) {
    const QByteArray data = resourceData(name);
    QImage out;
    const bool ok = decodeJpegInto(
        std::string_view(data.constData(), static_cast<size_t>(data.size())), [&out](int w, int h) {
            out = QImage(w, h, QImage::Format_RGB32);
            return std::pair{out.bits(), static_cast<size_t>(out.bytesPerLine())};
        });
    return ok ? out : QImage();
}

} // namespace tessaro
