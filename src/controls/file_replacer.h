#pragma once

#include <QByteArray>
#include <QString>

namespace controls {

// Writes data to a file, replacing it whole: the bytes go to a new file beside it that is
// renamed over the path only once everything is written, so a failed write never leaves a
// half-written or emptied file behind. A failure is raised as a run-time error whose number
// says what went wrong (path not found, permission denied, disk full, file access).
void replaceFile(const QString &path, const QByteArray &data);

} // namespace controls
