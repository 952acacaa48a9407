#pragma once

#include "corvane/display/EventNotifyParam.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <map>

class CFrameTabCtrl;
class CViewAbstractFactory;
class CViewElement;
class QWidget;

namespace MV_INTERACTION_DEF {
enum { EVENT_VIEW_SHOW = 0x403, EVENT_VIEW_FULLSCREEN = 0x404 };
} // namespace MV_INTERACTION_DEF

// The other view events; none is 0x407.
namespace MV_INTERACTION_DEF {
enum {
    EVENT_VIEW_CREATE = 0x401,
    EVENT_VIEW_DESTROY = 0x402,
    EVENT_VIEW_HIDE = 0x405,
    EVENT_VIEW_MIN = 0x406,
    EVENT_VIEW_MOVE = 0x408
};
} // namespace MV_INTERACTION_DEF

// The views of the main window: creation, modes, states and their tabs. GUI thread only.
class CMonitorViewManager : public CSingleton<CMonitorViewManager>,
                            public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    CMonitorViewManager();
    ~CMonitorViewManager() override;

    bool InitialViewFrame(QWidget* mainViewWnd, std::map<unsigned int, CViewAbstractFactory*>* factories,
                          CFrameTabCtrl* tabBar);
    // Saves and destroys every view, then forgets the main view window and the factories.
    void Quit();

    // False when no factory serves the type or the ID is taken.
    bool CreateView(unsigned int viewID, unsigned int viewType, const QString& name, signed char flag);
    void DestroyView(unsigned int viewID);
    // Tears one view down; neither the table nor the observers are told.
    void DestroyView(CViewElement* element);
    bool ShowView(unsigned int viewID);
    bool HideView(unsigned int viewID);
    bool MinView(unsigned int viewID);
    bool FullScreenView(unsigned int viewID);
    bool SwitchViewMode(unsigned int viewID, int mode);
    // Both take effect at the next ShowView.
    bool SetItemPosition(unsigned int viewID, const QPoint& pos, const QSize& size);
    bool ReSizeView(unsigned int viewID, const QSize& size);

    bool SetItemText(unsigned int viewID, const QString& name);
    QString GetItemText(unsigned int viewID);
    bool SetItemData(unsigned int viewID, unsigned int value);
    unsigned int GetItemData(unsigned int viewID);

    CViewElement* GetViewContentByID(unsigned int viewID);
    CViewElement* GetViewContentByType(unsigned int viewType);
    // The first tabbed view on show or full screen; the out value stays when there is none.
    bool GetTabShowViewID(unsigned int& viewID);
    unsigned int GetCount();

    // Ascending view-ID order; each walk keeps its own position.
    void* GetHeadPosition();
    CViewElement* GetNext(void*& position);

    // True when the view exists and the user logged in holds the right its type needs.
    bool MayOpenView(unsigned int viewID);
    // Shows the last tab the user may open, else the function pane; returns its view ID, or 0
    // when there is neither.
    unsigned int ShowLastTabItemView();
    // False for the function pane, a view the user may not open, and the only tabbed view left.
    bool IsCanDraged(unsigned int viewID);
    QWidget* GetMainViewWnd();

private:
    CViewElement* find(unsigned int viewID);
    void notify(unsigned int code, unsigned int viewID);
    CViewAbstractFactory* factoryOf(unsigned int viewType);

    std::map<unsigned int, CViewElement*> m_views;
    std::map<unsigned int, CViewAbstractFactory*>* m_factories = nullptr;
    QWidget* m_mainViewWnd = nullptr;
    CFrameTabCtrl* m_tabBar = nullptr;
};
