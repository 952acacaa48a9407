// The skinned frame around a video tile area: eight stretched edge and corner images, 8 pixels
// wide, and the tile area inside.
#pragma once

#include <QWidget>

class StretchImage;

class Zanth_VideoBorderUI : public QWidget
{
    Q_OBJECT
public:
    explicit Zanth_VideoBorderUI(QWidget* parent = nullptr);

    // The tile area shown inside; a child of the border, set by its user.
    QWidget* m_pInnerWidget = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_left;
    StretchImage* m_right;
    StretchImage* m_top;
    StretchImage* m_bottom;
    StretchImage* m_leftTop;
    StretchImage* m_rightTop;
    StretchImage* m_leftBottom;
    StretchImage* m_rightBottom;
};
