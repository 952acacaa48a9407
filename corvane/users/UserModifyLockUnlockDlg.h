#pragma once

#include "corvane/users/UserFieldPage.h"

// Switches the lock of one account to the other state, as found at the moment of OK.
class UserModifyLockUnlockDlg : public UserFieldPage
{
    Q_OBJECT
public:
    explicit UserModifyLockUnlockDlg(QWidget* parent = nullptr);

protected:
    QStringList load(CUserNode* user) override;
    bool build(CConfigPack& pack, CUserNode* user) override;
};
