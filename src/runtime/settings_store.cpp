#include "settings_store.h"

#include "run_time_error.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace runtime {

namespace {

// QSettings reads almost any bytes as INI without complaint and, on its next write, re-encodes
// whatever it made of them over the file. A file that is not INI text is someone's data, so it
// is refused before anything is written: it must be UTF-8 without control characters, and every
// line a section header, a comment or a key with its value.
bool isIniText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool continued = false; // a value may go on after a backslash at the end of its line
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (const QChar c : line) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                return false;
        }
        const QString trimmed = line.trimmed();
        const bool continuation = continued;
        continued = trimmed.endsWith(QLatin1Char('\\'));
        if (continuation || trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))
            || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
            continue;
        if (!trimmed.contains(QLatin1Char('=')))
            return false;
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(const QString &filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
    checkStatus();
}

QString SettingsStore::keyPath(const QString &section, const QString &key) const
{
    // QSettings writes a group named "General" as "[%General]"; keys without a group land in
    // the real [General] section, so that section is read and written without a group.
    if (section == QLatin1String("General"))
        return key;
    return section + QLatin1Char('/') + key;
}

QString SettingsStore::read(const QString &section, const QString &key,
                            const std::optional<QString> &defaultText) const
{
    const QString path = keyPath(section, key);
    if (!m_settings.contains(path))
        return defaultText.value_or(QString());
    const QVariant value = m_settings.value(path);
    // A value edited by hand as "a,b" comes back as a list; join it to the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void SettingsStore::write(const QString &section, const QString &key, const QString &text)
{
    checkStatus();
    const QString path = keyPath(section, key);
    m_settings.setValue(path, text);
    m_settings.sync();
    checkStatus();
    // QSettings can report success for a short write (a full disk): read the file back, so
    // that a value which did not reach it is reported instead of lost in silence.
    const QSettings written(m_settings.fileName(), QSettings::IniFormat);
    if (written.status() != QSettings::NoError || written.value(path).toString() != text)
        throw RunTimeError(
            ErrorNumber::SettingsAccess,
            QStringLiteral("Could not write the settings file %1").arg(m_settings.fileName()));
}

void SettingsStore::checkStatus() const
{
    if (m_settings.status() != QSettings::NoError || !fileIsIniText())
        throw RunTimeError(
            ErrorNumber::SettingsAccess,
            QStringLiteral("Could not access the settings file %1").arg(m_settings.fileName()));
}

bool SettingsStore::fileIsIniText() const
{
    QFile file(m_settings.fileName());
    if (!file.exists())
        return true;
    return file.open(QIODevice::ReadOnly) && isIniText(file.readAll());
}

} // namespace runtime
