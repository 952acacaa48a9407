// The page that deletes a scheme.
#pragma once

#include "corvane/live/DwellItemDeleteBase.h"

class SchemeDeleteDlg : public DwellItemDeleteBase
{
    Q_OBJECT
public:
    explicit SchemeDeleteDlg(QWidget* parent = nullptr);
};
