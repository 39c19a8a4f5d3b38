#pragma once
// The window's pictures in the set of its screen's pixel ratio: the skin with the keys up and
// down, the base switch, the LCD's glyphs and indicators. The pressed skin and the switch are
// decoded the first time they are drawn.
#include "desktop/pictures/PictureDensity.h"
#include "desktop/pictures/Preloader.h"
#include "engine/CalcState.h"
#include "engine/KeyTable.h"
#include "engine/Ports.h"

#include <QHash>
#include <QImage>
#include <array>

namespace tessaro {

class Pictures {
public:
    // The set of ratio 1, decoded at start-up; its outline is left to the window.
    void take(StartupPictures startup);
    // The set for `devicePixelRatio`: true when that is another set, whose pictures the
    // controls then show anew.
    bool follow(qreal devicePixelRatio);
    qreal scale() const { return m_density.scale; }

    const QImage& released() const { return m_up; }
    // The key's part of the skin with the key up or down.
    QImage keyFace(KeyId id, Face face);
    const QImage& switchPicture(NumberBase base);
    // Empty for a character without a glyph.
    const QImage& glyph(char c) const;
    // In the order of the LCD's indicator places.
    const QImage& indicator(int index) const { return m_indicators[static_cast<size_t>(index)]; }

private:
    PictureDensity m_density;
    QImage m_up, m_down;
    std::array<QImage, 4> m_switch; // Dec, Hex, Oct, Bin
    std::array<QImage, 10> m_indicators;
    QHash<char, QImage> m_glyphs;
};

} // namespace tessaro
