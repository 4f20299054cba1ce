#include "program_font.h"

#include <QStringList>

namespace runtime {

QFont programFont()
{
    static const QString layoutFamily = QStringLiteral("MS Sans Serif");
    // Arial's metrics are near the old font's; Liberation Sans and Arimo share Arial's.
    const QStringList metricMatches = { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                        QStringLiteral("Arial") };
    QFont::insertSubstitutions(layoutFamily, metricMatches);
    QFont font(layoutFamily);
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace runtime
