/*
 * Sets up the shared accounts page with its restoring texts and CARROW_DefaultUserRight as the
 * operation to run.
 */
#include "corvane/users/UserRightDefaultDlg.h"

#include "platform/carrow/Carrow.h"

UserRightDefaultDlg::UserRightDefaultDlg(QWidget* parent)
    : UserAccountsPage("IDCS_SURE_RESTORE_ACCOUNT_PERMISSION_S", "IDCS_SURE_RESTORE_ACCOUNT_PERMISSION_ILLUSTRATE", "IDCS_RESTORING_DEFAULE_PERMISSION", &CARROW_DefaultUserRight, true, parent)
{
    setObjectName(QStringLiteral("UserRightDefaultDlg"));
}
