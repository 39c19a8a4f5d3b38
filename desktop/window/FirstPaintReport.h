#pragma once
// For the start-up benchmark: with TESSARO_REPORT_FIRST_PAINT set, the first paint of a window
// prints the wall-clock time in milliseconds and ends the program at once (tearing down is not
// start-up, and would only blur a profile of it).
#include <QDateTime>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace tessaro {

class FirstPaintReport : public QObject {
public:
    static void attachIfAsked(QObject* window) {
        if (qEnvironmentVariableIsSet("TESSARO_REPORT_FIRST_PAINT"))
            window->installEventFilter(new FirstPaintReport(window));
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After this paint has run.
            QTimer::singleShot(0, [] {
                std::printf("first-paint-ms %lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool m_done = false;
};

} // namespace tessaro
