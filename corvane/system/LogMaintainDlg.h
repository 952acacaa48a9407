// How many days the local logs are kept: 7, 15 or 30 (item 269). OK stores the choice, writes
// the settings file and hands the new retention to the log library.
#pragma once

#include "corvane/views/TitleViewBase.h"

class BEXComboBox;
class BEXLabel;

class LogMaintainDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit LogMaintainDlg(QWidget* parent = nullptr);
    ~LogMaintainDlg() override;

    BEXComboBox* retentionBox() const { return m_days; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BEXLabel* m_section = nullptr;
    QWidget* m_separator = nullptr;
    BEXLabel* m_field = nullptr;
    BEXComboBox* m_days = nullptr;
    int m_value = 7;
};
