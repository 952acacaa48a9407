#include "mackle/Mackle.h"

#include <sys/statvfs.h>

#include <QPainter>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

const char* const kAllowed = "_korvel_native_fullscreen_allowed";
const char* const kInFullScreen = "_korvel_native_fullscreen";

// The top-level window of the widget that owns the native handle.
QWidget* topLevelOf(long view)
{
    if (view == 0)
        return nullptr;
    QWidget* widget = QWidget::find(static_cast<WId>(view));
    return widget ? widget->window() : nullptr;
}

// Reaches QWidget's protected create and destroy through pointers to members.
struct WidgetAccess : QWidget
{
    using QWidget::create;
    using QWidget::destroy;
};

} // namespace

void enableMacWindowFullScreen(long view)
{
    if (QWidget* w = topLevelOf(view))
        w->setProperty(kAllowed, true);
}

void disableMacWindowFullScreen(long view)
{
    if (QWidget* w = topLevelOf(view))
        w->setProperty(kAllowed, false);
}

void toggleMacWindowFullScreen(long view)
{
    QWidget* w = topLevelOf(view);
    if (!w || !w->property(kAllowed).toBool())
        return;
    const bool in = w->property(kInFullScreen).toBool();
    if (in)
        w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
    else
        w->setWindowState(w->windowState() | Qt::WindowFullScreen);
    w->setProperty(kInFullScreen, !in);
}

bool isMacWindowFullScreen(long view)
{
    QWidget* w = topLevelOf(view);
    return w && w->property(kInFullScreen).toBool();
}

uint64_t getFileSystemFreeSize(char* path)
{
    if (!path)
        return 0;
    struct statvfs info;
    if (statvfs(path, &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

void cleanVideoDisplayWnd(QWidget* widget)
{
    if (!widget || !widget->testAttribute(Qt::WA_NativeWindow) || !widget->windowHandle())
        return;
    // Destroy and re-create the native window: the next player draws into a fresh handle.
    void (QWidget::*destroyWindow)(bool, bool) = &WidgetAccess::destroy;
    void (QWidget::*createWindow)(WId, bool, bool) = &WidgetAccess::create;
    // The old window's end hides the widget as if by hand, and the new window would be mapped at
    // once even under hidden ancestors, then stay mapped when they hide: the window goes between a
    // hide and a show of the widget's own, so the new one shows and hides with its ancestors.
    const bool shown = !widget->isHidden();
    if (shown)
        widget->hide();
    (widget->*destroyWindow)(true, false);
    (widget->*createWindow)(0, true, true);
    if (shown)
        widget->show();
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, Qt::black);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
    widget->update();
}
