#pragma once
// Start-up work that needs no window runs on another core while Qt connects to the display and
// the window is made: the skin, glyphs and indicators decoded, the outline traced. Once the window
// shows, the same thread reads the font configuration and loads the tape line's font (drawing the
// first text would otherwise make the window's thread do it, which costs more than the rest of
// start-up).
#include "desktop/pictures/PictureDensity.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QString>
#include <array>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace tessaro {

struct StartupPictures {
    QImage released; // the skin with every key up
    std::array<QImage, 10> indicators;
    QHash<char, QImage> glyphs;
    QRegion outline;
};

// The same pictures of another set, decoded here and now; without the outline, which is logical.
StartupPictures loadPictureSet(PictureDensity density);

class Preloader {
public:
    Preloader();
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // Waits for the pictures; they are handed over once.
    StartupPictures takePictures();
    // Needs the application object: loads the fonts that drawing `text` needs, then calls
    // `ready` in the thread of `context`.
    void warmFont(const QFont& font, const QString& text, QObject* context,
                  std::function<void()> ready);
    // Waits until the font database is ready for the first text.
    void waitForFonts();

private:
    struct FontRequest {
        QString font; // as QFont::toString(): a QFont of its own for the worker, nothing shared
        QString text;
        QObject* context;
        std::function<void()> ready;
    };
    void run();
    void giveFontRequest(std::optional<FontRequest> request);

    std::promise<StartupPictures> m_pictures;
    std::future<StartupPictures> m_picturesReady = m_pictures.get_future();
    std::promise<std::optional<FontRequest>> m_fontRequest;
    std::future<std::optional<FontRequest>> m_fontRequestGiven = m_fontRequest.get_future();
    bool m_requestGiven = false;
    std::thread m_thread;
};

} // namespace tessaro
