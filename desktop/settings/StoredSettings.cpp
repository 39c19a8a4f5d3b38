/*
 * Connects in-memory option changes to the settings file and sends failed writes of settings or
 * welcome line to one shared warning.
 */
#include "desktop/settings/StoredSettings.h"

#include "desktop/window/MessageBoxes.h"

namespace tessaro {
namespace {

QString tr8(const char* s) { return QString::fromUtf8(s); }

} // namespace

StoredSettings::StoredSettings(QWidget* owner)
    : m_owner(owner),
      m_live(
          m_values,
          [this](std::string_view key, const std::string& value) {
              // A string_view need not end in a null, so the key's length is passed along.
              return m_file.save(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                                 QString::fromStdString(value));
          },
          [this] { warnOfFailedWrite(); }) {}

void StoredSettings::load() {
    if (!m_file.load(m_values)) m_live.store(settingKey(&Settings::Device_AutoCopyTo));
    bool welcomeStored = true;
    m_welcome = m_file.welcomeLine(&welcomeStored);
    if (!welcomeStored) warnOfFailedWrite();
}

void StoredSettings::warnOfFailedWrite() {
    if (!m_warn) return;
    showWarning(m_owner, tr8("警告"),
                tr8("软件参数设置失败!\n\r错误产生原因可能是系统操作员权限不足!"));
    // Answering no silences later failures of both files for this object's lifetime, since nothing
    // sets m_warn back to true.
    if (!askYesNo(m_owner, tr8("提示"), tr8("是否继续提示该警告信息!"))) m_warn = false;
}

} // namespace tessaro
