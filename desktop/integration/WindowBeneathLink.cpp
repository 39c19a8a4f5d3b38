#include "desktop/integration/WindowBeneathLink.h"

#include "desktop/window/MessageBoxes.h"
#include "platform/X11Selection.h"
#include "platform/X11WindowBeneath.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <utility>

namespace tessaro {
namespace {

constexpr const char* kNoX11 =
    "没有可用的 X11 显示，数据自动输入其它窗口与抓取下层窗口数据的功能已关闭。\n"
    "请在 X11 桌面（或 XWayland）中运行本软件。";

constexpr const char* kXWayland =
    "找不到下层窗口：本软件运行在 XWayland 中，只看得见 X11 程序的窗口，"
    "Wayland 程序的窗口既不能输入数据，也不能抓取。";

std::unique_ptr<x11::X11WindowBeneath> openX11() {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return nullptr;
    return x11::X11WindowBeneath::open();
}

} // namespace

WindowBeneathLink::WindowBeneathLink(QWidget* window, std::function<void()> otherProgramCopied,
                                     std::function<void()> replaced)
    : m_window(window), m_otherProgramCopied(std::move(otherProgramCopied)),
      m_replaced(std::move(replaced)) {}

WindowBeneathLink::~WindowBeneathLink() = default;

void WindowBeneathLink::usePlatform(std::unique_ptr<platform::WindowBeneath> beneath) {
    if (m_replaced) m_replaced();
    delete m_keyboardSocket;
    m_keyboardSocket = nullptr;
    m_beneath = std::move(beneath);
    m_opened = true;
}

platform::WindowBeneath* WindowBeneathLink::windowBeneath() {
    if (!m_opened) {
        m_opened = true;
        auto x11 = openX11();
        if (x11) {
            // The keyboard map read again as soon as the layout changes.
            m_keyboardSocket = new QSocketNotifier(x11->eventFd(), QSocketNotifier::Read, this);
            connect(m_keyboardSocket, &QSocketNotifier::activated, this,
                    [beneath = x11.get()] { beneath->readEvents(); });
        }
        m_beneath = std::move(x11);
    }
    if (!m_beneath) {
        if (!m_told) {
            m_told = true;
            // Not inside the display refresh that asked: the message box waits for the user.
            QTimer::singleShot(0, this, [this] {
                showWarning(m_window, QString::fromUtf8("提示"), QString::fromUtf8(kNoX11));
            });
        }
        return nullptr;
    }
    if (!m_watchingClipboard) {
        m_watchingClipboard = true;
        // Only another program's change answers the grab's Ctrl+C; ours (the output text, the
        // shown text) does not.
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
            if (!QGuiApplication::clipboard()->ownsClipboard() && m_otherProgramCopied)
                m_otherProgramCopied();
        });
    }
    return m_beneath.get();
}

void WindowBeneathLink::setClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void WindowBeneathLink::setHighlight(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Selection);
}

void WindowBeneathLink::restoreClipboard(const std::optional<std::string>& text) {
    if (text)
        QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
    else
        QGuiApplication::clipboard()->clear();
}

void WindowBeneathLink::noWindowBeneath() {
    if (m_toldXWayland || !m_beneath || !m_beneath->partOfTheDesktopHidden()) return;
    m_toldXWayland = true;
    QTimer::singleShot(0, this, [this] {
        showWarning(m_window, QString::fromUtf8("提示"), QString::fromUtf8(kXWayland));
    });
}

// Read on a connection of our own, its socket watched by the event loop: Qt's clipboard waits
// for the owner with the window frozen (up to 5 s a piece, and an incremental transfer is read
// piece by piece that way).
void WindowBeneathLink::readSelection(bool highlight, OutputPorts::SelectionDone done) {
    if (QGuiApplication::platformName() != "xcb") {
        // Not on X11 (the offscreen platform of the tests): the clipboard is the process's own.
        QClipboard* c = QGuiApplication::clipboard();
        const auto mode = highlight ? QClipboard::Selection : QClipboard::Clipboard;
        const QString text = highlight && !c->supportsSelection() ? QString() : c->text(mode);
        done(text.isEmpty() ? std::nullopt : std::optional(text.toStdString()));
        return;
    }
    if (!m_reader) {
        m_reader = x11::X11SelectionReader::open();
        if (!m_reader) {
            done(std::nullopt);
            return;
        }
        m_readerSocket = new QSocketNotifier(m_reader->fd(), QSocketNotifier::Read, this);
        connect(m_readerSocket, &QSocketNotifier::activated, this, [this] { pumpReader(); });
        m_readerTick = new QTimer(this);
        m_readerTick->setInterval(kReaderTickMs);
        connect(m_readerTick, &QTimer::timeout, this, [this] { pumpReader(); });
    }
    m_reader->read(highlight, OutputSequencer::kGrabLimit, kStallMs,
                   [done = std::move(done)](x11::X11SelectionReader::Result r) {
                       done(r.outcome == x11::X11SelectionReader::Outcome::Text
                                ? std::optional(std::move(r.text))
                                : std::nullopt);
                   });
    m_readerTick->start();
    pumpReader();
}

void WindowBeneathLink::pumpReader() {
    m_reader->pump();
    if (!m_reader->busy()) m_readerTick->stop();
}

} // namespace tessaro
