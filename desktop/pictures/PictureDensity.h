#pragma once
// The pictures come in sets for 1, 1.5 and 2 device pixels a logical pixel. A screen of another
// ratio takes the next larger set, which the painter scales down; places stay logical.
#include <QIcon>
#include <QImage>
#include <QRect>

class QPainter;

namespace tessaro {

struct PictureDensity {
    qreal scale = 1;
    const char* suffix = ""; // of the file names: "MAIN_UP@2x"
    bool operator==(const PictureDensity& o) const { return scale == o.scale; }
};

PictureDensity densityFor(qreal devicePixelRatio);
// The picture `name` of the set, as 32-bit RGB that knows its ratio: drawn at its logical size.
QImage densityJpeg(const char* name, PictureDensity density);
QImage densityImage(const char* name, PictureDensity density);
// The part of a picture of the set under the logical rectangle `r` of the window, the picture
// lying at `pictureAt`. Both places are rounded as the artwork rounds them: the part of a
// picture lying lower is not the rounded place moved.
QImage densityCopy(const QImage& picture, const QRect& r, QPoint pictureAt = {});
// Draws a picture of the set with its top left corner on the device pixel the artwork puts the
// painter's origin on. A widget at an odd place sits on a half device pixel at 1.5x, where the
// picture would otherwise be resampled and blur.
void drawOnPixels(QPainter& p, const QImage& picture);

// A picture on a menu item or a button. Qt asks for it at the ratio it is drawn at (a window on
// another screen asks anew); each set is decoded the first time it is asked for.
QIcon densityIcon(const char* name);

// A picture a widget paints itself: the set of the ratio it is painted at, decoded at the first
// paint and again when the ratio changes.
class DensityPicture {
public:
    explicit DensityPicture(const char* name) : m_name(name) {}
    const QImage& at(qreal devicePixelRatio);

private:
    const char* m_name;
    PictureDensity m_density;
    QImage m_picture;
};

} // namespace tessaro
