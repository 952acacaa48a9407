// The page that confirms and deletes one dwell item of a kind.
#pragma once

#include "corvane/live/DwellItemPageBase.h"

class DwellItemDeleteBase : public DwellItemPageBase
{
    Q_OBJECT
public:
    DwellItemDeleteBase(const Kind& kind, QWidget* parent);

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
