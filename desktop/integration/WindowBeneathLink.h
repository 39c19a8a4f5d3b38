#pragma once
// The main window's side of working with the window beneath: results typed into it, its
// selection grabbed. The X11 connection and the sequencer are made on first use; without an
// X11 display both are off, and the user is told once. Keys pressed while a result is typed or
// a grab waits are held back and handled once it is over, in the order they came.
#include "engine/Settings.h"
#include "platform/WindowBeneath.h"
#include "presentation/OutputSequencer.h"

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

struct WindowBeneathHooks {
    // The calculator back in front with the focus; above the others again.
    std::function<void()> raiseCalculator;
    std::function<void()> keepAbove;
    // While the grab's Ctrl+C is out; then what it took (none: nothing could be taken).
    std::function<void(bool on)> copying;
    std::function<void(const std::optional<std::string>& text)> grabbed;
};

class WindowBeneathLink : public QObject {
    Q_OBJECT
public:
    // `window` owns the message that says output and grab are off.
    WindowBeneathLink(QWidget* window, Scheduler& scheduler, const Settings& settings,
                      WindowBeneathHooks hooks);
    ~WindowBeneathLink() override;

    // `findwindows` of the display refresh: types the text into the window beneath.
    void findwindows(const std::string& text);
    // The hand on the LCD.
    void grab();

    // Run `key` later, after the output, when it must wait: a press while a delivery or a grab
    // runs, a release while keys wait before it. False: run it now.
    bool holdPress(std::function<void()> key);
    bool holdRelease(std::function<void()> key);
    bool busy() const { return m_sequencer && m_sequencer->busy(); }

    // Tests: this seam instead of the X11 one; null as without an X11 display.
    void usePlatform(std::unique_ptr<platform::WindowBeneath> beneath);

    // The longest selection a grab takes, in bytes: twice the 64 KiB the grab was made for, so
    // a column of 10,000 numbers fits. A longer one is refused as a whole (the error line),
    // never summed in part.
    static constexpr std::size_t kGrabLimit = 128 * 1024;
    // A selection owner silent this long ends the grab.
    static constexpr int kStallMs = 1000;

private:
    static constexpr int kReaderTickMs = 50;
    OutputSequencer* sequencer();
    void readSelection(bool highlight, OutputPorts::SelectionDone done);
    void pumpReader();
    void hold(std::function<void()> key);

    QPointer<QWidget> m_window;
    Scheduler& m_scheduler;
    const Settings& m_settings;
    WindowBeneathHooks m_hooks;
    OutputPorts m_ports;
    bool m_opened = false;
    bool m_told = false;
    bool m_toldXWayland = false;
    std::unique_ptr<x11::X11SelectionReader> m_reader;
    QSocketNotifier* m_readerSocket = nullptr;
    QSocketNotifier* m_keyboardSocket = nullptr;
    QTimer* m_readerTick = nullptr;
    std::unique_ptr<platform::WindowBeneath> m_beneath;
    std::unique_ptr<OutputSequencer> m_sequencer;
    int m_held = 0;
    bool m_replaying = false;
};

} // namespace tessaro
