/*
 * Edits the stored alarm-preview settings. Each show reads them into m_values and from there into
 * the controls, the toggle slots keep the dependent controls enabled or disabled, and slot_Enter
 * builds a full record and commits it. Values that are not taken from a control come from
 * m_values, so a save relies on the read made when the page was shown.
 */
#include "corvane/Alarm/UpdateAlarmPreviewSetDlg.h"

#include "corvane/Alarm/SensorPageSupport.h"

#include "corvane/config/ConfigRecords.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

namespace {
QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }
} // namespace

UpdateAlarmPreviewSetDlg::UpdateAlarmPreviewSetDlg(QWidget* parent)
    : TitleViewBase(parent)
{
    setObjectName(QStringLiteral("UpdateAlarmPreviewSetDlg"));
    setMainTitle(T("IDCS_CHANG_ALARM_PREVIEW_SET"));
    setChildTitle(T("IDCS_CHANG_ALARM_PREVIEW_SET_ILLUSTRATE"));
    QWidget* area = body();
    area->setMinimumSize(800, 330);
    m_pageCaption = new BEXLabel(T("IDCS_ALARM_PAGE_SET"), area);
    m_pageBar = SensorPage::NewSectionBar(area);
    m_popup = new BEXCheckBox(T("IDCS_AUTO_POPUP_ALARM_PAGE"), area);
    m_fullScreen = new BEXCheckBox(T("IDCS_FULL_SCREEN_WHEN_POPUP"), area);
    // The full-screen controls are hidden but still created, because the slots and resizeEvent use
    // them without a null check.
    m_fullScreen->hide();
    m_monitorLabel = new BEXLabel(T("IDCS_FULL_SCREEN_MONITOR"), area);
    m_monitorLabel->hide();
    m_monitor = new BEXComboBox(area);
    m_monitor->hide();
    m_previewCaption = new BEXLabel(T("IDCS_ALARM_PREVIEW_SET"), area);
    m_previewBar = SensorPage::NewSectionBar(area);
    m_countLabel = new BEXLabel(T("IDCS_SCREEN_NUMBER"), area);
    m_count = new BEXComboBox(area);
    // The number is stored as item data as well as text: showEvent searches the data and
    // slot_Enter saves it.
    for (int n : {1, 4, 9, 16})
        m_count->addItem(QString::number(n), n);
    connect(m_popup, &QCheckBox::toggled, this, &UpdateAlarmPreviewSetDlg::slot_autoPopupAlarmPageClicked);
    connect(m_fullScreen, &QCheckBox::toggled, this, &UpdateAlarmPreviewSetDlg::slot_popupFullScreenClicked);
}

void UpdateAlarmPreviewSetDlg::showEvent(QShowEvent* event)
{
    // Reading again on each show discards edits that were left unsaved the last time.
    m_values = AlarmPreviewSettings::Read();
    m_popup->setChecked(m_values.autoPopPreview != 0);
    m_fullScreen->setChecked(m_values.autoFullScreen != 0);
    // A stored count outside the four choices, such as 6, gives -1 and leaves the current
    // selection alone.
    const int index = m_count->findData(m_values.imageDefaultCount);
    if (index >= 0)
        m_count->setCurrentIndex(index);
    // toggled is emitted only when a box changes state, so a stored value equal to the present one
    // runs no slot. This direct call sets the enabled states in that case too.
    slot_autoPopupAlarmPageClicked(m_popup->isChecked());
    TitleViewBase::showEvent(event);
}

void UpdateAlarmPreviewSetDlg::slot_autoPopupAlarmPageClicked(bool on)
{
    m_fullScreen->setEnabled(on);
    // The monitor choice needs both options: with popup on and full screen off it stays disabled.
    m_monitor->setEnabled(on && m_fullScreen->isChecked());
}

void UpdateAlarmPreviewSetDlg::slot_popupFullScreenClicked(bool on) { m_monitor->setEnabled(on); }

void UpdateAlarmPreviewSetDlg::slot_Enter()
{
    _tagAlarm_Preview_Param record{};
    record.autoPopPreview = m_popup->isChecked() ? 1 : 0;
    // The option is not offered.
    record.autoFullScreen = 0;
    // The monitor and the delay time are carried over as read, so saving the other options does
    // not reset them to 0.
    record.fullScreenMonitor = m_values.fullScreenMonitor;
    record.imageDefaultCount = m_count->currentData().toInt();
    record.delayTime = m_values.delayTime;
    // The base handling of Enter runs only after a successful commit; after a failure the page
    // keeps the user's input.
    if (SensorPage::CommitSetting(CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_PREVIEW_SET, &record, sizeof record))
        TitleViewBase::slot_Enter();
}

void UpdateAlarmPreviewSetDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    // Positions are fixed and ignore the new size. They fit the minimum body of 800 by 330: the OK
    // button ends at 770 across and 312 down.
    m_pageCaption->setGeometry(0, 20, 150, 25);
    m_pageBar->setGeometry(160, 32, 620, 1);
    m_popup->setGeometry(160, 60, 400, 25);
    m_fullScreen->setGeometry(160, 95, 400, 25);
    m_monitorLabel->setGeometry(0, 130, 235, 25);
    m_monitor->setGeometry(245, 130, 200, 25);
    m_previewCaption->setGeometry(0, 170, 150, 25);
    m_previewBar->setGeometry(160, 182, 620, 1);
    m_countLabel->setGeometry(0, 210, 235, 25);
    m_count->setGeometry(245, 210, 200, 25);
    m_cancel->setGeometry(560, 280, 90, 32);
    m_ok->setGeometry(680, 280, 90, 32);
}
