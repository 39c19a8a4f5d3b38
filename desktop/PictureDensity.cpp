#include "desktop/PictureDensity.h"

#include "desktop/Controls.h"
#include "desktop/MainWindow.h"
#include "desktop/Resources.h"

#include <cmath>

namespace tessaro {
namespace {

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

QImage densityCopy(const QImage& picture, const QRect& r) {
    const qreal s = picture.devicePixelRatio();
    QImage part = picture.copy(
        QRect(QPoint(toDevice(r.x(), s), toDevice(r.y(), s)),
              QPoint(toDevice(r.x() + r.width(), s) - 1, toDevice(r.y() + r.height(), s) - 1)));
    part.setDevicePixelRatio(s);
    return part;
}

// Checked before every paint of the window: a move to another screen or a new ratio on the same
// one both repaint it. At 1x nothing is decoded beyond what start-up already has.
void MainWindow::followDensity() {
    const PictureDensity density = densityFor(devicePixelRatioF());
    if (density == m_density) return;
    m_density = density;
    StartupPictures set = loadPictureSet(density);
    m_up = std::move(set.released);
    m_indicators = std::move(set.indicators);
    m_glyphs = std::move(set.glyphs);
    m_down = QImage();
    m_switch.fill(QImage());
    for (KeyWidget* k : m_keys)
        if (k && !k->face().isNull()) k->showFace(keyFace(k->id(), Face::Released));
    if (m_switchWidget) m_switchWidget->update();
    if (m_lcd) m_lcd->setDensity(density.scale);
}

} // namespace tessaro
