// The number of pictures one snapshot command takes, 1 to 10.
#pragma once

#include "corvane/views/TitleLineViewBase.h"

class BEXComboBox;
class BEXLabel;

class SetCaptureDefaultNumberDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit SetCaptureDefaultNumberDlg(QWidget* parent = nullptr);
    ~SetCaptureDefaultNumberDlg() override;

    BEXComboBox* countBox() const { return m_count; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXLabel* m_caption;
    BEXComboBox* m_count;
};
