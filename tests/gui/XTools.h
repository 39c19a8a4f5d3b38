#pragma once
// What the Xvfb tests ask of the X tools (xdotool, xprop, xclip...), with one deadline.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tessaro::xtest {

// For a broken program; a slow one, under the sanitizers on a busy machine, must still make it.
inline constexpr int kDeadlineMs = 30000;

// Runs a tool to its end and gives its standard output, trimmed.
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(kDeadlineMs);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
inline void xdotool(const QStringList& args) { run("xdotool", args); }

} // namespace tessaro::xtest
