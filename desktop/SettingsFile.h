#pragma once
// The settings file Lumeric.ini and the welcome file Ramblet.ini in the configuration folder
// ($XDG_CONFIG_HOME/Tessaro). Each write replaces the file atomically; values are one line.
#include "engine/Settings.h"

#include <QString>

namespace tessaro {

class SettingsFile {
public:
    // The folder holding both files, created when missing.
    static QString configDir();

    explicit SettingsFile(QString dir = configDir());
    QString path() const { return m_dir + "/Lumeric.ini"; }

    // Reads every key; a missing or unreadable value keeps its default. Returns false when the
    // automatic-output key was missing, which the caller then stores as "0".
    bool load(Settings& s) const;
    // Stores one value; false when the file could not be written.
    bool save(const QString& key, const QString& value) const;
    // The first line of Ramblet.ini, created with the default line when missing. A welcome
    // line of any version shows as this version's.
    QString welcomeLine() const;

private:
    QString m_dir;
};

} // namespace tessaro
