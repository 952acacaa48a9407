#pragma once

#include "corvane/users/Rights.h"
#include "corvane/views/TitleViewBase.h"

class DeviceRightSetDlg;
class EMapRightSetDlg;
class MonitorspotRightDlg;
class ShortCutWnd;
class SystemRightSetDlg;

// Edits every right of one account on a copy; OK saves only the differences.
class UserRightChangeDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit UserRightChangeDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    // The builder calls for the differences between stored and edited rights; whether any.
    bool ConvertDataToPack();

    unsigned int accountID() const { return m_userID; }
    CRights& editedRights() { return m_rights; }
    ShortCutWnd* sideBar() const { return m_sideBar; }
    MonitorspotRightDlg* monitorPanel() const { return m_monitor; }
    DeviceRightSetDlg* devicePanel() const { return m_device; }
    SystemRightSetDlg* systemPanel() const { return m_system; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_userID = 0;
    bool m_known = false;
    bool m_buildFailed = false;
    CRights m_rights;
    ShortCutWnd* m_sideBar;
    MonitorspotRightDlg* m_monitor;
    DeviceRightSetDlg* m_device;
    SystemRightSetDlg* m_system;
    EMapRightSetDlg* m_emap;
};
