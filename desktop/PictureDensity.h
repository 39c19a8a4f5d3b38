#pragma once
// The pictures come in sets for 1, 1.5 and 2 device pixels a logical pixel. A screen of another
// ratio takes the next larger set, which the painter scales down; places stay logical.
#include <QImage>
#include <QRect>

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
// The part of a picture of the set under the logical rectangle `r`.
QImage densityCopy(const QImage& picture, const QRect& r);

} // namespace tessaro
