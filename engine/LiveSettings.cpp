/*
 * Writes one setting's current value; without a writer nothing is stored or reported.
 */
#include "engine/LiveSettings.h"

namespace tessaro {

void LiveSettings::store(const SettingKey& key) {
    if (m_write && !m_write(key.name, storedSettingValue(m_values, key)) && m_writeFailed)
        m_writeFailed();
}

} // namespace tessaro
