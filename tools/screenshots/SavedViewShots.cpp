// saved_view_screenshots <output folder>: a floating live view window, the same window with its
// tab menu open, the view-name dialog, the organise-views dialog and its delete question, in real
// windows of the current platform, in English and in Chinese; writes
// saved_views_<what>_<lang>_<platform>.png and exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/ModifyNameDlg.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/OrganizeViewDlg.h"
#include "corvane/views/PopupDialog.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

using shots::Grab;

// The window with its open menu: from the screen on X11, else the window rendered with the menu
// drawn where it opened.
QString GrabWithMenu(PopupDialog* w, const QDir& out, const QString& name)
{
    QMenu* menu = w->menu();
    // popup() returns at once, unlike exec(), so the code can go on to take the picture with the
    // menu open at the button's lower left corner.
    menu->popup(w->menuButton()->mapToGlobal(QPoint(0, w->menuButton()->height())));
    shots::Settle(menu);
    // The menu may reach beyond the window, so the picture covers the rectangle around both.
    const QRect area = w->frameGeometry().united(menu->geometry());
    QImage image;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        image = w->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    // Reached on other platforms and also when the screen grab gave nothing. A new QImage holds
    // undefined pixels, hence the fill, which shows wherever the widgets paint nothing.
    if (image.isNull()) {
        image = QImage(area.size(), QImage::Format_ARGB32);
        image.fill(QColor(20, 25, 30));
        QPainter painter(&image);
        // Both offsets are relative to the joint rectangle: with the window at x 60 and a menu
        // starting at x 50, the window is drawn at x 10 and the menu at 0.
        w->render(&painter, w->mapToGlobal(QPoint(0, 0)) - area.topLeft(), QRegion(), QWidget::DrawChildren);
        menu->render(&painter, menu->pos() - area.topLeft(), QRegion(), QWidget::DrawChildren);
    }
    menu->hide();
    const QString path = out.filePath(name + ".png");
    image.save(path);
    return path;
}

// Sets up the view manager with three views, grabs the floating one in several states, then the
// two dialogs, and shuts the manager down again so that the next language starts from nothing.
QStringList Shoot(const QDir& out, const QString& suffix)
{
    const auto text = [](const char* id) { return LANGUAGE_SRC_GetResourceString(id); };
    QStringList written;

    // The manager is given pointers to these locals, so they must stay alive until Quit() below.
    // The table's key 1 is the type passed to CreateView.
    CViewLiveFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> table{{1, &factory}};
    QWidget main;
    main.resize(1280, 800);
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    views->InitialViewFrame(&main, &table, nullptr);
    const QString live = text("IDCS_LIVE_PREVIEW");
    const QString names[] = {live + " 1", QString::fromUtf8("大门 <b>East gate</b>"), live + " *"};
    for (int i = 0; i < 3; ++i) {
        // Gives ids 4401, 4403 and 4405. The first two are also saved; 4405 is the one shown
        // floating.
        const unsigned int id = 4401 + 2 * i;
        views->CreateView(id, 1, names[i], 1);
        if (i < 2)
            SavedViews::Save(id, names[i], CViewElement::STATE_HIDE);
    }
    // The unsaved view floats.
    views->SwitchViewMode(4405, 3);
    views->SetItemPosition(4405, QPoint(60, 40), QSize(1024, 768));
    views->ShowView(4405);
    QWidget* top = views->GetViewContentByID(4405)->m_pUIManager->GetViewTopWnd();
    // window() climbs to the top-level window holding the view. The cast gives null when that is
    // not a PopupDialog, and the floating pictures are then passed over.
    auto* floating = dynamic_cast<PopupDialog*>(top->window());
    if (floating) {
        written << Grab(floating, out, "saved_views_floating_" + suffix);
        written << GrabWithMenu(floating, out, "saved_views_floating_menu_" + suffix);
        // The alarm live view's name on the tab.
        floating->setTabText(text("IDCS_ALARM_PREVIEW"));
        written << Grab(floating, out, "saved_views_floating_alarm_" + suffix);
        floating->hide();
    }

    {
        ModifyNameDlg name(text("IDCS_INPUT_NAME"), nullptr);
        name.setName(QString::fromUtf8("Lobby 大厅"));
        written << Grab(&name, out, "saved_views_name_dialog_" + suffix);
    }
    {
        OrganizeViewDlg organise(nullptr);
        organise.show();
        // Items 0 and 1 must exist here and below; the two views saved above provide them.
        organise.viewList()->setCurrentItem(organise.viewList()->topLevelItem(1));
        written << Grab(&organise, out, "saved_views_organize_" + suffix);
        // Delete with two views highlighted: the question names both.
        organise.viewList()->topLevelItem(0)->setSelected(true);
        organise.viewList()->topLevelItem(1)->setSelected(true);
        QString question;
        // Queued before the click because the delete question blocks inside click(). The timer
        // then fires in the box's own event loop, takes the picture and rejects the box, so that
        // click() returns. Capturing by reference works because the locals outlive that call.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget())) {
                question = Grab(box, out, "saved_views_delete_question_" + suffix);
                box->reject();
            }
        });
        organise.deleteButton()->click();
        // If no box came up, the expected path is listed anyway, so the final check reports it as
        // missing.
        if (!question.isEmpty())
            written << question;
        else
            written << out.filePath("saved_views_delete_question_" + suffix + ".png");
    }
    views->Quit();
    // Objects passed to deleteLater() normally wait for the event loop. Sending the events now
    // destroys them while the factory, table and main window still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return written;
}

} // namespace

const char kUsage[] = "saved_view_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    // Settings live in a temporary folder that is removed on exit. The folder must be set before
    // the configuration manager starts, and the item factory must outlive the manager's Quit().
    QTemporaryDir settings;
    CConfigPaths::SetProgramFolder(settings.path());
    CCfgItemFactory_MC items;
    CLocalConfigManager::Instance()->Initial(&items);
    const QStringList written =
        shots::InBothLanguages(KORVEL_LANGUAGE_FOLDER, [&](const QString& suffix) { return Shoot(out, suffix); });
    LANGUAGE_SRC_Quit();
    CLocalConfigManager::Instance()->Quit();
    return shots::CheckWritten("saved_view_screenshots", written, out);
}
