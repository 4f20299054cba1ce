#pragma once

#include <QObject>
#include <QString>

class QPrinter;

namespace runtime {
class FileDialogs;
}

namespace controls {

// The invisible common dialog control: a save dialog and a printer dialog. Cancel in either
// is raised as the run-time error "Cancel was selected.", so a caller's error handling
// decides what a cancelled dialog means.
class CommonDialog : public QObject
{
    Q_OBJECT

public:
    CommonDialog(runtime::FileDialogs &dialogs, QObject *parent);

    // The name the save dialog proposes, and afterwards the path the user chose.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }

    // File types as pairs of a description and its patterns, all joined by "|":
    // "Text Document (*.txt)|*.txt"; several patterns of one type are joined by ";".
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }

    // The copies the printer dialog opens with, and afterwards the copies chosen.
    qint16 Copies() const { return m_copies; }
    void setCopies(qint16 copies);

    void ShowSave();

    // The printer picked becomes the one that printer prints on. The copies chosen are only
    // reported in Copies(): printer is left to print one copy until its caller sets more.
    void ShowPrinter(QPrinter *printer);

    // The file types of Filter() as Qt's dialogs take them.
    static QString qtNameFilters(const QString &filter);

private:
    runtime::FileDialogs &m_dialogs;
    QString m_fileName;
    QString m_dialogTitle;
    QString m_filter;
    qint16 m_copies = 1;
};

} // namespace controls
