#include "corvane/views/ViewUIManagerBase.h"

#include "corvane/views/PopupDialog.h"

#include <QResizeEvent>
#include <QWindow>

CViewTopWidget::CViewTopWidget(QWidget* parent, unsigned int)
    : QFrame(parent)
{
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("CViewTopWidget { background-color: black; }"));
}

void CViewTopWidget::AddPage(QWidget* page)
{
    m_pages.append(page);
}

void CViewTopWidget::RemovePage(QWidget* page)
{
    m_pages.removeOne(page);
}

void CViewTopWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    for (QWidget* page : m_pages)
        page->setGeometry(0, 0, width(), height());
}

namespace {

// Qt leaves the native windows of a moved widget's descendants (the cells, a page's preview) below
// the window they left when a widget without one stands between; deleting that window would take
// them along and leave their widgets pointing at nothing. Each goes below its native ancestor.
void AdoptNativeWindows(QWidget* moved)
{
    for (QWidget* w : moved->findChildren<QWidget*>()) {
        QWindow* handle = w->isWindow() ? nullptr : w->windowHandle();
        QWidget* host = handle && w->parentWidget() ? w->parentWidget()->nativeParentWidget() : nullptr;
        if (!host)
            continue;
        host->winId(); // the host's own window, made now when it has none yet
        QWindow* hostWindow = host->windowHandle();
        if (hostWindow && handle->parent() != hostWindow)
            handle->setParent(hostWindow);
    }
}

} // namespace

// ---- mode objects ----

void CViewUIManagerBase::CViewModeBase::fill()
{
    QWidget* top = m_owner->GetViewTopWnd();
    if (!top)
        return;
    if (QWidget* parent = top->parentWidget())
        top->setGeometry(0, 0, parent->width(), parent->height());
    top->raise();
    top->setVisible(true);
    top->activateWindow();
}

void CViewUIManagerBase::CViewModeBase::place(const QPoint& pos, const QSize& size)
{
    QWidget* top = m_owner->GetViewTopWnd();
    QWidget* window = top ? top->parentWidget() : nullptr;
    if (!window)
        return;
    window->setGeometry(QRect(pos, size));
    window->raise();
    window->setVisible(true);
    window->activateWindow();
}

void CViewUIManagerBase::CViewModeBase::floatOut()
{
    QWidget* top = m_owner->GetViewTopWnd();
    if (!top)
        return;
    auto* window = new PopupDialog(m_owner->GetViewID(), nullptr, Qt::WindowFlags());
    top->setParent(window);
    AdoptNativeWindows(top);
    // Re-parenting hides a widget; inside the floating window it follows the window's visibility.
    top->setVisible(true);
}

void CViewUIManagerBase::CViewModeBase::floatOutInto(CViewModeBase* next)
{
    m_owner->setCurrViewMode(next);
    floatOut();
}

void CViewUIManagerBase::CViewModeBase::floatIn()
{
    QWidget* top = m_owner->GetViewTopWnd();
    if (!top)
        return;
    QWidget* window = top->parentWidget();
    top->setParent(CMonitorViewManager::Instance()->GetMainViewWnd());
    AdoptNativeWindows(top);
    if (window)
        window->deleteLater();
}

class CViewUIManagerBase::CViewMode_TabFullScreen : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
};

class CViewUIManagerBase::CViewMode_FloatFullScreen : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
};

class CViewUIManagerBase::CViewMode_TabUnknow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    bool HideView() override { return true; }
    bool ShowView(QPoint, QSize) override { return true; }
    void SetViewMode_Tab() override { m_owner->setCurrViewMode(m_owner->modeTabHide()); }
    void SetViewMode_Float() override { floatOutInto(m_owner->modeFloatHide()); }
};

class CViewUIManagerBase::CViewMode_FloatUnknow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    bool HideView() override { return true; }
    bool ShowView(QPoint, QSize) override { return true; }
    void SetViewMode_Tab() override { m_owner->setCurrViewMode(m_owner->modeTabHide()); }
    void SetViewMode_Float() override { floatOutInto(m_owner->modeFloatHide()); }
};

class CViewUIManagerBase::CViewMode_TabHide : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    bool HideView() override { return false; }
    bool ShowView(QPoint, QSize) override
    {
        fill();
        m_owner->setCurrViewMode(m_owner->modeTabShow());
        return true;
    }
    void SetViewMode_Float() override { floatOutInto(m_owner->modeFloatHide()); }
};

class CViewUIManagerBase::CViewMode_TabShow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    bool HideView() override
    {
        if (QWidget* top = m_owner->GetViewTopWnd()) {
            top->clearFocus();
            top->setVisible(false);
            top->lower();
        }
        m_owner->setCurrViewMode(m_owner->modeTabHide());
        return true;
    }
    bool ShowView(QPoint, QSize) override
    {
        fill();
        return true;
    }
    void SetViewMode_Float() override { floatOutInto(m_owner->modeFloatShow()); }
};

class CViewUIManagerBase::CViewMode_FloatHide : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    bool HideView() override { return true; }
    bool ShowView(QPoint pos, QSize size) override
    {
        place(pos, size);
        m_owner->setCurrViewMode(m_owner->modeFloatShow());
        return true;
    }
    void SetViewMode_Tab() override
    {
        m_owner->setCurrViewMode(m_owner->modeTabHide());
        floatIn();
    }
};

class CViewUIManagerBase::CViewMode_FloatShow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    bool HideView() override
    {
        QWidget* top = m_owner->GetViewTopWnd();
        if (QWidget* window = top ? top->parentWidget() : nullptr) {
            window->clearFocus();
            window->setVisible(false);
            window->lower();
        }
        m_owner->setCurrViewMode(m_owner->modeFloatHide());
        return true;
    }
    bool ShowView(QPoint pos, QSize size) override
    {
        place(pos, size);
        return true;
    }
    void SetViewMode_Tab() override
    {
        m_owner->setCurrViewMode(m_owner->modeTabShow());
        floatIn();
    }
};

// ---- view window ----

CViewUIManagerBase::CViewUIManagerBase(unsigned int viewID, QObject* parent)
    : QObject(parent), m_viewID(viewID)
{
    m_modes[0] = new CViewMode_TabFullScreen(this);
    m_modes[1] = new CViewMode_FloatFullScreen(this);
    m_modes[2] = new CViewMode_TabShow(this);
    m_modes[3] = new CViewMode_FloatShow(this);
    m_modes[4] = new CViewMode_TabUnknow(this);
    m_modes[5] = new CViewMode_FloatUnknow(this);
    m_modes[6] = new CViewMode_TabHide(this);
    m_modes[7] = new CViewMode_FloatHide(this);
    m_mode = m_modes[4];
}

CViewUIManagerBase::~CViewUIManagerBase()
{
    for (CViewModeBase* mode : m_modes)
        delete mode;
    m_top = nullptr;
    m_elements.clear();
}

bool CViewUIManagerBase::HideView()
{
    return m_mode->HideView();
}

bool CViewUIManagerBase::ShowView(QPoint pos, QSize size)
{
    return m_mode->ShowView(pos, size);
}

void CViewUIManagerBase::FullScreenShow()
{
    m_mode->FullScreenShow();
}

void CViewUIManagerBase::TabMode()
{
    m_mode->SetViewMode_Tab();
}

void CViewUIManagerBase::FloatMode()
{
    m_mode->SetViewMode_Float();
}

bool CViewUIManagerBase::RegisterNotify()
{
    return false;
}

void CViewUIManagerBase::UnRegisterNotify() {}

void CViewUIManagerBase::Update(MV_INTERACTION_DEF::event_notify_param,
                                CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
}

bool CViewUIManagerBase::AddElementToViewWnd(unsigned int elementID, QWidget* widget)
{
    return m_elements.emplace(elementID, widget).second;
}

QWidget* CViewUIManagerBase::GetViewWndElement(unsigned int elementID) const
{
    auto it = m_elements.find(elementID);
    return it == m_elements.end() ? nullptr : it->second;
}

bool CViewUIManagerBase::SetViewTopWnd(CViewTopWidget* top)
{
    m_top = top;
    return true;
}

bool CViewUIManagerBase::setCurrViewMode(CViewModeBase* mode)
{
    m_mode = mode;
    return true;
}

void CViewUIManagerBase::OnReSize(unsigned int, QRect) {}
