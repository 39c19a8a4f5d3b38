#pragma once
// The window's side of working with the window beneath, for the host's output and grab: the
// X11 connection, made on first use (without an X11 display output and grab are off, and the
// user is told once), the clipboard and the highlighted text, and the selection read without
// freezing the window.
#include "platform/WindowBeneath.h"
#include "presentation/CalculatorView.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
class QTimer;

namespace tessaro {
namespace x11 {
class X11SelectionReader;
}

class WindowBeneathLink : public QObject, public OutputView {
    Q_OBJECT
public:
    // `window` owns the messages that say output and grab are off. `otherProgramCopied`: the
    // clipboard was changed by another program; `replaced`: the window beneath is about to be
    // another (what was under way with the old one is dropped).
    WindowBeneathLink(QWidget* window, std::function<void()> otherProgramCopied,
                      std::function<void()> replaced);
    ~WindowBeneathLink() override;

    platform::WindowBeneath* windowBeneath() override;
    void outputRequested(const std::string&) override {} // the window keeps no record
    void setClipboard(const std::string& text) override;
    void setHighlight(const std::string& text) override;
    void restoreClipboard(const std::optional<std::string>& text) override;
    void readSelection(bool highlight, OutputPorts::SelectionDone done) override;
    void noWindowBeneath() override;

    // Tests: this seam instead of the X11 one; null as without an X11 display.
    void usePlatform(std::unique_ptr<platform::WindowBeneath> beneath);

    // A selection owner silent this long ends the grab.
    static constexpr int kStallMs = 1000;

private:
    static constexpr int kReaderTickMs = 50;
    void pumpReader();

    QPointer<QWidget> m_window;
    std::function<void()> m_otherProgramCopied;
    std::function<void()> m_replaced;
    bool m_opened = false;
    bool m_watchingClipboard = false;
    bool m_told = false;
    bool m_toldXWayland = false;
    std::unique_ptr<x11::X11SelectionReader> m_reader;
    QSocketNotifier* m_readerSocket = nullptr;
    QSocketNotifier* m_keyboardSocket = nullptr;
    QTimer* m_readerTick = nullptr;
    std::unique_ptr<platform::WindowBeneath> m_beneath;
};

} // namespace tessaro
