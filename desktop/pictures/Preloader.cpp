#include "desktop/pictures/Preloader.h"

#include "desktop/pictures/Resources.h"
#include "presentation/BmpImage.h"
#include "presentation/Outline.h"

#include <QPainter>
#include <QThread>
#include <fontconfig/fontconfig.h>
#include <vector>

namespace tessaro {
namespace {

const char* const kIndicatorNames[] = {"sound_on",   "mem_on", "error_on", "angle_jd", "angle_hd",
                                       "input_hand", "add_on", "sub_on",   "sum_on",   "div_on"};

QRegion outlineOfMask() {
    // Read straight from the one-bit bitmap: no picture of the mask is ever made.
    const QByteArray data = resourceData("image1");
    auto mask =
        BmpView::parse(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    if (!mask) return {};
    const auto rects = outlineRects(mask->width(), mask->height(), [&](int x, int y) {
        return (mask->pixel(x, y) & 0xffffffu) == 0xffffffu;
    });
    // The rows come in order and never overlap, so they form the region in one go.
    std::vector<QRect> bands;
    bands.reserve(rects.size());
    for (const auto& r : rects)
        bands.emplace_back(r.x, r.y, r.w, r.h);
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

} // namespace

StartupPictures loadPictureSet(PictureDensity density) {
    StartupPictures p;
    p.released = densityJpeg("main_up", density);
    for (size_t i = 0; i < p.indicators.size(); ++i)
        p.indicators[i] = densityImage(kIndicatorNames[i], density);
    const struct {
        char c;
        const char* name;
    } glyphs[] = {{'0', "D0"},  {'1', "D1"}, {'2', "D2"}, {'3', "D3"}, {'4', "D4"},
                  {'5', "D5"},  {'6', "D6"}, {'7', "D7"}, {'8', "D8"}, {'9', "D9"},
                  {'A', "DA"},  {'B', "DB"}, {'C', "DC"}, {'D', "DD"}, {'E', "DE"},
                  {'F', "DFF"}, {'-', "DF"}, {'.', "DP"}, {',', "DQW"}};
    for (const auto& g : glyphs)
        p.glyphs.insert(g.c, densityImage(g.name, density));
    return p;
}

namespace {

StartupPictures loadPictures() {
    StartupPictures p = loadPictureSet({});
    p.outline = outlineOfMask();
    return p;
}

} // namespace

Preloader::Preloader() {
    // Qt takes the first thread that asks for its own data as the program's main thread; with
    // the preloader started before the application object, that must be this thread.
    QThread::currentThread();
    m_thread = std::thread([this] { run(); });
}

Preloader::~Preloader() {
    if (!m_requestGiven) giveFontRequest(std::nullopt);
    if (m_thread.joinable()) m_thread.join();
}

void Preloader::run() {
    m_pictures.set_value(loadPictures());
    const auto request = m_fontRequestGiven.get();
    if (!request) return;
    // Reading the configuration is most of the font work and needs nothing from Qt.
    FcInit();
    // Drawn, not only measured, so every font the text needs is loaded.
    QFont font;
    font.fromString(request->font);
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setFont(font);
    p.drawText(0, 8, request->text);
    p.end();
    QMetaObject::invokeMethod(request->context, std::move(request->ready), Qt::QueuedConnection);
}

StartupPictures Preloader::takePictures() { return m_picturesReady.get(); }

void Preloader::giveFontRequest(std::optional<FontRequest> request) {
    m_requestGiven = true;
    m_fontRequest.set_value(std::move(request));
}

void Preloader::warmFont(const QFont& font, const QString& text, QObject* context,
                         std::function<void()> ready) {
    // A copy of the font would share its cache of loaded fonts with the caller's: the worker
    // builds its own from the description.
    if (!m_requestGiven)
        giveFontRequest(FontRequest{font.toString(), QString(text.constData(), text.size()),
                                    context, std::move(ready)});
}

void Preloader::waitForFonts() {
    if (!m_requestGiven) giveFontRequest(std::nullopt);
    if (m_thread.joinable()) m_thread.join();
}

} // namespace tessaro
