#include "corvane/views/FrameTabCtrl.h"

#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/PlainText.h"
#include "corvane/widgets/StretchImage.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>

namespace {

const int kTabW = 140;
const int kTabH = 46;
const int kTabStep = 143;
const int kAddW = 43;
const int kAddH = 37;
const int kLeft = 100;

// Room the close button (17 pixels at x 5) leaves a caption centred in the tab.
const int kCloseRoom = 24;

const char* kNormalSheet = "CTabButton { color: white;font: bold 14px;padding: 0px 0px 11px, 0px; }";
const char* kSelectSheet = "CTabButton { color: yellow;font: bold 14px;padding: 0px 0px 11px, 0px; }";

QString borderSheet(const char* cls, const char* normal, const char* hover, const char* press)
{
    return QStringLiteral("%1 { border-image: url(%2); } %1:hover { border-image: url(%3); } %1:pressed { border-image: url(%4); }")
        .arg(QLatin1String(cls), QLatin1String(normal), QLatin1String(hover), QLatin1String(press));
}

QWidget* topWidgetOf(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    if (!element || !element->m_pUIManager)
        return nullptr;
    return element->m_pUIManager->GetViewTopWnd();
}

} // namespace

// ---- CTabButton ----

CTabButton::CTabButton(const QString& caption, const QIcon& icon, QWidget* parent)
    : QLabel(parent)
    , m_close(new BEXButton(this))
    , m_icon(icon)
{
    setFixedSize(kTabW, kTabH);
    setTextFormat(Qt::PlainText);  // view names come from the saved views
    setAlignment(Qt::AlignCenter);
    SetCaption(caption);
    setAutoFillBackground(true);
    m_close->setObjectName(QStringLiteral("tabClose"));
    m_close->setStyleSheet(borderSheet("BEXButton#tabClose", ":/skin/tab_close_normal.png", ":/skin/tab_close_hover.png",
                                       ":/skin/tab_close_press.png"));
    m_close->setGeometry(5, 5, 17, 17);
    m_close->hide();
    connect(m_close, &QPushButton::clicked, this, &CTabButton::slCloseClicked);
    applyLook();
}

CTabButton::~CTabButton() = default;

void CTabButton::applyLook()
{
    setStyleSheet(QLatin1String(m_selected ? kSelectSheet : kNormalSheet));
    m_image.load(m_selected ? QStringLiteral(":/skin/TabSelect.png") : QStringLiteral(":/skin/TabNormal.png"));
    if (m_image.isNull())
        return;
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    setPalette(pal);
}

void CTabButton::SetCaption(const QString& caption)
{
    setText(caption);
    // A caption wider than the room beside the close button goes on two lines to its right.
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    const bool wide = QFontMetrics(f).horizontalAdvance(caption) > kTabW - 2 * kCloseRoom;
    setWordWrap(wide);
    setContentsMargins(wide ? kCloseRoom : 0, 0, wide ? 4 : 0, 0);
}

void CTabButton::SetSelected(bool selected)
{
    // Restyling every tab on each switch costs far more than the switch itself.
    if (m_selected != selected) {
        m_selected = selected;
        applyLook();
    }
    m_close->setVisible(selected);
}

void CTabButton::slCloseClicked(bool)
{
    Q_EMIT sgCloseSignal(m_viewID);
}

void CTabButton::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT sgSelectSignal(m_viewID);
    event->ignore(); // the bar sees the press too and may start a drag
}

void CTabButton::enterEvent(QEvent* event)
{
    m_close->show();
    QLabel::enterEvent(event);
}

void CTabButton::leaveEvent(QEvent* event)
{
    m_close->setVisible(m_selected);
    QLabel::leaveEvent(event);
}

void CTabButton::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    applyLook();
}

// ---- GhostWindow ----

GhostWindow::GhostWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setFixedSize(400, 300);
    setWindowOpacity(0.5);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    hide();
}

void GhostWindow::setDragWidget(QWidget* widget)
{
    if (!widget)
        return;
    const QPixmap shot = widget->grab().scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPalette pal = widget->palette();
    pal.setBrush(backgroundRole(), QBrush(shot));
    setPalette(pal);
    move(QCursor::pos());
}

// ---- CFrameTabCtrl ----

CFrameTabCtrl::CFrameTabCtrl(QWidget* parent)
    : QWidget(parent)
    , m_add(new BEXButton(this))
    , m_list(new BEXButton(this))
    , m_menu(new QMenu(this))
    , m_bottom(new StretchImage(QStringLiteral(":/skin/TabBottom.png"), this))
    , m_ghost(new GhostWindow)
{
    setMinimumSize(800, 46);
    m_add->setObjectName(QStringLiteral("tabAdd"));
    m_add->setStyleSheet(borderSheet("BEXButton#tabAdd", ":/skin/tab_add_normal.png", ":/skin/tab_add_hover.png",
                                     ":/skin/tab_add_press.png"));
    m_add->resize(kAddW, kAddH);
    m_list->setObjectName(QStringLiteral("tabList"));
    m_list->setStyleSheet(borderSheet("BEXButton#tabList", ":/skin/tab_list_normal.png", ":/skin/tab_list_hover.png",
                                      ":/skin/tab_list_press.png") +
                          QStringLiteral(" BEXButton#tabList::menu-indicator { image: none; width: 0px; }"));
    m_list->resize(29, 24);
    m_list->hide();
    // The list menu keeps the native look, not the application style sheet.
    m_menu->setStyleSheet(QStringLiteral("QMenu {}"));
    m_list->setMenu(m_menu);
    connect(m_add, &QPushButton::clicked, this, [this]() { Q_EMIT sgAddTab(); });
    connect(m_menu, &QMenu::triggered, this, &CFrameTabCtrl::slot_menuSelect);
}

CFrameTabCtrl::~CFrameTabCtrl()
{
    qDeleteAll(m_tabs);
    m_tabs.clear();
    updateMenu();
    repairPosition();
    delete m_ghost;
}

int CFrameTabCtrl::indexOf(unsigned int viewID) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i]->m_viewID == viewID)
            return i;
    }
    return -1;
}

bool CFrameTabCtrl::InsertItem(unsigned int viewID, const QString& caption, const QIcon& icon)
{
    auto* tab = new CTabButton(caption, icon, this);
    tab->m_viewID = viewID;
    connect(tab, &CTabButton::sgSelectSignal, this, &CFrameTabCtrl::slot_selectTab);
    connect(tab, &CTabButton::sgCloseSignal, this, &CFrameTabCtrl::slot_closeTab);
    m_tabs.append(tab);
    SelectItem(viewID);
    updateMenu();
    repairPosition();
    return true;
}

unsigned int CFrameTabCtrl::SelectItem(unsigned int viewID)
{
    if (viewID == m_currentViewID)
        return viewID;
    const int index = indexOf(viewID);
    if (index < 0)
        return m_currentViewID;
    for (CTabButton* tab : m_tabs)
        tab->SetSelected(false);
    m_tabs[index]->SetSelected(true);
    m_currentIndex = index;
    const unsigned int old = m_currentViewID;
    m_currentViewID = viewID;
    repairPosition();
    return old;
}

void CFrameTabCtrl::DeleteItem(unsigned int viewID)
{
    const int index = indexOf(viewID);
    if (index < 0)
        return;
    delete m_tabs.takeAt(index);
    updateMenu();
    repairPosition();
}

bool CFrameTabCtrl::FindItem(unsigned int viewID) const
{
    return indexOf(viewID) >= 0;
}

void CFrameTabCtrl::SetTabWindowText(unsigned int viewID, const QString& caption)
{
    const int index = indexOf(viewID);
    if (index >= 0)
        m_tabs[index]->SetCaption(caption);
    updateMenu();
}

unsigned int CFrameTabCtrl::SelectLastItem()
{
    if (m_tabs.isEmpty())
        return 0;
    const unsigned int viewID = m_tabs.last()->m_viewID;
    SelectItem(viewID);
    return viewID;
}

void CFrameTabCtrl::HideAddButton()
{
    m_add->hide();
}

void CFrameTabCtrl::HideCloseBtn()
{
    for (CTabButton* tab : m_tabs)
        tab->closeButton()->hide();
}

unsigned int CFrameTabCtrl::chooseItem(unsigned int viewID)
{
    // A tab the user may not open keeps the selection where it was; the receiver says why.
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    if (views->GetViewContentByID(viewID) && !views->MayOpenView(viewID))
        return m_currentViewID;
    return SelectItem(viewID);
}

void CFrameTabCtrl::slot_selectTab(quint32 viewID)
{
    const unsigned int previous = chooseItem(viewID);
    Q_EMIT sgTabChanged(previous, viewID);
}

void CFrameTabCtrl::slot_menuSelect(QAction* action)
{
    const int index = m_actions.indexOf(action);
    if (index < 0 || index >= m_tabs.size())
        return;
    const unsigned int viewID = m_tabs[index]->m_viewID;
    const unsigned int previous = chooseItem(viewID);
    Q_EMIT sgTabChanged(previous, viewID);
}

void CFrameTabCtrl::slot_closeTab(quint32 viewID)
{
    // The receiver decides what becomes of the view; the current view ID is left as it is and
    // the current index follows it at the next layout.
    Q_EMIT sgCloseTab(viewID);
}

void CFrameTabCtrl::updateMenu()
{
    m_menu->clear();
    m_actions.clear();
    for (CTabButton* tab : m_tabs)
        m_actions.append(m_menu->addAction(tab->icon(), MenuText(tab->text())));
}

void CFrameTabCtrl::repairPosition()
{
    const int W = width();
    const int H = height();
    const int A = W > 250 ? W - 250 : 0;
    const int n = A / kTabStep;
    const int c = m_tabs.size();
    m_currentIndex = indexOf(m_currentViewID);
    int& s = m_firstVisible;
    bool hidden = false;
    int x = kLeft;
    if (c > 0) {
        if (n > c) {
            s = 0;
        } else {
            const int k = m_currentIndex;
            if (k < s)
                s = k < 0 ? 0 : k;
            else if (k >= s + n)
                s = k - n + 1;
            else
                while (s > 0 && c - s < n)
                    --s;
        }
        if (s > c)
            s = c;
        for (int i = 0; i < s; ++i) {
            m_tabs[i]->hide();
            hidden = true;
        }
        for (int i = s; i < c; ++i) {
            if (x + kAddW > A) {
                m_tabs[i]->hide();
                hidden = true;
                continue;
            }
            m_tabs[i]->move(x, H - kTabH);
            m_tabs[i]->show();
            x += kTabStep;
        }
    }
    m_list->setVisible(hidden);
    m_add->setGeometry(x, H - kAddH, kAddW, kAddH);
}

// The skin's empty bar behind the tabs: its dark ground above the bottom strip, never the
// platform's window colour.
void CFrameTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 25, 30));
}

void CFrameTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bottom->setGeometry(0, height() - 13, width(), 13);
    m_list->setGeometry(width() - 35, height() - 37, 29, 24);
    repairPosition();
}

void CFrameTabCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPos = event->pos();
    m_dragStarted = false;
    auto* tab = qobject_cast<CTabButton*>(childAt(event->pos()));
    if (!tab)
        return;
    m_dragViewID = tab->m_viewID;
    QWidget* top = topWidgetOf(m_dragViewID);
    if (!top) {
        m_dragAllowed = false;
        return;
    }
    m_dragAllowed = CMonitorViewManager::Instance()->IsCanDraged(m_dragViewID);
    if (m_dragAllowed)
        m_ghost->setDragWidget(top);
}

void CFrameTabCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_dragAllowed)
        return;
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragStarted) {
        m_dragStarted = true;
        m_ghost->show();
        setCursor(Qt::SizeAllCursor);
    }
    m_ghost->move(event->globalPos());
}

void CFrameTabCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragAllowed || !m_dragStarted) {
        clearDragStatus();
        return;
    }
    const QPoint global = event->globalPos();
    const QRect own(mapToGlobal(QPoint(0, 0)), size());
    if (own.contains(global)) {
        clearDragStatus();
        return;
    }
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (qobject_cast<CFrameTabCtrl*>(w)) {
            clearDragStatus();
            return;
        }
    }
    if (m_tabs.size() == 1) {
        if (QWidget* top = window())
            top->move(m_ghost->pos());
        clearDragStatus();
        return;
    }
    const unsigned int viewID = m_dragViewID;
    Q_EMIT OnDetachTab(viewID);
    if (QWidget* top = topWidgetOf(viewID)) {
        if (QWidget* holder = top->parentWidget())
            holder->window()->move(m_ghost->pos());
    }
    clearDragStatus();
}

void CFrameTabCtrl::clearDragStatus()
{
    setCursor(Qt::ArrowCursor);
    m_dragAllowed = false;
    m_dragStarted = false;
    m_dragViewID = 0;
    m_ghost->hide();
}
