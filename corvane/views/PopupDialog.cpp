/*
 * Implements the window that holds one floating view, with a skinned frame, a tab showing the
 * view's name and a menu. The window knows its view by ID and looks the element up in the view
 * manager whenever it needs it. User actions go to the manager and SavedViews, while full screen
 * comes the other way, as a manager event received in Update. The full-screen flag links Update to
 * the layout code: it must be set before the window changes size, because resizeEvent reads it.
 */
#include "corvane/views/PopupDialog.h"

#include "corvane/views/ModifyNameDlg.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleFactory>

namespace {

const int kTopStrip = 35;     // presses above this start a drag
const int kDoubleClick = 55;  // double clicks above this maximise or restore
const int kMinWidth = 1024;
const int kMinHeight = 768;
// The view type that gets the delete, group, rename and save entries in the menu.
const unsigned int kLive = 1;

QString text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

CMonitorViewManager* views()
{
    return CMonitorViewManager::Instance();
}

} // namespace

PopupDialog::PopupDialog(unsigned int viewID, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_viewID(viewID)
{
    // Later children are stacked above earlier ones, so this order puts the corners over the top
    // strip and the tab images over the corners.
    m_top = new StretchImage(":/skin/FrameMiddle.png", this);
    m_bottom = new StretchImage(":/skin/FrameBottom.bmp", this);
    m_left = new StretchImage(":/skin/FrameL.png", this);
    m_right = new StretchImage(":/skin/FrameR.png", this);
    m_topLeft = new StretchImage(":/skin/FrameLTop.png", this);
    m_topRight = new StretchImage(":/skin/FrameRTop.png", this);
    m_tabBottom = new StretchImage(":/skin/TabBottom.png", this);
    m_tabBack = new StretchImage(":/skin/TabSelect.png", this);

    m_tabLabel = new QLabel(this);
    // A name that contains markup is shown as typed.
    m_tabLabel->setTextFormat(Qt::PlainText);
    m_menuButton = new BEXButton(this);
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    // The factory returns null for an unknown style, and the caller owns what it returns. setStyle
    // does not take ownership, so the menu is made the parent and deletes the style with itself.
    if (QStyle* style = QStyleFactory::create("Fusion")) {
        style->setParent(m_menu);
        m_menu->setStyle(style);
    }
    m_tabLabel->setStyleSheet("QLabel { color: yellow;font: bold 14px;padding: 0px 0px 11px, 0px; }");
    m_tabLabel->setAlignment(Qt::AlignCenter);
    m_tabLabel->setWordWrap(true); // a long view name takes two lines
    // The menu button sits on the right end of the tab: the name is centred beside it.
    m_tabLabel->setContentsMargins(0, 0, 29, 0);
    m_menuButton->setStyleSheet("QPushButton { background: transparent; border-image: url(:/skin/tab_list_normal.png); }"
                                "QPushButton:hover { border-image: url(:/skin/tab_list_hover.png); }"
                                "QPushButton:pressed { border-image: url(:/skin/tab_list_press.png); }"
                                "QPushButton::menu-indicator { image: none; width: 0px; }");

    // With no such view the tab stays without a name. With no UI manager yet, the view widget is
    // looked up again in resizeEvent.
    if (CViewElement* element = views()->GetViewContentByID(viewID)) {
        setTabText(views()->GetItemText(viewID));
        if (element->m_pUIManager)
            m_viewWidget = element->m_pUIManager->GetViewTopWnd();
    }
    // The menu is filled each time it opens, because its entries depend on whether the view is
    // stored at that moment.
    connect(m_menu, &QMenu::aboutToShow, this, &PopupDialog::slot_aboutToShow);
    views()->AddObserver(this);
    setAcceptDrops(true);
    setWindowTitle(text("IDCS_SOFTWARE_NAME"));
    setMinimumSize(kMinWidth, kMinHeight);
}

PopupDialog::~PopupDialog()
{
    // Pairs with AddObserver in the constructor; without it the manager would go on notifying a
    // destroyed window.
    views()->DeleteObserver(this);
}

void PopupDialog::setTabText(const QString& name)
{
    // The text is set first because placeTab measures it.
    m_tabLabel->setText(name);
    placeTab();
}

// The tab is as wide as the name with the menu button beside it, from 130 up to 300 pixels; a
// longer name takes two lines.
void PopupDialog::placeTab()
{
    // The tab is hidden in full screen. Its place is worked out again by the layout that follows
    // the return to normal size.
    if (m_fullScreen)
        return;
    // The style sheet's bold 14px font reaches the label only when it is polished; measured
    // earlier, the name could get the width of the default font.
    m_tabLabel->ensurePolished();
    const int name = m_tabLabel->fontMetrics().horizontalAdvance(m_tabLabel->text());
    // The 29 is the button's width and the 16 is spare room. A name 60 pixels wide gives 105,
    // raised to 130; one of 150 gives 195; one of 400 gives 445, cut to 300.
    const int width = qBound(130, name + 29 + 16, 300);
    m_tabBack->setGeometry(200, 9, width, 46);
    m_tabLabel->setGeometry(200, 9, width, 46);
    m_menuButton->setGeometry(200 + width - 29, 18, 29, 24);
}

void PopupDialog::setTabVisible(bool visible)
{
    m_tabBottom->setVisible(visible);
    m_tabBack->setVisible(visible);
    m_tabLabel->setVisible(visible);
    m_menuButton->setVisible(visible);
}

void PopupDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_top->setGeometry(0, 0, w, 55);
    m_bottom->setGeometry(0, h - 5, w, 5);
    m_left->setGeometry(0, 2, 5, h - 4);
    m_right->setGeometry(w - 5, 2, 5, h - 4);
    m_topLeft->setGeometry(0, 0, 500, 55);
    m_topRight->setGeometry(w - 340, 0, 340, 55);
    if (!m_fullScreen) {
        m_tabBottom->setGeometry(5, 42, w - 10, 13);
        placeTab();
    }
    // The view's top widget moves in after construction; it is taken at every layout.
    if (!m_viewWidget) {
        // If the view or its UI manager is not there, the pointer stays null and the next resize
        // tries again.
        if (CViewElement* element = views()->GetViewContentByID(m_viewID))
            m_viewWidget = element->m_pUIManager ? element->m_pUIManager->GetViewTopWnd() : nullptr;
    }
    // The widget is moved only while it is this window's child; under another parent these
    // coordinates would be wrong.
    if (m_viewWidget && m_viewWidget->parentWidget() == this) {
        // In normal size the view starts below the 55 pixel top and ends 5 above the lower edge: a
        // 1024 by 768 window gives it 1014 by 708. In full screen it reaches the lower edge.
        if (m_fullScreen)
            m_viewWidget->setGeometry(5, 5, w - 10, h - 5);
        else
            m_viewWidget->setGeometry(5, 55, w - 10, h - 60);
        // In full screen the view overlaps the top images, which would cover it if they were
        // stacked higher.
        m_viewWidget->raise();
    }
}

void PopupDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < kTopStrip) {
        // The offset is measured from the frame's corner because move() places the frame. With the
        // frame at (100, 100), a press at (150, 120) gives (50, 20), and moving the mouse to (300,
        // 200) puts the window at (250, 180).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        m_dragging = true;
        event->accept();
    }
}

void PopupDialog::mouseMoveEvent(QMouseEvent* event)
{
    // An exact comparison: the window does not follow while a second button is held as well.
    if (event->buttons() == Qt::LeftButton && m_dragging) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
}

void PopupDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void PopupDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->pos().y() >= kDoubleClick)
        return;
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void PopupDialog::Update(MV_INTERACTION_DEF::event_notify_param param,
                         CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Word 0 of the event is its code and word 2 the view ID.
    const auto code = static_cast<unsigned int>(param.words[0]);
    if (code != MV_INTERACTION_DEF::EVENT_VIEW_FULLSCREEN && code != MV_INTERACTION_DEF::EVENT_VIEW_SHOW)
        return;
    const auto viewID = static_cast<unsigned int>(param.words[2]);
    CViewElement* element = views()->GetViewContentByID(viewID);
    // Events for tabbed views end here, so they do not change this window's state.
    if (!element || !element->IsFloatingMode())
        return;
    if (code == MV_INTERACTION_DEF::EVENT_VIEW_FULLSCREEN) {
        if (viewID != m_viewID)
            return;
        // Set before showFullScreen, so that the resize it causes uses the full-screen layout.
        // Position and size must also be taken before that call, or the full-screen ones would be
        // kept.
        m_fullScreen = true;
        m_normalPos = pos();
        m_normalSize = size();
        setTabVisible(false);
        showFullScreen();
        return;
    }
    // A show event has nothing to undo unless the window is in full screen.
    if (!m_fullScreen)
        return;
    // Cleared before the window is resized, so that resizeEvent places the tab again.
    m_fullScreen = false;
    showNormal();
    move(m_normalPos);
    // Asks for one more layout once control is back in the event loop, even if resize() finds the
    // size unchanged and sends no event. The queue takes ownership, so the event must be allocated
    // with new. resizeEvent works from the window's size at delivery, not from the event's.
    QApplication::postEvent(this, new QResizeEvent(m_normalSize, size()));
    resize(m_normalSize);
    setTabVisible(true);
}

void PopupDialog::slot_aboutToShow()
{
    // Without this the entries of the previous opening would remain and be repeated.
    m_menu->clear();
    CViewElement* element = views()->GetViewContentByID(m_viewID);
    if (!element)
        return;
    if (element->m_viewType == kLive) {
        // A stored view can be deleted or renamed, an unstored one can be saved instead; saving as
        // a group is offered for both.
        const bool stored = SavedViews::IsStored(m_viewID);
        if (stored)
            m_menu->addAction(text("IDCS_DELETE_VIEW"), this, &PopupDialog::slot_deleteView);
        m_menu->addAction(text("IDCS_SAVE_AS_MP_GROUP"), this, &PopupDialog::slot_saveAsMPGroup);
        if (stored)
            m_menu->addAction(text("IDCS_CHANGE_NAME"), this, &PopupDialog::slot_changName);
        else
            m_menu->addAction(text("IDCS_SAVE_VIEW"), this, &PopupDialog::slot_saveView);
    }
    // These two entries are added whatever the view's type.
    m_menu->addAction(text("IDCS_TAB_VIEW"), this, &PopupDialog::slot_tabView);
    m_menu->addAction(QStringLiteral("1024 X 768"), this, &PopupDialog::slot_1024_X_768);
}

void PopupDialog::slot_deleteView()
{
    if (Zanth_MessageBox::Choice(text("IDCS_ASK_DELETE_LIVE_VIEW"), this) != Zanth_MessageBox::BTN_YES)
        return;
    // A local copy, so the later calls do not depend on this window still existing.
    const unsigned int viewID = m_viewID;
    views()->MinView(viewID);
    views()->DestroyView(viewID);
    SavedViews::Forget(viewID);
}

void PopupDialog::slot_saveAsMPGroup()
{
    SavedViews::OpenChannelGroupOfView(m_viewID);
}

void PopupDialog::slot_changName()
{
    ModifyNameDlg dlg(text("IDCS_CHANGE_NAME"), this);
    dlg.setName(views()->GetItemText(m_viewID));
    if (dlg.exec() != 1)
        return;
    const QString name = dlg.getName();
    views()->SetItemText(m_viewID, name);
    // The tab must be updated here, because Update ignores every event except show and full
    // screen.
    setTabText(name);
}

// Shared by the menu's save entry and by closing. It stores the view first, then gives the same
// name to the manager and the tab.
void PopupDialog::saveAs(const QString& name)
{
    SavedViews::Save(m_viewID, name, CViewElement::STATE_HIDE);
    views()->SetItemText(m_viewID, name);
    setTabText(name);
}

void PopupDialog::slot_saveView()
{
    ModifyNameDlg dlg(text("IDCS_INPUT_NAME"), this);
    dlg.setName(QString());
    if (dlg.exec() == 1)
        saveAs(dlg.getName());
}

void PopupDialog::slot_tabView()
{
    unsigned int shown = 0;
    // The tabbed view on show has to make room first. If it is full screen, ShowView is called
    // before it is hidden.
    if (views()->GetTabShowViewID(shown)) {
        CViewElement* element = views()->GetViewContentByID(shown);
        if (element && element->IsFullScreen())
            views()->ShowView(shown);
        views()->HideView(shown);
    }
    // Copied because the switch to tab mode may end this window, while ShowView still needs the
    // ID.
    const unsigned int viewID = m_viewID;
    views()->SwitchViewMode(viewID, CViewElement::MODE_TAB);
    views()->ShowView(viewID);
}

void PopupDialog::slot_1024_X_768()
{
    // This is also the minimum size, so the entry shrinks the window as far as it can go.
    resize(kMinWidth, kMinHeight);
}

void PopupDialog::closeEvent(QCloseEvent* event)
{
    const unsigned int viewID = m_viewID;
    // A stored view is only minimised and stays in the manager, so no question is needed.
    if (SavedViews::IsStored(viewID)) {
        views()->MinView(viewID);
        event->accept();
        return;
    }
    const int answer = Zanth_MessageBox::message(
        text("IDCS_ASK_SAVE_VIEW"), Zanth_MessageBox::BTN_YES | Zanth_MessageBox::BTN_NO | Zanth_MessageBox::BTN_CANCEL,
        Zanth_MessageBox::ICON_QUESTION, this);
    if (answer == Zanth_MessageBox::BTN_NO) {
        views()->MinView(viewID);
        views()->DestroyView(viewID);
        event->accept();
        return;
    }
    // Any answer other than yes or no counts as cancel: the window stays open and the view is
    // untouched.
    if (answer != Zanth_MessageBox::BTN_YES) {
        event->ignore();
        return;
    }
    ModifyNameDlg dlg(text("IDCS_CHANGE_NAME"), this);
    dlg.setName(QString());
    if (dlg.exec() == 1) {
        saveAs(dlg.getName());
        views()->MinView(viewID);
    } else {
        // Cancelling the name dialog has the same effect as answering no: the view is destroyed
        // unsaved and the window closes.
        views()->MinView(viewID);
        views()->DestroyView(viewID);
    }
    event->accept();
}
