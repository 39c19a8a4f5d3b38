#include "desktop/pictures/Pictures.h"

namespace tessaro {
namespace {

constexpr int kPressedTop = 138; // the pressed picture starts at this row of the skin

} // namespace

void Pictures::take(StartupPictures startup) {
    m_up = std::move(startup.released);
    m_indicators = std::move(startup.indicators);
    m_glyphs = std::move(startup.glyphs);
}

// Checked before every paint of the window: a move to another screen or a new ratio on the same
// one both repaint it. At 1x nothing is decoded beyond what start-up already has.
bool Pictures::follow(qreal devicePixelRatio) {
    const PictureDensity density = densityFor(devicePixelRatio);
    if (density == m_density) return false;
    m_density = density;
    take(loadPictureSet(density));
    m_down = QImage();
    m_switch.fill(QImage());
    return true;
}

QImage Pictures::keyFace(KeyId id, Face face) {
    const KeyRect r = keyDef(id).rect;
    const QRect rect(r.x, r.y, r.w, r.h);
    // The pressed picture is decoded with the first press, not at start-up.
    if (face == Face::Pressed && m_down.isNull()) m_down = densityJpeg("main_down", m_density);
    return face == Face::Pressed ? densityCopy(m_down, rect, {0, kPressedTop})
                                 : densityCopy(m_up, rect);
}

const QImage& Pictures::switchPicture(NumberBase base) {
    static const char* const kNames[] = {"kden", "khex", "kocx", "kbin"};
    QImage& picture = m_switch[static_cast<size_t>(base)];
    if (picture.isNull()) picture = densityJpeg(kNames[static_cast<size_t>(base)], m_density);
    return picture;
}

const QImage& Pictures::glyph(char c) const {
    static const QImage none;
    auto it = m_glyphs.find(c);
    return it == m_glyphs.end() ? none : *it;
}

} // namespace tessaro
