// The page that renames a scheme.
#pragma once

#include "corvane/live/DwellItemRenameBase.h"

class SchemeModifyNameDlg : public DwellItemRenameBase
{
    Q_OBJECT
public:
    explicit SchemeModifyNameDlg(QWidget* parent = nullptr);
};
