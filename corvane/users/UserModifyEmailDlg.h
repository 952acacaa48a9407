#pragma once

#include "corvane/users/UserFieldPage.h"

class BEXLineEdit;
class QRegExpValidator;

// Changes the UserModifyEmailDlg0 of one account; an empty text clears it.
class UserModifyEmailDlg : public UserFieldPage
{
    Q_OBJECT
public:
    explicit UserModifyEmailDlg(QWidget* parent = nullptr);
    BEXLineEdit* edit() const { return m_edit; }

protected:
    void clearField() override;
    QStringList load(CUserNode* user) override;
    bool check() override;
    bool build(CConfigPack& pack, CUserNode* user) override;

private:
    BEXLineEdit* m_edit;
    QRegExpValidator* m_validator;
};
