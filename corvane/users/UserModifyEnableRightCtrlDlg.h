#pragma once

#include "corvane/users/UserFieldPage.h"

// Switches the right control of one account to the other state, as found at the moment of OK.
class UserModifyEnableRightCtrlDlg : public UserFieldPage
{
    Q_OBJECT
public:
    explicit UserModifyEnableRightCtrlDlg(QWidget* parent = nullptr);

protected:
    QStringList load(CUserNode* user) override;
    bool build(CConfigPack& pack, CUserNode* user) override;
};
