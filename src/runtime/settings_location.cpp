/*
 * Joins the writable generic configuration folder with the application's folder and file name.
 */
#include "settings_location.h"

#include <QStandardPaths>

namespace runtime {

QString userSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Nevrin 96/Nevrin 96.ini");
}

} // namespace runtime
