/*
 * A page without an input field that flips the lock of one account: load picks the action word and
 * build sends the opposite state.
 */
#include "corvane/users/UserModifyLockUnlockDlg.h"

#include "corvane/users/UserRightTexts.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserModifyLockUnlockDlg::UserModifyLockUnlockDlg(QWidget* parent)
    : UserFieldPage("IDCS_LOCK_UNLOCK_ACCOUNT_S_S", "IDCS_LOCK_UNLOCK_ACCOUNT_ILLUSTRATE", parent)
{
    setObjectName(QStringLiteral("UserModifyLockUnlockDlg"));
    setMinimumContent(800, 117);
}

QStringList UserModifyLockUnlockDlg::load(CUserNode* user)
{
    // A locked account gives IDCS_UNLOCK, the action that OK will carry out.
    return {USER_RIGHT::Text(user->IsLock() ? "IDCS_UNLOCK" : "IDCS_LOCK"), USER_RIGHT::AccountName(user)};
}

bool UserModifyLockUnlockDlg::build(CConfigPack& pack, CUserNode* user)
{
    // Uses the lock state at this call: locked sends 0, unlocked sends 1.
    return CARROW_LockUser(pack, user->GetID(), user->IsLock() ? 0 : 1);
}
