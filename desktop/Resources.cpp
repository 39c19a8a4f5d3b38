#include "desktop/Resources.h"

#include "presentation/JpegImage.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tessaro {
namespace {

const QHash<QString, QString>& index() {
    static const QHash<QString, QString> idx = [] {
        QHash<QString, QString> h;
        QDirIterator it(":/res", QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            if (info.isFile()) h.insert(info.completeBaseName().toLower(), path);
        }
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

QImage resourceImage(const QString& name) {
    const QString path = index().value(name.toLower());
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage resourceJpeg(const QString& name) {
    const QByteArray data = resourceData(name);
    auto img = decodeJpeg(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    if (!img) return {};
    QImage out(img->width, img->height, QImage::Format_RGB32);
    for (int y = 0; y < img->height; ++y)
        std::copy_n(img->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img->width),
                    img->width, reinterpret_cast<uint32_t*>(out.scanLine(y)));
    return out;
}

} // namespace tessaro
