// Stub until the view framework lands: the buttons, their keys and virtual slots; going back
// to the previous page does nothing.
#include "corvane/views/TitleViewBase.h"

#include <QKeyEvent>

#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

TitleViewBase::TitleViewBase(QWidget* parent, bool)
    : CFuncPageWorkLayerWidget(parent),
      m_ok(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this)),
      m_cancel(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this))
{
    connect(m_ok, &QPushButton::clicked, this, &TitleViewBase::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &TitleViewBase::slot_Cancel);
}

void TitleViewBase::slot_Enter()
{
    RollbackGroup();
}

void TitleViewBase::slot_Cancel()
{
    RollbackGroup();
}

void TitleViewBase::RollbackGroup() {}

void TitleViewBase::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool cancel = key == Qt::Key_Escape || (key == Qt::Key_Period && (mods & Qt::ControlModifier));
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QPushButton* button = cancel ? static_cast<QPushButton*>(m_cancel) : enter ? static_cast<QPushButton*>(m_ok) : nullptr;
    if (button && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
    }
    CFuncPageWorkLayerWidget::keyPressEvent(event);
}
