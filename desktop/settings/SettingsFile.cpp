/*
 * Translates between Qt strings and the byte strings of the settings store. Each call builds a new
 * store from the folder name in m_dir, so nothing read from the files is kept here between calls.
 */
#include "desktop/settings/SettingsFile.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace tessaro {
namespace {

SettingsStore store(const QString& dir) {
    // The inverse of the decodeName in configDir, so the folder name goes back to the bytes the
    // file system uses.
    return SettingsStore(QFile::encodeName(dir).toStdString());
}

} // namespace

QString SettingsFile::configDir() {
    const std::string folder = configFolder();
    if (folder.empty()) {
        static bool told = false;
        if (!told)
            qWarning(
                "Tessaro: no home folder; the settings keep their defaults and are not stored");
        told = true;
        return {};
    }
    const QString dir = QFile::decodeName(folder.c_str());
    QDir().mkpath(dir);
    return dir;
}

SettingsFile::SettingsFile(QString dir) : m_dir(std::move(dir)) {}

QString SettingsFile::path() const {
    return QFile::decodeName(store(m_dir).settingsPath().c_str());
}

bool SettingsFile::load(Settings& s) const { return store(m_dir).load(s); }

bool SettingsFile::save(const QString& key, const QString& value) const {
    // Any result other than Saved counts as a failure; the caller is not told which one it was.
    return store(m_dir).save(key.toStdString(), value.toStdString()) == SaveResult::Saved;
}

QString SettingsFile::welcomeLine(bool* stored) const {
    const SettingsStore::Welcome w = store(m_dir).welcome();
    if (stored) *stored = w.stored;
    return QString::fromStdString(w.line);
}

} // namespace tessaro
