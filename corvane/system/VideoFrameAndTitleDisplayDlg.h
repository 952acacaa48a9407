// The title format and the display proportion of the video windows (item 0x109).
#pragma once

#include "corvane/views/TitleViewBase.h"

class BEXComboBox;
class BEXLabel;
class BEXRadioButton;

class VideoFrameAndTitleDisplayDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit VideoFrameAndTitleDisplayDlg(QWidget* parent = nullptr);
    ~VideoFrameAndTitleDisplayDlg() override;

    BEXComboBox* titleBox() const { return m_title; }
    BEXRadioButton* originalButton() const { return m_original; }
    BEXRadioButton* fillButton() const { return m_fill; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initWidget();
    void initStyleSheet();

    BEXLabel* m_titleCaption = nullptr;
    QWidget* m_titleBar = nullptr;
    BEXLabel* m_titleLabel = nullptr;
    BEXComboBox* m_title = nullptr;
    BEXLabel* m_scaleCaption = nullptr;
    QWidget* m_scaleBar = nullptr;
    BEXRadioButton* m_original = nullptr;
    BEXRadioButton* m_fill = nullptr;
};
