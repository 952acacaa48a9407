/*
 * Edits the rights of one account in three panels beside a side bar. SetExeParam copies the
 * account's rights into m_rights and gives the panels a pointer to that copy. On OK, slot_Enter
 * has ConvertDataToPack compare the copy with the stored rights, and only the differences go into
 * the config pack. Without differences there is nothing to save and the base class handles OK.
 */
#include "corvane/users/UserRightChangeDlg.h"

#include "corvane/users/DeviceRightSetDlg.h"
#include "corvane/users/MonitorspotRightDlg.h"
#include "corvane/users/SystemRightSetDlg.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Selectors.h"
#include "layer3_abstract/ConfigPack.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

using USER_RIGHT::Text;

UserRightChangeDlg::UserRightChangeDlg(QWidget* parent)
    : TitleViewBase(parent, false), m_sideBar(new ShortCutWnd(this)), m_monitor(new MonitorspotRightDlg),
      m_device(new DeviceRightSetDlg), m_system(new SystemRightSetDlg), m_emap(new EMapRightSetDlg(this))
{
    setObjectName(QStringLiteral("UserRightChangeDlg"));
    setMainTitle(Text("IDCS_CHANGE_USER_PERMISSION_S"));
    setChildTitle(Text("IDCS_CHANGE_USER_PERMISSION_ILLUSTRATE"));
    m_sideBar->addItem(QStringLiteral(":/skin/right_monitor_spot.png"), Text("IDCS_MONITOR_POINT_RIGHT"), m_monitor, 0, 0);
    m_sideBar->addItem(QStringLiteral(":/skin/right_dev.png"), Text("IDCS_DEVICE_PERMISSION"), m_device, 0, 0);
    m_sideBar->addItem(QStringLiteral(":/skin/right_system.png"), Text("IDCS_SYSTEM_PERMISSION"), m_system, 305, 0);
    m_sideBar->selectItem(0);
    m_emap->hide();
}

void UserRightChangeDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At 1000 by 700 the side bar is 990 by 500 and the first two panels are 670 by 440. qMax
    // keeps small windows from giving negative sizes.
    m_sideBar->setGeometry(5, 140, qMax(0, w - 10), qMax(0, h - 140 - 60));
    const int panelW = qMax(0, m_sideBar->width() - 310 - 10);
    const int panelH = qMax(0, m_sideBar->height() - 50 - 10);
    m_monitor->resize(panelW, panelH);
    m_device->resize(panelW, panelH);
    m_system->resize(305, panelH);
    m_sideBar->raise();
    okButton()->raise();
    cancelButton()->raise();
    // At width 1000, OK starts at 900 and Cancel at 800, which leaves a gap of 10 between them.
    okButton()->setGeometry(w - 10 - 90, h - 45, 90, 30);
    cancelButton()->setGeometry(w - 20 - 180, h - 45, 90, 30);
}

bool UserRightChangeDlg::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    TitleViewBase::SetExeParam(target, param);
    m_userID = target;
    // The page is reused for other accounts, so the rights of the previous one must go first.
    m_rights.RemoveAll();
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    // Decides in slot_Enter whether OK tries to save at all.
    m_known = user != nullptr;
    const bool isAdmin = user && user->IsOnlyAdmin();
    setMainTitle(Text("IDCS_CHANGE_USER_PERMISSION_S").replace(QStringLiteral("%1"), user ? USER_RIGHT::AccountName(user) : QString()));
    if (user && m_userID != 0)
        m_rights = CRights(user);
    // An unknown account leaves the panels empty.
    CRights* rights = user ? &m_rights : nullptr;
    m_monitor->updateShow(rights, isAdmin);
    m_device->updateShow(rights, isAdmin);
    m_system->updateShow(rights, m_userID, isAdmin);
    return true;
}

// Returns whether a builder call was made, not whether it worked; failures are kept in
// m_buildFailed. It also returns false when the account or the pack is absent. Example: stored
// {5:3, 7:1} and edited {5:1, 9:4} give modify 5, delete 7 and add 9.
bool UserRightChangeDlg::ConvertDataToPack()
{
    m_buildFailed = false;
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    if (!user || !configPack())
        return false;
    CConfigPack& pack = *configPack();
    std::map<unsigned int, unsigned long long> stored;
    // Read from the account now, not from a snapshot taken on opening, so the differences are
    // against its present rights.
    CRights(user).GetRightsList(stored);
    std::map<unsigned int, unsigned long long> working;
    m_rights.GetRightsList(working);
    bool called = false;
    auto note = [&](bool ok) {
        called = true;
        // One failed call marks the whole build as failed, even if later calls succeed.
        m_buildFailed = m_buildFailed || !ok;
    };
    for (const auto& entry : stored) {
        auto edited = working.find(entry.first);
        if (edited != working.end()) {
            if (edited->second != entry.second)
                note(CARROW_ModifyUserRight(pack, m_userID, entry.first, edited->second));
            // Entries found on both sides are removed, changed or not, so what remains in working
            // after the loop is new.
            working.erase(edited);
        } else {
            note(CARROW_DeleteUserRight(pack, m_userID, entry.first));
        }
    }
    for (const auto& entry : working)
        note(CARROW_AddUserRight(pack, m_userID, entry.first, entry.second));
    return called;
}

void UserRightChangeDlg::slot_Enter()
{
    if (!m_known) {
        TitleViewBase::slot_Enter();
        return;
    }
    // ConvertDataToPack needs the pack and returns false without one.
    CreateConfigPack();
    // Has to come before the comparison, which reads only m_rights.
    m_system->saveCurrRight();
    if (!ConvertDataToPack()) {
        ReleaseConfigPack();
        TitleViewBase::slot_Enter();
        return;
    }
    // Calls were made but one failed or the pack stayed empty: it is dropped, and the return skips
    // both the save and the base handler.
    if (m_buildFailed || configPack()->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        USER_RIGHT::ErrorBox("IDCS_DATA_UPDATE_FAIL", this);
        return;
    }
    ShowWaitWnd(Text("IDCS_SAVING_DATA"));
    SaveConfig();
}
