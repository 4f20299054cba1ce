#include "compress_window.h"

#include "app/app_module.h"
#include "runtime/uncaught_error_path.h"
#include "window_icons.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace windows {

namespace {

const QString Message = QStringLiteral(
    "Please wait, the diary is being compress.  This process will reduce the amount of disk "
    "space required by Nevrin 96.\r\n\r\nDepending on your computer, this could take from a "
    "few seconds to several minutes.  Please be paient.\r\n");

constexpr int Step = 10;
constexpr int Full = 100;

} // namespace

Compress::Compress(runtime::WindowRegistry &registry, app::AppModule &app)
    : runtime::Form(registry, runtime::WindowId::Compress,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Text1(new QPlainTextEdit(client()))
    , Label1(new runtime::Label(QStringLiteral("Compressing Files"), client()))
    , ProgressBar1(new QProgressBar(client()))
    , Timer1(new QTimer(this))
    , m_app(app)
{
    setObjectName(QStringLiteral("Compress"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setWindowIcon(compressIcon());
    setClientSizeTwips(5790, 2310);

    Text1->setObjectName(QStringLiteral("Text1"));
    place(Text1, 240, 120, 5415, 1215);
    // A text box keeps CR LF as one line break; a text document would make two of it.
    Text1->setPlainText(QString(Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text1->setFrameShape(QFrame::NoFrame);
    // A multi-line text box of this kind has no scroll bars, and the message fits it whole.
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->document()->setDocumentMargin(1);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    Text1->setPalette(palette);

    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 120, 1440, 1575, 255);

    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    place(ProgressBar1, 240, 1680, 4935, 255);
    ProgressBar1->setRange(0, Full);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    m_app.errors().connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
}

void Compress::Load()
{
    m_app.CenterForm(*this);
}

void Compress::Timer1_Timer()
{
    if (m_app.gCompressing == runtime::BoolTrue) {
        ProgressBar1->setValue(ProgressBar1->value() + Step);
        if (ProgressBar1->value() == Full)
            ProgressBar1->setValue(0);
        return;
    }
    ProgressBar1->setValue(Full);
    Timer1->stop();
    registry().unload(runtime::WindowId::Compress);
    registry().show(runtime::WindowId::Main);
}

void Compress::closeBox(QCloseEvent *event)
{
    // Only the timer may close this window: after a compaction at start-up or after a login
    // nothing else would show the hidden diary window.
    event->ignore();
}

void Compress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    runtime::Form::keyPressEvent(event);
}

} // namespace windows
