#pragma once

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
struct event_notify_param
{
    unsigned int eventID = 0;
    unsigned int viewID = 0;
};
} // namespace MV_INTERACTION_DEF

// The views of the main window: creation, modes, states and their tabs.
class CMonitorViewManager : public CSingleton<CMonitorViewManager>,
                            public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    CMonitorViewManager();
    ~CMonitorViewManager() override;

    bool InitialViewFrame(QWidget* frame, std::map<unsigned int, CViewAbstractFactory*>* factories, CFrameTabCtrl* tabBar);
    void Quit();

    bool CreateView(unsigned int viewID, unsigned int viewType, const QString& name, signed char flag);
    void DestroyView(unsigned int viewID);
    void HideView(unsigned int viewID);
    void MinView(unsigned int viewID);
    void ShowView(unsigned int viewID);
    void FullScreenView(unsigned int viewID);
    bool SwitchViewMode(unsigned int viewID, unsigned int mode);
    void SetItemPosition(unsigned int viewID, const QPoint& pos, const QSize& size);

    void* GetHeadPosition();
    CViewElement* GetNext(void*& position);
    CViewElement* GetViewContentByID(unsigned int viewID);
    CViewElement* GetViewContentByType(unsigned int viewType);

    QString GetItemText(unsigned int viewID);
    void SetItemText(unsigned int viewID, const QString& name);
    void SetItemData(unsigned int viewID, unsigned int value);
    bool GetTabShowViewID(unsigned int& viewID);
    bool IsCanDraged(unsigned int viewID);
    unsigned int ShowLastTabItemView();
};
