// The device's motion detection of the channel: the sensitivity and the grid of watched cells,
// drawn over the live preview and edited by dragging with the control key held.
#pragma once

#include <QPoint>
#include <QRect>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"
#include "corvane/channelconfig/MotionArea.h"

class BEXLabel;
class BEXPushButton;
class BEXRadioButton;
class BEXSlider;
class QButtonGroup;

class DeviceMonitorSpotMotionDetectionDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotMotionDetectionDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;
    QString SetRequestParamer() const;

    const MotionArea::Record& area() const { return m_grid.record; }
    // The grid fits the record: the mouse and the grid buttons edit it.
    bool editable() const { return m_grid.editable; }
    bool dragging() const { return m_dragging; }
    int port() const { return m_port; }
    BEXLabel* hintLabel() const { return m_hint; }
    BEXSlider* sensitivitySlider() const { return m_slider; }
    BEXRadioButton* addButton() const { return m_add; }
    BEXRadioButton* eraseButton() const { return m_erase; }
    BEXPushButton* allButton() const { return m_all; }
    BEXPushButton* reverseButton() const { return m_reverse; }
    BEXPushButton* clearButton() const { return m_clear; }

public slots:
    void slot_Enter() override;
    void slot_setSensitivityValue(int value);
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_clear();

protected:
    const char* TitleID() const override { return "IDCS_MOTION_DETECTION_SET"; }
    void PreviewOpened() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Hands the record to the preview's player (nothing without one, or for a grid that does
    // not fit).
    void HandOver();
    void ApplyAll(MotionArea::Operation operation);
    void EnableEditing(bool on);

    BEXLabel* m_hint = nullptr;
    BEXLabel* m_sensitivityLabel = nullptr;
    BEXLabel* m_lowLabel = nullptr;
    BEXSlider* m_slider = nullptr;
    BEXLabel* m_highLabel = nullptr;
    QButtonGroup* m_group = nullptr;
    BEXRadioButton* m_add = nullptr;
    BEXRadioButton* m_erase = nullptr;
    BEXPushButton* m_all = nullptr;
    BEXPushButton* m_reverse = nullptr;
    BEXPushButton* m_clear = nullptr;
    QRect m_drag;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_dragging = false;
    int m_port = -1;
    MotionArea::Grid m_grid;
};
