#pragma once

#include "corvane/users/UserAccountsPage.h"

// Confirmation page that deletes the listed accounts.
class UserDeleteDlg : public UserAccountsPage
{
    Q_OBJECT
public:
    explicit UserDeleteDlg(QWidget* parent = nullptr);
};
