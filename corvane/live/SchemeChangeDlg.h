// The links that change one scheme.
#pragma once

#include "corvane/live/DwellItemChangeBase.h"

class SchemeChangeDlg : public DwellItemChangeBase
{
    Q_OBJECT
public:
    explicit SchemeChangeDlg(QWidget* parent = nullptr);

public slots:
    void slot_goAddAndEraseSchemePage() { goMembersPage(); }
};
