/*
 * Reads and writes the diary's settings through the shared store, one entry per method, under the
 * sections "General" and "Security". Each read goes to the store afresh and supplies its own
 * default, turning the text into a Boolean or number through the runtime conversions; nothing is
 * cached, so a write is seen by the next read.
 */
#include "app_settings.h"

#include "runtime/conversions.h"

namespace app {

namespace {
// The word "Security" names both this section, which holds the pass phrase and user name, and a
// key in General that holds the on or off text.
const QString General = QStringLiteral("General");
const QString Security = QStringLiteral("Security");
} // namespace

AppSettings::AppSettings(runtime::SettingsStore &store, const QString &programFolder)
    : m_store(store)
    , m_programFolder(programFolder)
{ }

runtime::Boolean AppSettings::autoCompress() const
{
    // A missing entry reads as False, so automatic compaction starts off.
    return runtime::textToBoolean(m_store.read(General, QStringLiteral("AutoCompress"),
                                               runtime::booleanToText(runtime::BoolFalse)));
}

runtime::Boolean AppSettings::sound() const
{
    // Unlike AutoCompress, a missing Sound entry reads as True.
    return runtime::textToBoolean(
        m_store.read(General, QStringLiteral("Sound"), runtime::booleanToText(runtime::BoolTrue)));
}

QString AppSettings::dataPath() const
{
    // The default is built on every read, so it follows the program folder given at construction.
    return m_store.read(General, QStringLiteral("DataPath"), defaultDataPath());
}

qint16 AppSettings::compress() const
{
    // A missing entry reads 0, which never exceeds CompressThreshold (40), so no compaction is due
    // until a value is stored.
    return runtime::textToInteger(
        m_store.read(General, QStringLiteral("Compress"), QStringLiteral("0")));
}

QString AppSettings::session() const
{
    // The start-up sequence treats "no" as the first session and then writes "yes", so a missing
    // entry counts as a first run exactly once.
    return m_store.read(General, QStringLiteral("Session"), QStringLiteral("no"));
}

QString AppSettings::security() const
{
    return m_store.read(General, QStringLiteral("Security"), SecurityOff);
}

QString AppSettings::securityNoDefault() const
{
    // No default is passed here, so a missing entry is not reported as SecurityOff.
    return m_store.read(General, QStringLiteral("Security"));
}

QString AppSettings::passPhrase() const
{
    return m_store.read(Security, QStringLiteral("PassPhrase"));
}

QString AppSettings::userName() const
{
    return m_store.read(Security, QStringLiteral("UserName"));
}

QString AppSettings::defaultDataPath() const
{
    // Appended without looking whether the folder already ends in a separator.
    return m_programFolder + QLatin1Char('/') + QStringLiteral("diary.mdb");
}

void AppSettings::writeSession(const QString &text)
{
    m_store.write(General, QStringLiteral("Session"), text);
}

void AppSettings::writeSecurity(const QString &text)
{
    m_store.write(General, QStringLiteral("Security"), text);
}

void AppSettings::writePassPhrase(const QString &text)
{
    m_store.write(Security, QStringLiteral("PassPhrase"), text);
}

void AppSettings::writeUserName(const QString &text)
{
    m_store.write(Security, QStringLiteral("UserName"), text);
}

void AppSettings::writeEncrypt(runtime::Boolean value)
{
    m_store.write(General, QStringLiteral("Encrypt"), runtime::booleanToText(value));
}

void AppSettings::writeSound(runtime::Boolean value)
{
    m_store.write(General, QStringLiteral("Sound"), runtime::booleanToText(value));
}

void AppSettings::writeAutoCompress(runtime::Boolean value)
{
    m_store.write(General, QStringLiteral("AutoCompress"), runtime::booleanToText(value));
}

void AppSettings::writeDataPath(const QString &text)
{
    m_store.write(General, QStringLiteral("DataPath"), text);
}

} // namespace app
