// A skinned dialog that is also a function page: the dialog skin of CustomDialog on the page layer.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/widgets/CustomFrame.h"

class CustomLayerDialog : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    explicit CustomLayerDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    void setTitle(const QString& text);
    QLabel* titleLabel() const { return m_skin.title; }
    BEXButton* closeButton() const { return m_skin.closeButton; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DialogSkin m_skin;
};
