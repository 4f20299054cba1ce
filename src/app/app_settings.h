#pragma once

#include "runtime/boolean.h"
#include "runtime/settings_store.h"

#include <QString>

namespace app {

// The diary's settings entries, each with its default and conversion. Reads raise the
// conversion's run-time error for a text it does not accept.
class AppSettings
{
public:
    AppSettings(runtime::SettingsStore &store, const QString &programFolder);

    runtime::Boolean autoCompress() const;
    runtime::Boolean sound() const;
    QString dataPath() const;
    qint16 compress() const;
    QString session() const;
    QString security() const; // with the start-up's default "0x0"
    QString securityNoDefault() const;
    QString passPhrase() const;
    QString userName() const;

    // The diary's default place: "diary.mdb" in the program's folder.
    QString defaultDataPath() const;

    void writeSession(const QString &text);
    void writeSecurity(const QString &text);
    void writePassPhrase(const QString &text);
    void writeUserName(const QString &text);
    void writeEncrypt(runtime::Boolean value);
    void writeSound(runtime::Boolean value);
    void writeAutoCompress(runtime::Boolean value);
    void writeDataPath(const QString &text);

private:
    runtime::SettingsStore &m_store;
    QString m_programFolder;
};

// The texts General "Security" holds.
inline const QString SecurityOn = QStringLiteral("0x01A");
inline const QString SecurityOff = QStringLiteral("0x0");

} // namespace app
