#pragma once
// The settings file Lumeric.ini and the welcome file Ramblet.ini in the configuration folder
// ($XDG_CONFIG_HOME/Tessaro): the window's side of the store in platform/SettingsStore.
#include "engine/Settings.h"

#include <QString>

namespace tessaro {

class SettingsFile {
public:
    // The folder holding both files, created when missing; empty when there is no home folder
    // at all, which is said once on the standard error.
    static QString configDir();

    explicit SettingsFile(QString dir = configDir());
    QString path() const;

    // Reads every key; a missing or unreadable value keeps its default. Returns false when the
    // automatic-output key was missing, which the caller then stores as "0".
    bool load(Settings& s) const;
    // Stores one value; false when the file could not be written, or exists but could not be
    // read (it is then left as it is).
    bool save(const QString& key, const QString& value) const;
    // The first line of Ramblet.ini, created with the default line when missing. A welcome
    // line of any version shows as this version's. `stored` (if given) turns false when the
    // missing file could not be created.
    QString welcomeLine(bool* stored = nullptr) const;

private:
    QString m_dir;
};

} // namespace tessaro
