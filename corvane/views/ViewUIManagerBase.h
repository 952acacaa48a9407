#pragma once

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"

#include <QFrame>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <map>

// The black frame that stacks the pages of a view; every page fills it.
class CViewTopWidget : public QFrame
{
    Q_OBJECT
public:
    CViewTopWidget(QWidget* parent, unsigned int viewID);
    void AddPage(QWidget* page);
    void RemovePage(QWidget* page);
    const QList<QWidget*>& pages() const { return m_pages; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> m_pages;
};

// The window half of a view: its widgets by element ID, its top widget, and the mode objects that
// move the top widget between the main view window and a floating window.
class CViewUIManagerBase : public QObject, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    class CViewModeBase
    {
    public:
        explicit CViewModeBase(CViewUIManagerBase* owner) : m_owner(owner) {}
        virtual ~CViewModeBase() {}
        virtual bool HideView() { return false; }
        virtual bool ShowView(QPoint, QSize) { return false; }
        virtual void FullScreenShow() {}
        virtual void SetViewMode_Tab() {}
        virtual void SetViewMode_Float() {}

    protected:
        // Top widget fills its parent, raised, visible, its window active.
        void fill();
        // The floating window takes the rectangle, raised, visible, active.
        void place(const QPoint& pos, const QSize& size);
        // A new floating window becomes the top widget's parent.
        void floatOut();
        // The mode switches first, then the top widget moves out.
        void floatOutInto(CViewModeBase* next);
        // The top widget goes back under the main view window; the floating window is deleted later.
        void floatIn();

        CViewUIManagerBase* m_owner;
    };

    class CViewMode_TabFullScreen;
    class CViewMode_FloatFullScreen;
    class CViewMode_TabShow;
    class CViewMode_FloatShow;
    class CViewMode_TabUnknow;
    class CViewMode_FloatUnknow;
    class CViewMode_TabHide;
    class CViewMode_FloatHide;

    explicit CViewUIManagerBase(unsigned int viewID, QObject* parent = nullptr);
    ~CViewUIManagerBase() override;

    virtual bool HideView();
    virtual bool ShowView(QPoint pos, QSize size);
    virtual void FullScreenShow();
    virtual void TabMode();
    virtual void FloatMode();
    virtual bool RegisterNotify();
    virtual void UnRegisterNotify();
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // False, and the first widget kept, when the ID is already present.
    bool AddElementToViewWnd(unsigned int elementID, QWidget* widget);
    QWidget* GetViewWndElement(unsigned int elementID) const;
    void ClearViewWndElements() { m_elements.clear(); }
    bool SetViewTopWnd(CViewTopWidget* top);
    CViewTopWidget* GetViewTopWnd() const { return m_top; }
    bool setCurrViewMode(CViewModeBase* mode);
    CViewModeBase* getCurrViewMode() const { return m_mode; }
    void OnReSize(unsigned int elementID, QRect rect);
    unsigned int GetViewID() const { return m_viewID; }

    // The mode objects, for the modes' own switches and for tests.
    CViewModeBase* modeTabFullScreen() const { return m_modes[0]; }
    CViewModeBase* modeFloatFullScreen() const { return m_modes[1]; }
    CViewModeBase* modeTabShow() const { return m_modes[2]; }
    CViewModeBase* modeFloatShow() const { return m_modes[3]; }
    CViewModeBase* modeTabUnknow() const { return m_modes[4]; }
    CViewModeBase* modeFloatUnknow() const { return m_modes[5]; }
    CViewModeBase* modeTabHide() const { return m_modes[6]; }
    CViewModeBase* modeFloatHide() const { return m_modes[7]; }

protected:
    CViewTopWidget* m_top = nullptr;
    std::map<unsigned int, QWidget*> m_elements;
    unsigned int m_viewID;
    CViewModeBase* m_mode = nullptr;
    CViewModeBase* m_modes[8];
};
