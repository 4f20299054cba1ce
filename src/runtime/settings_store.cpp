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
    m_settings.setValue(keyPath(section, key), text);
    m_settings.sync();
    checkStatus();
}

void SettingsStore::checkStatus() const
{
    if (m_settings.status() != QSettings::NoError)
        throw RunTimeError(ErrorNumber::SettingsAccess,
                           QStringLiteral("Could not access the settings file %1")
                               .arg(m_settings.fileName()));
}

} // namespace runtime
