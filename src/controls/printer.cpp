#include "printer.h"

#include "runtime/run_time_error.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>

namespace controls {

Printer::Printer()
{
    // Room around the text on paper; a printer that needs more keeps its own minimum.
    m_printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

Printer::~Printer()
{
    KillDoc();
}

void Printer::setFont(const QFont &font)
{
    m_font = font;
    if (m_painter.isActive())
        m_painter.setFont(QFont(m_font, &m_printer));
}

qint16 Printer::Copies() const
{
    return static_cast<qint16>(m_printer.copyCount());
}

void Printer::setCopies(qint16 copies)
{
    if (copies < 1)
        throw runtime::RunTimeError(runtime::ErrorNumber::InvalidArgument);
    m_printer.setCopyCount(copies);
}

QString Printer::jobRefusedText() const
{
    const QString output = m_printer.outputFileName();
    const QString reason = output.isEmpty()
        ? QStringLiteral("The printer \"%1\" cannot take the job.").arg(m_printer.printerName())
        : QStringLiteral("The file \"%1\" cannot be written.").arg(output);
    return runtime::errorText(runtime::ErrorNumber::PrintFailed) + QLatin1Char('\n') + reason;
}

QPainter &Printer::openDocument()
{
    if (m_painter.isActive())
        return m_painter;
    // begin() fails when the printer cannot take a job: no queue, or a file not writable.
    if (!m_painter.begin(&m_printer))
        throw runtime::RunTimeError(runtime::ErrorNumber::PrintFailed, jobRefusedText());
    // Point sizes resolved for the printer's resolution, not the screen's.
    m_painter.setFont(QFont(m_font, &m_printer));
    m_currentY = 0;
    return m_painter;
}

void Printer::print(const QString &text)
{
    QPainter &painter = openDocument();
    const QFontMetricsF metrics(painter.font(), &m_printer);
    const qreal pageHeight = m_printer.pageRect(QPrinter::DevicePixel).height();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    for (const QString &line : lines) {
        if (m_currentY > 0 && m_currentY + metrics.height() > pageHeight) {
            if (!m_printer.newPage())
                throw runtime::RunTimeError(runtime::ErrorNumber::PrintFailed);
            m_currentY = 0;
        }
        if (!line.isEmpty())
            painter.drawText(QPointF(0, m_currentY + metrics.ascent()), line);
        m_currentY += metrics.lineSpacing();
    }
}

QPainter *Printer::hDC()
{
    return &openDocument();
}

void Printer::EndDoc()
{
    if (!m_painter.isActive())
        return;
    m_currentY = 0;
    if (!m_painter.end())
        throw runtime::RunTimeError(runtime::ErrorNumber::PrintFailed);
}

void Printer::KillDoc() noexcept
{
    if (!m_painter.isActive())
        return;
    // Qt's PDF and CUPS engines cannot withdraw a job once begun: ending the painter hands
    // over what was drawn. A file at least is not left behind half written.
    const bool aborted = m_printer.abort();
    m_painter.end();
    m_currentY = 0;
    if (!aborted && m_printer.outputFormat() == QPrinter::PdfFormat
        && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

} // namespace controls
