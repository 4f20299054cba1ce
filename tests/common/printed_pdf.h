#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

// What a printed PDF holds, read back with poppler's command-line tools.
namespace testsupport {

struct PrintedWord
{
    QString text;
    int page = 0; // from 0
    double top = 0; // points from the top of the page
    double height = 0; // points
};

inline bool popplerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

inline QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text, pages separated by form feeds; with layout, lines keep their places.
inline QString pdfText(const QString &pdf, bool layout = false)
{
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    arguments << pdf << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), arguments);
}

inline std::vector<PrintedWord> pdfWords(const QString &pdf)
{
    const QString html =
        runTool(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" "
                       "yMax=\"([^\"]*)\">([^<]*)</word>"));
    std::vector<PrintedWord> words;
    int page = -1;
    for (const QRegularExpressionMatch &match : item.globalMatch(html)) {
        if (match.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const double top = match.captured(1).toDouble();
        words.push_back({ match.captured(3), page, top, match.captured(2).toDouble() - top });
    }
    return words;
}

// The names of the fonts the PDF uses, without the subset prefix ("LiberationSerif-Bold").
inline QStringList pdfFonts(const QString &pdf)
{
    const QStringList lines =
        runTool(QStringLiteral("pdffonts"), { pdf }).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList fonts;
    for (qsizetype i = 2; i < lines.size(); ++i) { // after the heading and its rule
        QString name = lines.at(i).section(QLatin1Char(' '), 0, 0);
        name = name.mid(name.indexOf(QLatin1Char('+')) + 1);
        fonts.append(name);
    }
    return fonts;
}

} // namespace testsupport
