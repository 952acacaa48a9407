/*
 * Declares the rename page, which holds its editor and the name accepted by its last check.
 */
#pragma once

#include "corvane/users/UserFieldPage.h"

class BEXLineEdit;

// Renames one account.
class UserModifyNameDlg : public UserFieldPage
{
    Q_OBJECT
public:
    explicit UserModifyNameDlg(QWidget* parent = nullptr);
    BEXLineEdit* edit() const { return m_edit; }

protected:
    void clearField() override;
    QStringList load(CUserNode* user) override;
    bool check() override;
    bool build(CConfigPack& pack, CUserNode* user) override;

private:
    BEXLineEdit* m_edit;
    // Set by check and read by build; the raw editor text is not what gets saved.
    QString m_name;
};
