#pragma once
// The options as the program keeps them: loaded from the settings file, each change stored at
// once, and a failed write of either file warned of in two steps until the user says stop.
#include "desktop/settings/SettingsFile.h"
#include "engine/LiveSettings.h"

#include <QString>

class QWidget;

namespace tessaro {

class StoredSettings {
public:
    // The warnings are owned by `owner`.
    explicit StoredSettings(QWidget* owner);
    // Reads the settings and the welcome line. A missing automatic-output key is stored as "0";
    // a welcome file that could not be created is warned of.
    void load();

    Settings& values() { return m_values; }
    LiveSettings& live() { return m_live; }
    const QString& welcome() const { return m_welcome; }

private:
    void warnOfFailedWrite();

    QWidget* m_owner;
    Settings m_values;
    SettingsFile m_file;
    QString m_welcome;
    bool m_warn = true;
    LiveSettings m_live;
};

} // namespace tessaro
