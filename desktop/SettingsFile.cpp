#include "desktop/SettingsFile.h"

#include "engine/CalcState.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace tessaro {
namespace {

// UTF-8, or the Chinese code page when the bytes are not valid UTF-8.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? gbk(bytes) : QString::fromLatin1(bytes);
}

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return decode(f.readAll()).split(QRegularExpression("\r\n|\n|\r"));
}

bool isSection(const QString& line) { return line.trimmed().startsWith('['); }

} // namespace

QString SettingsFile::configDir() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    const QString dir = base + "/Tessaro";
    QDir().mkpath(dir);
    return dir;
}

SettingsFile::SettingsFile(QString dir) : m_dir(std::move(dir)) {}

bool SettingsFile::load(Settings& s) const {
    QHash<QString, QString> values;
    bool inSetup = false;
    for (const QString& line : readLines(path())) {
        if (isSection(line)) {
            inSetup = line.trimmed().compare("[Setup]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inSetup || eq < 0) continue;
        values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    size_t n = 0;
    const SettingKey* keys = settingKeys(&n);
    bool autoCopyPresent = false;
    for (size_t i = 0; i < n; ++i) {
        auto it = values.find(QString(keys[i].name).toLower());
        if (it == values.end()) continue;
        if (keys[i].text == &Settings::Device_AutoCopyTo) autoCopyPresent = !it->isEmpty();
        applyStoredSetting(s, keys[i], it->toStdString());
    }
    return autoCopyPresent;
}

bool SettingsFile::save(const QString& key, const QString& rawValue) const {
    // A line break in a value would start a new key.
    QString value = rawValue;
    value.remove('\r').remove('\n');
    QStringList lines = readLines(path());
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    qsizetype section = -1, end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isSection(lines[i])) continue;
        if (section >= 0) {
            end = i;
            break;
        }
        if (lines[i].trimmed().compare("[Setup]", Qt::CaseInsensitive) == 0) section = i;
    }
    const QString entry = key + "=" + value;
    if (section < 0) {
        lines << "[Setup]" << entry;
    } else {
        bool replaced = false;
        for (qsizetype i = section + 1; i < end && !replaced; ++i) {
            const qsizetype eq = lines[i].indexOf('=');
            if (eq >= 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                replaced = true;
            }
        }
        if (!replaced) lines.insert(end, entry);
    }
    QSaveFile f(path());
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write((lines.join('\n') + '\n').toUtf8());
    return f.commit();
}

QString SettingsFile::welcomeLine() const {
    const QString fallback = QString::fromUtf8(kDefaultWelcome);
    const QString file = m_dir + "/Ramblet.ini";
    if (!QFile::exists(file)) {
        QSaveFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(fallback.toUtf8() + '\n');
            f.commit();
        }
    }
    const QStringList lines = readLines(file);
    // An unreadable or empty file shows the default line.
    if (lines.isEmpty() || lines.first().isEmpty()) return fallback;
    if (lines.first().contains(QString::fromUtf8("欢迎使用Tessaro V"))) return fallback;
    return lines.first();
}

} // namespace tessaro
