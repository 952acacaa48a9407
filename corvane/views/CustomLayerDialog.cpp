/*
 * Puts the dialog skin on a function page: the window has no system frame, so the mouse and resize
 * events are forwarded to m_skin, which also supplies the title and close button.
 */
#include "corvane/views/CustomLayerDialog.h"

#include <QMouseEvent>
#include <QPushButton>

#include "corvane/widgets/BEXWidgets.h"

CustomLayerDialog::CustomLayerDialog(QWidget* parent, Qt::WindowFlags flags)
    : CFuncPageViewLayerWidget(parent), m_skin(this)
{
    // Qt::Tool keeps this a window of its own even when it has a parent.
    setWindowFlags(flags | Qt::Tool | Qt::FramelessWindowHint);
    setMinimumSize(420, 150);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_skin.closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void CustomLayerDialog::setTitle(const QString& text)
{
    m_skin.setTitle(text);
}

void CustomLayerDialog::mousePressEvent(QMouseEvent* event)
{
    m_skin.press(event);
}

void CustomLayerDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_skin.move(event);
}

void CustomLayerDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_skin.release();
}

void CustomLayerDialog::resizeEvent(QResizeEvent*)
{
    // The skin is laid out again from the new size on each resize.
    m_skin.layout(width(), height());
}
