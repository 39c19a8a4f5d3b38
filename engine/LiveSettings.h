#pragma once
// The options while the program runs: each change assigns the value, stores it at once through
// the writer, and tells whoever listens (the hotkey, compact mode, the panels). A failed write
// keeps the new value for this run and is reported to the `writeFailed` port.
#include "engine/Settings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

class LiveSettings {
public:
    using Writer = std::function<bool(std::string_view key, const std::string& value)>;
    using Listener = std::function<void(const SettingKey& changed)>;

    LiveSettings(Settings& values, Writer write, std::function<void()> writeFailed)
        : m_values(values), m_write(std::move(write)), m_writeFailed(std::move(writeFailed)) {}

    const Settings& values() const { return m_values; }

    void set(bool Settings::*member, bool value) {
        change(settingKey(member), [&] { m_values.*member = value; });
    }
    void set(std::string Settings::*member, std::string value) {
        change(settingKey(member), [&] { m_values.*member = std::move(value); });
    }
    // Stores the value as it is (a key missing from the file at start).
    void store(const SettingKey& key);
    // Someone else changed the value (the engine): store it and tell the listeners.
    void changed(const SettingKey& key) {
        store(key);
        for (const auto& l : m_listeners)
            l(key);
    }

    void listen(Listener listener) { m_listeners.push_back(std::move(listener)); }

private:
    template <class Assign> void change(const SettingKey& key, Assign assign) {
        assign();
        changed(key);
    }

    Settings& m_values;
    Writer m_write;
    std::function<void()> m_writeFailed;
    std::vector<Listener> m_listeners;
};

} // namespace tessaro
