// Confirmation pages that act on a list of accounts at once: one builder call per account, all
// in one pack, saved once.
#pragma once

#include <list>

#include "corvane/users/UserFormPage.h"

class CConfigPack;

class UserAccountsPage : public UserFormPage
{
    Q_OBJECT
public:
    typedef bool (*Builder)(CConfigPack& pack, unsigned int userID);

    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    const std::list<unsigned int>& accounts() const { return m_accounts; }

public slots:
    void slot_Enter() override;

protected:
    UserAccountsPage(const char* mainKey, const char* childKey, const char* waitKey, Builder builder,
                     bool saveEmptyPack, QWidget* parent);

private:
    const char* m_mainKey;
    const char* m_waitKey;
    Builder m_builder;
    bool m_saveEmptyPack;
    std::list<unsigned int> m_accounts;
};
