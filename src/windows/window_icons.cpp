/*
 * Builds each window's icon from bundled resource images. QIcon picks the file nearest the
 * requested size, and the compress icon, which has only a 32-pixel file, is scaled for smaller
 * uses.
 */
#include "window_icons.h"

namespace windows {

QIcon diaryIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/diary_icon_32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/diary_icon_16.png"), QSize(16, 16));
    return icon;
}

QIcon loginIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/login_icon_32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/login_icon_16.png"), QSize(16, 16));
    return icon;
}

QIcon compressIcon()
{
    return QIcon(QStringLiteral(":/compress_icon_32.png"));
}

} // namespace windows
