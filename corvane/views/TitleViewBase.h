// Titled page with OK and Cancel buttons and their keys.
#pragma once

#include "corvane/views/FuncPageWorkLayerWidget.h"

class BEXPushButton;

class TitleViewBase : public CFuncPageWorkLayerWidget
{
    Q_OBJECT
public:
    explicit TitleViewBase(QWidget* parent = nullptr, bool flag = true);

    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* cancelButton() const { return m_cancel; }

public slots:
    // Both return to the previous page of the page's group by default.
    virtual void slot_Enter();
    virtual void slot_Cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Returns to the previous page of the group.
    void RollbackGroup();

    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};
