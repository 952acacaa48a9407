#pragma once

#include "corvane/users/UserAccountsPage.h"

// Confirmation page that gives the default rights back to the listed accounts.
class UserRightDefaultDlg : public UserAccountsPage
{
    Q_OBJECT
public:
    explicit UserRightDefaultDlg(QWidget* parent = nullptr);
};
