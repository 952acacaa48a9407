// Orbelle: the start-up splash. Shows "Korvel" and the last line read from standard input; ends
// on the line "quit" or at the end of input. Writes nothing to standard output.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

namespace {

class Splash : public QWidget
{
public:
    Splash()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::Tool)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("OrbelleSplash"));
        setStyleSheet(QStringLiteral("#OrbelleSplash { background-color: rgb(20,25,30); border: 1px solid rgb(89,90,90); }"
                                     "QLabel { color: rgb(192,193,194); }"));
        setAttribute(Qt::WA_StyledBackground);
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel(QStringLiteral("Korvel"), this);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font: bold 28px;"));
        m_line = new QLabel(this);
        m_line->setAlignment(Qt::AlignCenter);
        m_line->setTextFormat(Qt::PlainText);
        m_line->setStyleSheet(QStringLiteral("font: 13px;"));
        layout->addStretch();
        layout->addWidget(title);
        layout->addWidget(m_line);
        layout->addStretch();
        setFixedSize(420, 160);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());

        m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this]() { readInput(); });
    }

private:
    void readInput()
    {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) { // end of input: the client is gone
            m_notifier->setEnabled(false);
            QApplication::quit();
            return;
        }
        m_pending.append(buf, static_cast<int>(n));
        int nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            QByteArray line = m_pending.left(nl);
            m_pending.remove(0, nl + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line == "quit") {
                m_notifier->setEnabled(false);
                QApplication::quit();
                return;
            }
            m_line->setText(QString::fromUtf8(line));
        }
        if (m_pending.size() > 64 * 1024) // a line without end: keep memory bounded
            m_pending.clear();
    }

    QLabel* m_line = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Splash splash;
    splash.show();
    app.exec();
    return 0;
}
