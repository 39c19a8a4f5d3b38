#pragma once
// The engine's pauses on the Qt event loop: each step is a single-shot timer, so the window
// stays responsive and nothing sleeps.
#include "engine/Ports.h"

#include <QObject>
#include <QTimer>

namespace tessaro {

class QtScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    using QObject::QObject;
    void after(int ms, std::function<void()> step) override {
        QTimer::singleShot(ms, this, [this, step = std::move(step)] {
            step();
            emit stepRan();
        });
    }

signals:
    void stepRan();
};

} // namespace tessaro
