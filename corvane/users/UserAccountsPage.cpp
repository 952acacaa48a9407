#include "corvane/users/UserAccountsPage.h"

#include "corvane/users/UserRightTexts.h"
#include "layer3_abstract/ConfigPack.h"
#include "platform/ospry/Ospry.h"

UserAccountsPage::UserAccountsPage(const char* mainKey, const char* childKey, const char* waitKey, Builder builder,
                                   bool saveEmptyPack, QWidget* parent)
    : UserFormPage(parent), m_mainKey(mainKey), m_waitKey(waitKey), m_builder(builder), m_saveEmptyPack(saveEmptyPack)
{
    setMainTitle(USER_RIGHT::Text(mainKey));
    setChildTitle(USER_RIGHT::Text(childKey));
    setMinimumContent(800, 117);
}

bool UserAccountsPage::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    UserFormPage::SetExeParam(target, param);
    m_accounts.clear();
    // A replay or a call without a list acts on nobody.
    const FuncPageJump::IDList* list = FuncPageJump::GetIDList(param);
    if (!list) {
        setMainTitle(Title(m_mainKey, {QString()}));
        return true;
    }
    m_accounts = *list;
    QString names;
    for (unsigned int id : m_accounts) {
        CUserIterator it(id);
        if (CUserNode* user = it.GetNext())
            names += USER_RIGHT::AccountName(user) + QLatin1Char(';');
    }
    if (names.endsWith(QLatin1Char(';')))
        names.chop(1);
    setMainTitle(Title(m_mainKey, {names}));
    return true;
}

void UserAccountsPage::slot_Enter()
{
    if (m_accounts.empty()) {
        UserFormPage::slot_Enter();
        return;
    }
    CreateConfigPack();
    bool any = false;
    // An account removed meanwhile is skipped by its builder.
    for (unsigned int id : m_accounts)
        any = m_builder(*configPack(), id) || any;
    if (any && !m_saveEmptyPack && configPack()->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        UserFormPage::slot_Enter();
        return;
    }
    commitPack(any, m_waitKey);
}
