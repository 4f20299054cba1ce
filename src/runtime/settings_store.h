#pragma once

#include <QSettings>
#include <QString>
#include <optional>

namespace runtime {

// The per-user settings of the application, one INI file. Sections hold text values; a key
// that exists gives its text, an empty text included, and only a missing key gives the
// default. Every write is flushed at once. A file that is not INI text is refused as it is
// opened and before every write, and is never written over.
class SettingsStore
{
public:
    explicit SettingsStore(const QString &filePath);

    QString read(const QString &section, const QString &key,
                 const std::optional<QString> &defaultText = std::nullopt) const;
    void write(const QString &section, const QString &key, const QString &text);

    QString filePath() const { return m_settings.fileName(); }

private:
    QString keyPath(const QString &section, const QString &key) const;
    void checkStatus() const;
    bool fileIsIniText() const;

    mutable QSettings m_settings;
};

} // namespace runtime
