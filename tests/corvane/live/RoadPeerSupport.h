// The pieces a road peer shares: one printed line per check ("ok <what>" or "FAIL <what>: <why>"),
// waits on the event loop, pictures of the screen under a window, and the driver that answers
// the dialogs of the start and of the exit and then runs the road once the main window shows.
#pragma once

#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace road {

struct State
{
    QString shots;
    QString lang;
    int failures = 0;
    bool started = false;
    std::function<void()> run;
    // Offered every modal window before the driver's own answers; true when it took the window.
    std::function<bool(QWidget*)> answer;
};

inline State& state()
{
    static State s;
    return s;
}

inline void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

inline bool check(bool ok, const QString& what, const QString& why = QString())
{
    if (ok)
        say(QStringLiteral("ok ") + what);
    else {
        ++state().failures;
        say(QStringLiteral("FAIL ") + what + QStringLiteral(": ") + why);
    }
    return ok;
}

inline QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

inline bool waitFor(const std::function<bool()>& pred, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

inline MainWindow* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w))
            if (m->isVisible())
                return m;
    return nullptr;
}

// The screen under a window, with its popups, as "<name>_<lang>.png".
inline void shot(QWidget* window, const char* name)
{
    QTest::qWait(200);
    const QRect g = window->frameGeometry();
    const QImage image = window->screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
    const QString path = QDir(state().shots).filePath(QStringLiteral("%1_%2.png").arg(QLatin1String(name), state().lang));
    check(!image.isNull() && image.save(path), QStringLiteral("picture ") + QLatin1String(name), path);
}

// Opens a popup menu with `open` (which may run the menu's own loop), pictures the window under
// it as `name` once the menu shows, closes it and answers its entries ("[x] " or "[ ] " before a
// checkable one); false in `shown` when no menu showed within 10 s.
inline QStringList shotPopup(QWidget* window, const char* name, const std::function<void()>& open, bool& shown)
{
    QStringList texts;
    shown = false;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed())
            return;
        poller.stop();
        shown = true;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << (a->isCheckable() ? (a->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                                           : QString())
                             + a->text();
        shot(window, name);
        menu->close();
    });
    poller.start(50);
    open();
    waitFor([&] { return shown; }, 10000);
    poller.stop();
    return texts;
}

// While it lives, the road answers modal windows itself: `answer` is offered each one first and
// says whether it took it. A timer of the road's own would race the driver, which closes every
// box it does not know.
class Answering
{
public:
    explicit Answering(std::function<bool(QWidget*)> answer) { state().answer = std::move(answer); }
    ~Answering() { state().answer = nullptr; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
};

// Answers the dialogs of the start and of the exit and those the road takes (Answering); any
// other box is printed and closed.
inline void installDriver()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, []() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (!state().started && mainWindow()) {
                state().started = true;
                QTimer::singleShot(0, []() {
                    state().run();
                    say(QStringLiteral("done failures=%1").arg(state().failures));
                    if (MainWindow* w = mainWindow())
                        QTimer::singleShot(0, w, &QWidget::close);
                    else
                        QCoreApplication::exit(2);
                });
            }
            return;
        }
        if (state().answer && state().answer(modal))
            return;
        if (auto* reg = qobject_cast<RegisterAdminUserDlg*>(modal)) {
            reg->nameEdit()->setText(QStringLiteral("admin"));
            reg->passwordEdit()->setText(QStringLiteral("road-pw"));
            reg->confirmEdit()->setText(QStringLiteral("road-pw"));
            reg->registerButton()->click();
            return;
        }
        if (auto* login = qobject_cast<LoginDlg*>(modal)) {
            login->userBox()->setEditText(QStringLiteral("admin"));
            login->passwordEdit()->setText(QStringLiteral("road-pw"));
            login->loginButton()->click();
            return;
        }
        auto* box = qobject_cast<Zanth_MessageBox*>(modal);
        if (box && box->textLabel()->text() == T("IDCS_SURE_EXIT_PROGRAM")) {
            box->button(Zanth_MessageBox::BTN_YES)->click();
            return;
        }
        say(QStringLiteral("box: ") + (box ? box->textLabel()->text() : modal->windowTitle()));
        if (auto* dlg = qobject_cast<QDialog*>(modal))
            dlg->reject();
    });
    timer->start(20);
}

// The program's own start with the road: arguments are the picture folder and the language.
inline int runPeer(int argc, char* argv[], std::function<void()> run)
{
    state().shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    state().lang = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en");
    state().run = std::move(run);
    QDir().mkpath(state().shots);
    qAddPreRoutine(installDriver);
    const int code = ShellMain(1, argv);
    return code == 0 && state().failures == 0 ? 0 : (code != 0 ? code : 4);
}

} // namespace road
