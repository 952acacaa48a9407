/*
 * A page without an input field that flips the right control of one account: load picks the action
 * word and build sends the opposite state.
 */
#include "corvane/users/UserModifyEnableRightCtrlDlg.h"

#include "corvane/users/UserRightTexts.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserModifyEnableRightCtrlDlg::UserModifyEnableRightCtrlDlg(QWidget* parent)
    : UserFieldPage("IDCS_OPEN_CLOSE_ACCOUNT_PERMISSION_S_S", "IDCS_OPEN_CLOSE_ACCOUNT_PERMISSION_ILLUSTRATE", parent)
{
    setObjectName(QStringLiteral("UserModifyEnableRightCtrlDlg"));
    setMinimumContent(800, 117);
}

QStringList UserModifyEnableRightCtrlDlg::load(CUserNode* user)
{
    // The word names the action on offer, not the state: right control on gives IDCS_CLOSE.
    return {USER_RIGHT::Text(user->IsEnableRightCtrl() ? "IDCS_CLOSE" : "IDCS_OPEN"), USER_RIGHT::AccountName(user)};
}

bool UserModifyEnableRightCtrlDlg::build(CConfigPack& pack, CUserNode* user)
{
    // Asks the node again instead of remembering what load saw: on sends 0, off sends 1.
    return CARROW_EnableUserRightCtrl(pack, user->GetID(), user->IsEnableRightCtrl() ? 0 : 1);
}
