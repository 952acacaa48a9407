/*
 * Places the pad controls on a label and forwards their signals, together with the current node
 * ID, to the pad object that does the work. The constructor has to call Build first, because the
 * styles, the tooltip and the connections use the widgets it makes. An owner calls setNodeID,
 * which hides the toggles, and then autoShowCtrl to bring back those that suit the node.
 */
#include "corvane/live/PTZConfigManageWnd.h"

#include <QButtonGroup>
#include <QPushButton>

#include "corvane/live/AppPTZCtrl.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

PTZConfigManageWnd::PTZConfigManageWnd(QWidget* parent) : QLabel(parent)
{
    m_pad.Build(this, 0);
    m_pad.ApplyStyles();
    m_pad.speed->setToolTip(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_SPEED"));
    connect(m_pad.toggles[PTZPadControls::TRAJECTORY], &QPushButton::clicked, this,
            &PTZConfigManageWnd::slot_checkTrajectory);
    connect(m_pad.toggles[PTZPadControls::AUTO_SCAN], &QPushButton::clicked, this,
            &PTZConfigManageWnd::slot_checkAutoScan);
    connect(m_pad.toggles[PTZPadControls::WIPER], &QPushButton::clicked, this,
            &PTZConfigManageWnd::slot_checkWindshieldWiper);
    connect(m_pad.toggles[PTZPadControls::LIGHT], &QPushButton::clicked, this, &PTZConfigManageWnd::slot_checkLight);
    // The range is set before the value, so 4 is judged against 1 to 8 and not against the range
    // the slider had before.
    m_pad.speed->setRange(1, 8);
    m_pad.speed->setValue(4);
    CAppPTZCtrl::Instance();
    // QOverload picks the form of the signal that carries the button, since Qt 5 also has one that
    // carries an ID. Press and release are connected separately, so the pad learns of both ends of
    // a held button.
    connect(m_pad.group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonPressed), this,
            &PTZConfigManageWnd::slot_PTZBtnPressed);
    connect(m_pad.group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonReleased), this,
            &PTZConfigManageWnd::slot_PTZBtnReleased);
    resize(183, 310);
}

PTZConfigManageWnd::~PTZConfigManageWnd()
{
    // This runs before the QWidget destructor deletes the children, so the pad can still reach its
    // buttons.
    m_pad.Detach(this, m_nodeID);
}

void PTZConfigManageWnd::resizeEvent(QResizeEvent* event)
{
    // The children keep the fixed places they were built at.
    QWidget::resizeEvent(event);
}

void PTZConfigManageWnd::setNodeID(unsigned int nodeID)
{
    m_nodeID = nodeID;
    m_pad.HideToggles();
}

int PTZConfigManageWnd::GetSpeed() const
{
    return m_pad.speed->value();
}

void PTZConfigManageWnd::autoShowCtrl()
{
    m_pad.ResetToggles();
    m_pad.ShowSupported(m_nodeID);
}

void PTZConfigManageWnd::slot_PTZBtnPressed(QAbstractButton* button)
{
    m_pad.Press(button, m_nodeID);
}

void PTZConfigManageWnd::slot_PTZBtnReleased(QAbstractButton* button)
{
    m_pad.Release(button, m_nodeID);
}

void PTZConfigManageWnd::slot_checkTrajectory()
{
    m_pad.Switch(PTZPadControls::TRAJECTORY, m_nodeID);
}

void PTZConfigManageWnd::slot_checkAutoScan()
{
    m_pad.Switch(PTZPadControls::AUTO_SCAN, m_nodeID);
}

void PTZConfigManageWnd::slot_checkWindshieldWiper()
{
    m_pad.Switch(PTZPadControls::WIPER, m_nodeID);
}

void PTZConfigManageWnd::slot_checkLight()
{
    m_pad.Switch(PTZPadControls::LIGHT, m_nodeID);
}
