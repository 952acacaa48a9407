// The alarm-preview settings page: whether the view pops up by itself on a linked alarm, and the
// number of windows of its layout.
#pragma once

#include "corvane/Alarm/AlarmPreviewSettings.h"
#include "corvane/views/TitleViewBase.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;

class UpdateAlarmPreviewSetDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit UpdateAlarmPreviewSetDlg(QWidget* parent = nullptr);

    BEXCheckBox* popupBox() const { return m_popup; }
    BEXCheckBox* fullScreenBox() const { return m_fullScreen; }
    BEXComboBox* monitorBox() const { return m_monitor; }
    BEXComboBox* countBox() const { return m_count; }

public slots:
    void slot_Enter() override;
    void slot_autoPopupAlarmPageClicked(bool on);
    void slot_popupFullScreenClicked(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AlarmPreviewSettings m_values;
    BEXLabel* m_pageCaption;
    QWidget* m_pageBar;
    BEXCheckBox* m_popup;
    BEXCheckBox* m_fullScreen;
    BEXLabel* m_monitorLabel;
    BEXComboBox* m_monitor;
    BEXLabel* m_previewCaption;
    QWidget* m_previewBar;
    BEXLabel* m_countLabel;
    BEXComboBox* m_count;
};
