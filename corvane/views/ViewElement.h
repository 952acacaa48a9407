#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class CViewOPCtrlBase;
class CViewUIManagerBase;

// One view of the view manager: its two halves, state, mode and floating-window geometry.
class CViewElement
{
public:
    enum State { STATE_UNKNOWN = 1, STATE_HIDE = 2, STATE_SHOW = 3, STATE_FULLSCREEN = 4, STATE_MIN = 5 };
    enum Mode { MODE_DOCK = 1, MODE_TAB = 2, MODE_FLOAT = 3, MODE_AUTOHIDE = 4 };

    bool IsUnknown() const { return m_state == STATE_UNKNOWN; }
    bool IsHideView() const { return m_state == STATE_HIDE; }
    bool IsShowView() const { return m_state == STATE_SHOW; }
    bool IsFullScreen() const { return m_state == STATE_FULLSCREEN; }
    bool IsMinView() const { return m_state == STATE_MIN; }
    bool IsBottomDockableMode() const { return m_mode == MODE_DOCK; }
    bool IsTabbedMode() const { return m_mode == MODE_TAB; }
    bool IsFloatingMode() const { return m_mode == MODE_FLOAT; }
    bool IsAutoHideMode() const { return m_mode == MODE_AUTOHIDE; }

    CViewUIManagerBase* m_pUIManager = nullptr;
    CViewOPCtrlBase* m_pOPCtrl = nullptr;
    int m_state = STATE_UNKNOWN;
    QPoint m_pos;
    QSize m_size;
    QString m_name;
    unsigned int m_viewID = 0;
    unsigned int m_itemData = 0;
    unsigned int m_viewType = 0;
    int m_mode = 0;
};
