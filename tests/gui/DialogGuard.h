#pragma once
// The window tests' guards against modal dialogs: one answers the boxes a test expects, the
// other fails a test on a box nobody asked for.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

// Answers every message box that opens, with the button given, and remembers its text.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(QMessageBox::StandardButton button) : m_answer(button) {
        ++active;
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    void answer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            texts << box->windowTitle() + "|" + box->text();
            icons << box->icon();
            QStringList captions;
            // Without the mnemonic: "否(&N)" reads 否.
            for (QAbstractButton* b : box->buttons())
                captions << b->text().remove(QRegularExpression("\\(&.\\)"));
            captions.sort();
            buttons << captions.join(',');
            QAbstractButton* b = box->button(m_answer);
            if (!b) b = box->button(QMessageBox::Ok);
            if (b) b->click();
        }
    }
    ~DialogAnswerer() override { --active; }
    QStringList texts;
    QStringList buttons;
    QList<QMessageBox::Icon> icons;
    QMessageBox::StandardButton m_answer;
    static inline int active = 0;

private:
    QTimer m_timer;
};

// A modal dialog that no test asked for would wait for a click forever: closed, and the test fails.
class DialogWatchdog : public QObject {
public:
    DialogWatchdog() {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (DialogAnswerer::active) return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            unexpected << modal->windowTitle() + (box ? "|" + box->text() : QString());
            modal->close();
        });
        m_timer.start();
    }
    QStringList unexpected;

private:
    QTimer m_timer;
};

// Ends the watch: what the watchdog had to close, or nothing.
inline QString endWatch(std::unique_ptr<DialogWatchdog>& watchdog) {
    const QStringList unexpected = watchdog->unexpected;
    watchdog.reset();
    return unexpected.isEmpty() ? QString() : "unexpected dialog: " + unexpected.join("; ");
}

// A test's cleanup: the window closed first (closing may ask), then the watch ended; fails the
// test on any dialog the watchdog had to close.
template <class Window>
void closeAndEndWatch(std::unique_ptr<Window>& window, std::unique_ptr<DialogWatchdog>& watchdog) {
    window.reset();
    const QString unexpected = endWatch(watchdog);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
}
