#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

// What a view shows and how it is laid out: its top widget.
class CViewUIManagerBase
{
public:
    virtual ~CViewUIManagerBase();
    // The view's top widget: a child of the client area when tabbed, of a floating window else.
    virtual QWidget* GetViewTopWnd();
};

// One view of the view manager.
class CViewElement
{
public:
    enum State { STATE_UNKNOWN = 1, STATE_HIDE = 2, STATE_SHOW = 3, STATE_FULLSCREEN = 4, STATE_MIN = 5 };
    enum Mode { MODE_DOCK = 1, MODE_TAB = 2, MODE_FLOAT = 3, MODE_AUTOHIDE = 4 };

    CViewElement();
    virtual ~CViewElement();

    bool IsTabbedMode() const;
    bool IsShowView() const;
    bool IsHideView() const;
    bool IsFullScreen() const;
    bool IsUnknown() const;

    CViewUIManagerBase* m_pUIManager = nullptr;
    void* m_pOPCtrl = nullptr;
    unsigned int m_state = STATE_UNKNOWN;
    QPoint m_pos;
    QSize m_size;
    unsigned int m_itemData = 0;
    QString m_name;
    unsigned int m_viewID = 0;
    unsigned int m_viewType = 0;
    unsigned int m_mode = 0;
};
