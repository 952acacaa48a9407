#pragma once

#include "corvane/users/UserAccountsPage.h"

// Confirmation page that clears the rights of the listed accounts.
class UserRightClearDlg : public UserAccountsPage
{
    Q_OBJECT
public:
    explicit UserRightClearDlg(QWidget* parent = nullptr);
};
