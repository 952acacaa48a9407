/*
 * Declares a description page whose single editor, m_edit, is filled, emptied and read through the
 * overridden hooks.
 */
#pragma once

#include "corvane/users/UserFieldPage.h"

class BEXPlainTextEdit;

// Changes the description of one account.
class UserModifyDescriptDlg : public UserFieldPage
{
    Q_OBJECT
public:
    explicit UserModifyDescriptDlg(QWidget* parent = nullptr);
    BEXPlainTextEdit* edit() const { return m_edit; }

public slots:
    // Applies the 255 limit; the constructor connects it to the editor's textChanged signal.
    void slot_checkAccountDescription();

protected:
    void clearField() override;
    QStringList load(CUserNode* user) override;
    bool build(CConfigPack& pack, CUserNode* user) override;

private:
    BEXPlainTextEdit* m_edit;
};
