#include "common_dialog.h"

#include "runtime/file_dialogs.h"
#include "runtime/run_time_error.h"

#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace controls {

CommonDialog::CommonDialog(runtime::FileDialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
{ }

void CommonDialog::setCopies(qint16 copies)
{
    if (copies < 1)
        throw runtime::RunTimeError(runtime::ErrorNumber::InvalidArgument);
    m_copies = copies;
}

void CommonDialog::ShowSave()
{
    const std::optional<QString> chosen =
        m_dialogs.saveFileName(m_dialogTitle, qtNameFilters(m_filter), m_fileName);
    if (!chosen)
        throw runtime::RunTimeError(runtime::ErrorNumber::CancelSelected);
    m_fileName = *chosen;
}

void CommonDialog::ShowPrinter(QPrinter *printer)
{
    printer->setCopyCount(m_copies);
    const std::optional<int> copies = m_dialogs.choosePrinter(printer);
    if (!copies)
        throw runtime::RunTimeError(runtime::ErrorNumber::CancelSelected);
    m_copies = static_cast<qint16>(std::clamp(*copies, 1, int(std::numeric_limits<qint16>::max())));
    // Qt's dialog writes the copies into the printer as well; taking them back keeps a
    // caller that never sets the printer's copies from printing more than it asked for.
    printer->setCopyCount(1);
}

QString CommonDialog::qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses that close the description; a
        // description that shows them already is used as it stands.
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        filters.append(description.endsWith(shown) ? description
                                                   : description + QLatin1Char(' ') + shown);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace controls
