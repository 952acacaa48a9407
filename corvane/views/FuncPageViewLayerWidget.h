// Page layer of the view framework.
#pragma once

#include "corvane/views/FuncPageJumpParam.h"

#include <QWidget>

// The plain page: a child widget of the parent with no window flags of its own, handed its target
// and jump record when the registry opens it.
class CFuncPageViewLayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CFuncPageViewLayerWidget(QWidget* parent = nullptr);
    virtual bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param);

protected:
    // A minimize and its restore send the page spontaneous hide and show events: they are
    // neither a leaving nor an opening, so the page's show and hide handlers do not hear them.
    bool event(QEvent* event) override;
};
