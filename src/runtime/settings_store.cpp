#include "settings_store.h"

#include "run_time_error.h"

#include <QStringList>

namespace runtime {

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
    if (m_settings.status() != QSettings::NoError)
        throw RunTimeError(
            ErrorNumber::SettingsAccess,
            QStringLiteral("Could not access the settings file %1").arg(m_settings.fileName()));
}

} // namespace runtime
