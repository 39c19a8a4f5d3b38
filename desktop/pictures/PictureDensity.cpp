/*
 * Picks the artwork drawn for the screen's pixel ratio and places it on whole device pixels, so it
 * is not blurred by scaling. A ratio is first mapped to one of three densities, whose suffix
 * selects the resource and whose scale is stored in the image. Icons do the same through an engine
 * that works the ratio out from the requested size. Icon sets and pictures are loaded on demand
 * and kept.
 */
#include "desktop/pictures/PictureDensity.h"

#include "desktop/pictures/Resources.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>

namespace tessaro {
namespace {

// Must stay in ascending order: densityFor takes the first entry that is large enough and falls
// back to the last.
constexpr PictureDensity kDensities[] = {{1, ""}, {1.5, "@1.5x"}, {2, "@2x"}};

QString fileName(const char* name, PictureDensity density) {
    return QString::fromLatin1(name) + QString::fromLatin1(density.suffix);
}

QImage withRatio(QImage picture, PictureDensity density) {
    if (density.scale != 1) picture.setDevicePixelRatio(density.scale);
    return picture;
}

// Halves to even, as the artwork's generator rounds the places it draws at 1.5x.
int toDevice(int v, qreal scale) { return static_cast<int>(std::nearbyint(v * scale)); }

} // namespace

PictureDensity densityFor(qreal devicePixelRatio) {
    for (const PictureDensity& d : kDensities)
        if (devicePixelRatio <= d.scale + 0.01) return d;
    return kDensities[std::size(kDensities) - 1];
}

QImage densityJpeg(const char* name, PictureDensity density) {
    return withRatio(resourceJpeg(fileName(name, density)), density);
}

QImage densityImage(const char* name, PictureDensity density) {
    return withRatio(resourceImage(fileName(name, density)).convertToFormat(QImage::Format_RGB32),
                     density);
}

QImage densityCopy(const QImage& picture, const QRect& r, QPoint pictureAt) {
    const qreal s = picture.devicePixelRatio();
    const QPoint origin(toDevice(pictureAt.x(), s), toDevice(pictureAt.y(), s));
    // Both edges are converted, not the width, so neighbouring parts meet without gap or overlap.
    // At 1.5 a part from x 1, 3 wide, runs from pixel 2 (1.5 rounded to even) to 5, and the next
    // one from x 4 starts at 6. The -1 is there because this QRect constructor includes its bottom
    // right corner.
    QImage part = picture.copy(QRect(
        QPoint(toDevice(r.x(), s), toDevice(r.y(), s)) - origin,
        QPoint(toDevice(r.x() + r.width(), s) - 1, toDevice(r.y() + r.height(), s) - 1) - origin));
    part.setDevicePixelRatio(s);
    return part;
}

void drawOnPixels(QPainter& p, const QImage& picture) {
    const QTransform& toDevice = p.deviceTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    // The painter's origin is rounded in device pixels and mapped back. At scale 1.5 with an
    // offset of 7 it falls on 10.5, becomes 10, and the picture is drawn a third of a unit to the
    // left.
    const QPointF pixel(std::nearbyint(origin.x()), std::nearbyint(origin.y()));
    p.drawImage(toDevice.inverted().map(pixel), picture);
}

namespace {

// Qt hands the engine sizes in device pixels: the ratio is that size over the picture's logical
// one.
class DensityIconEngine final : public QIconEngine {
public:
    explicit DensityIconEngine(const QString& name)
        : m_name(name), m_logical(resourceImageSize(name)) {}

    QIconEngine* clone() const override { return new DensityIconEngine(m_name); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // An icon is never enlarged: a picture that fits keeps its own size, a larger one shrinks
        // with its proportions kept.
        const QSize picture = setFor(size).size;
        if (picture.width() <= size.width() && picture.height() <= size.height()) return picture;
        return picture.scaled(size, Qt::KeepAspectRatio);
    }
    // The set's own engine scales it down to sizes between the sets and greys it out when the
    // item is disabled; the ratio 1 keeps that engine from scaling the size up once more.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return setFor(size).icon.pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The rectangle is in logical units: a side of 16 at ratio 1.5 asks for the set that suits
        // 24 pixels.
        setFor(rect.size() * p->device()->devicePixelRatioF())
            .icon.paint(p, rect, Qt::AlignCenter, mode, state);
    }

private:
    struct Set {
        QIcon icon;
        QSize size; // in device pixels
    };
    const Set& setFor(const QSize& deviceSize) {
        // The tighter side decides: a 16 by 16 picture asked for at 24 by 32 gives 1.5, not 2. An
        // empty logical size counts as ratio 1, which avoids dividing by zero.
        const qreal ratio = m_logical.isEmpty()
                                ? 1
                                : std::min(qreal(deviceSize.width()) / m_logical.width(),
                                           qreal(deviceSize.height()) / m_logical.height());
        const PictureDensity density = densityFor(ratio);
        Set& set = m_sets[static_cast<size_t>(
            std::find(std::begin(kDensities), std::end(kDensities), density) -
            std::begin(kDensities))];
        // Each density is loaded at its first use; a picture that yields no icon is tried again at
        // the next request.
        if (set.icon.isNull()) {
            const QPixmap picture = QPixmap::fromImage(resourceImage(m_name + density.suffix));
            set = {QIcon(picture), picture.size()};
        }
        return set;
    }

    QString m_name;
    QSize m_logical;
    std::array<Set, std::size(kDensities)> m_sets;
};

} // namespace

QIcon densityIcon(const char* name) {
    return QIcon(new DensityIconEngine(QString::fromLatin1(name)));
}

const QImage& DensityPicture::at(qreal devicePixelRatio) {
    const PictureDensity density = densityFor(devicePixelRatio);
    // Keeps one picture only. The returned reference is to that member, so its content changes
    // when a later call needs another density.
    if (m_picture.isNull() || !(density == m_density)) {
        m_density = density;
        m_picture = densityImage(m_name, density);
    }
    return m_picture;
}

} // namespace tessaro
