#include "corvane/users/UserDeleteDlg.h"

#include "platform/carrow/Carrow.h"

UserDeleteDlg::UserDeleteDlg(QWidget* parent)
    : UserAccountsPage("IDCS_DELETE_USER_S", "IDCS_DELETE_USER_ILLUSTRATE", "IDCS_DELETING_USER_INFO", &CARROW_DeleteUser, true, parent)
{
    setObjectName(QStringLiteral("UserDeleteDlg"));
}
