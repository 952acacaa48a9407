// The PTZ direction pad of the channel PTZ pages: steering, lens and function toggles for the
// channel given with setNodeID.
#pragma once

#include <QLabel>

#include "corvane/live/PTZPadControls.h"

class QAbstractButton;

class PTZConfigManageWnd : public QLabel
{
    Q_OBJECT
public:
    explicit PTZConfigManageWnd(QWidget* parent = nullptr);
    ~PTZConfigManageWnd() override;

    // Commands go to this channel; the four toggles are hidden.
    void setNodeID(unsigned int nodeID);
    int GetSpeed() const;
    void autoShowCtrl();
    unsigned int NodeID() const { return m_nodeID; }

protected slots:
    void slot_PTZBtnPressed(QAbstractButton* button);
    void slot_PTZBtnReleased(QAbstractButton* button);
    void slot_checkTrajectory();
    void slot_checkAutoScan();
    void slot_checkWindshieldWiper();
    void slot_checkLight();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_nodeID = 0;
    PTZPadControls m_pad;
};
