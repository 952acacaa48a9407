/*
 * Sets up the shared accounts page with its clearing texts and CARROW_ClearUserRight as the
 * operation to run.
 */
#include "corvane/users/UserRightClearDlg.h"

#include "platform/carrow/Carrow.h"

UserRightClearDlg::UserRightClearDlg(QWidget* parent)
    : UserAccountsPage("IDCS_SURE_CLEAR_ACCOUNT_PREMISSION_S", "IDCS_SURE_CLEAR_ACCOUNT_PREMISSION_ILLUSTRATE", "IDCS_CLEARING_ACCOUNT_PERMISSION", &CARROW_ClearUserRight, false, parent)
{
    setObjectName(QStringLiteral("UserRightClearDlg"));
}
