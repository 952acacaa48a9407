// device_screenshots <output folder>: shows the boxes and pickers of device management in real
// windows of the current platform (offscreen or X11), on a small node tree of areas, a recorder
// and its cameras, in English and in Chinese; writes device_<what>_<lang>_<platform>.png and exits
// non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>

#include "corvane/devices/AddDeviceDlg.h"
#include "corvane/devices/AreaBodyDlg.h"
#include "corvane/devices/AreaPages.h"
#include "corvane/devices/MonitorSpotFuncItemWnd.h"
#include "corvane/devices/MonitorSpotPages.h"
#include "corvane/devices/DeviceBodyDlg.h"
#include "corvane/devices/DeviceChangeDlg.h"
#include "corvane/devices/DeviceDeleteDlg.h"
#include "corvane/views/FuncPageJumpParam.h"
#include "corvane/devices/DeviceFieldPages.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/devices/SelectScheduleBox.h"
#include "corvane/devices/UserInfoBox.h"
#include "corvane/views/TimeSectionInputBox.h"
#include "corvane/devicexml/XmlParse.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/ospry/Ospry.h"
#include "lexora/Lexora.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devices/NodeTreeFixture.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

using shots::Grab;

void FillNodes()
{
    // The store has to be running before the first node is added, so this function starts it
    // itself; main ends it with TANDREL_Quit.
    TANDREL_Initial(0x1201);
    nodetree::AddArea(100, "Lobby");
    // The third argument is the parent: Parking lies under Lobby, while the other two areas stand
    // at the top.
    nodetree::AddArea(101, "Parking", 100);
    nodetree::AddArea(102, "Warehouse");
    nodetree::AddDevice({1, 0x102, "Front DVR", "192.168.1.64", 6036, "admin", {1001, 1002, 1003, 1004}});
    nodetree::AddDevice({2, 0x103, "Gate camera", "192.168.1.108", 80, "admin", {2001}});
    // Unlike the others, this device has the number 17 in place of an IP address, port 0 and no
    // user name. The number page and the auto-report picture of the device page open on it.
    nodetree::AddDevice({3, 0x102, "Patrol van", "17", 0, "", {3001, 3002}});
    nodetree::AddDevice({4, 0x104, "Bus 12", "192.168.2.12", 6036, "admin", {4001}});
    // Only the cameras of devices 1 and 2 are placed in areas; 3001, 3002 and 4001 stay unplaced.
    // Lobby ends up with 1001 and 1002, Parking with 1003, Warehouse with 1004 and 2001.
    nodetree::Place(1001, 100);
    nodetree::Place(1002, 100);
    nodetree::Place(1003, 101);
    nodetree::Place(1004, 102);
    nodetree::Place(2001, 102);
}

// An administrator who may configure the cameras and manage monitor points.
void GrantConfigurer()
{
    // The same id ties together the account, its rights and the login set at the end; all three
    // must match for the rights to apply to the current user.
    const unsigned int user = 77;
    CONFIGPACK_STRUCT::_user_info account{};
    account.userID = user;
    account.userLevel = 4;
    account.rightsCtrlEnable = 1;
    // The copy stops one byte short of the field, and the account was zeroed above, so the name is
    // always terminated.
    std::strncpy(account.name, "configurer", sizeof account.name - 1);
    // An entry holds user, node and right. This first one names the user itself as the node, as
    // the right is for managing monitor points in general and not for one camera.
    std::vector<CONFIGPACK_STRUCT::_node_access_rights> rights{{user, user, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE}};
    // Adds one entry for each placed camera, which makes six with the one above. Cameras 3001,
    // 3002 and 4001 get no configuration right.
    for (unsigned int camera : {1001u, 1002u, 1003u, 1004u, 2001u})
        rights.push_back({user, camera, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG});
    CConfigPack pack;
    const unsigned int dest = 0;
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_user_info>{account}, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    pack.AddListItemInfo(rights, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD,
                         dest);
    // Account and rights travel in one pack, and the user becomes the current login only after the
    // pack has been applied.
    OSPRY_UpdateNodeInfo(&pack);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(user);
}

// Each block below is a scope of its own, so its windows are destroyed before the next block
// builds others over the same nodes. Returns the names of the pictures in the order they were
// taken.
QStringList Shoot(const QDir& out, const QString& suffix)
{
    QStringList written;
    // Puts the picture's name and the language suffix together, so "delete_box" gives
    // device_delete_box_ plus the suffix. Blocks that must act on a window while it is open call
    // Settle and SaveWindow themselves.
    const auto shot = [&](QWidget* w, const char* what) { written << Grab(w, out, QString("device_%1_%2").arg(what, suffix)); };

    {
        DEVICE::TimeSectionInputBox box(LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_INPUT_ADD_TIME"), nullptr);
        shot(&box, "time_section_box");
        DEVICE::TimeSectionInputWarningBox warning(nullptr);
        shot(&warning, "time_section_warning");
    }
    {
        DEVICE::SelectScheduleBox box(nullptr);
        DEVICE::WeekSchedule week;
        // Times are seconds from midnight: days 1 to 5 run from 28800 (08:00) to 64800 (18:00),
        // day 6 from 32400 (09:00) to 43200 (12:00). Day 0 is given no section.
        for (int d = 1; d <= 5; ++d)
            week[d] = {{QPoint(), 8 * 3600}, {QPoint(), 18 * 3600}};
        week[6] = {{QPoint(), 9 * 3600}, {QPoint(), 12 * 3600}};
        box.setSchedule(week);
        shot(&box, "select_schedule_box");
    }
    {
        DEVICE::UserInfoBox box(XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC, 16, 16, nullptr);
        // The type list goes in before the user, whose level 2 then matches the entry "advance".
        box.setUserTypeList({{1, "admin"}, {2, "advance"}, {3, "normal"}});
        XML_DEVICE_INFO::_USER_ITEM_INFO_ user;
        user.name = "operator";
        user.password = "secret";
        user.level = 2;
        user.bind = true;
        user.mac = "00:1a:2b:3c:4d:5e";
        box.setUserInfo(user);
        shot(&box, "user_info_box");
    }
    {
        DEVICE::DeleteBox box(nullptr);
        shot(&box, "delete_box");
        DEVICE::EMailBox mail(true, 32, 64, nullptr);
        mail.SetEmailInfo("Duty officer", "duty@example.com");
        shot(&mail, "email_box");
        DEVICE::EMailBox address(false, 32, 64, nullptr);
        shot(&address, "email_box_address_only");
        DEVICE::ManualCalibrateTimeBox time(nullptr);
        shot(&time, "manual_time_box");
        DEVICE::NetWorkConfigPromptBox network(nullptr);
        shot(&network, "network_prompt_box");
    }
    {
        // Declared before the box that receives it, so the set outlives the box. It names camera
        // 1001 as already linked.
        std::set<unsigned int> linked{1001};
        DEVICE::AMMAddRelateMonitorSpotBox box(0, linked, nullptr);
        shot(&box, "relate_camera_box");
        DEVICE::MonitorspotRecordResBox record(1, nullptr);
        // One camera from the recorder and one from the separate gate camera, so the list spans
        // two devices.
        record.SetRecordChIDList({1002, 2001});
        shot(&record, "record_camera_box");
        DEVICE::MonitorSpotPTZAddPresetBox preset(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_NEW_NAME"), nullptr);
        preset.setName("Gate");
        shot(&preset, "preset_name_box");
        DEVICE::MonitorSpotWnd menu(nullptr);
        std::list<DEVICE::_ALARM_OUT_ITEM_> outputs;
        // Six outputs with ids 0 to 5 and labels counted from 1; the even ids are on. Id 0 is
        // "Alarm out 1" and on, id 1 is "Alarm out 2" and off.
        for (int i = 0; i < 6; ++i)
            outputs.push_back({i, i % 2 == 0, QString("Alarm out %1").arg(i + 1)});
        menu.AddAlarmOut(outputs);
        // The menu has to be saved while it is open, so it is hidden only after the picture is
        // written.
        menu.popup(QPoint(100, 100));
        shots::Settle(&menu);
        written << shots::SaveWindow(&menu, out, "device_alarm_out_menu_" + suffix);
        menu.hide();
    }
    {
        AddDeviceDlg page;
        page.resize(1100, 760);
        page.show();
        page.ipEdit()->setText("192.168.1.70");
        page.portEdit()->setText("6036");
        page.userEdit()->setText("admin");
        page.passwordEdit()->setText("secret");
        // Showing again resets the page, so both pictures come from one show.
        shots::Settle(&page);
        written << shots::SaveWindow(&page, out, "device_add_device_page_" + suffix);
        // The second picture builds on the first: the address and login typed above are left
        // alone, and only the check box and the number 7 change.
        page.autoReportBox()->setChecked(true);
        page.numberEdit()->setText("7");
        shots::Settle(&page);
        written << shots::SaveWindow(&page, out, "device_add_device_page_auto_report_" + suffix);
    }
    {
        DeviceBodyDlg page;
        page.resize(1400, 700);
        page.show();
        // The returned item is used directly, so both ids must be devices that FillNodes added.
        // Two selected rows show the page with a multiple selection.
        page.GetTreeItemByItemData(1)->setSelected(true);
        page.GetTreeItemByItemData(3)->setSelected(true);
        shots::Settle(&page);
        written << shots::SaveWindow(&page, out, "device_list_page_" + suffix);
    }
    {
        DeviceModifyNameDlg name;
        DeviceModifyPassword password;
        DeviceModifyAddressDlg address;
        DeviceModifyPortDlg port;
        DeviceModifyUserNameDlg user;
        DeviceModifyStreamDlg stream;
        DeviceModifyDevNumDlg number;
        // The seven pages share the base DeviceFieldPage, so a single loop can size, open and save
        // them.
        const std::pair<DeviceFieldPage*, const char*> pages[] = {
            {&name, "field_name"}, {&password, "field_password"}, {&address, "field_address"}, {&port, "field_port"},
            {&user, "field_user_name"}, {&stream, "field_bandwidth"}, {&number, "field_number"}};
        for (const auto& p : pages) {
            p.first->resize(1100, 380);
            // The number page opens on device 3, which is known by its number 17; the other six
            // open on device 1, which has an address, a port and a user.
            p.first->SetExeParam(p.first == &number ? 3 : 1, _tagFunc_Page_Jump_Param());
            shot(p.first, p.second);
        }
    }
    {
        DeviceDeleteDlg page;
        page.resize(1100, 300);
        // The parameter is given the address of this list, so the list must stay alive until
        // SetExeParam below has run.
        const std::list<unsigned int> ids{1, 2, 3};
        _tagFunc_Page_Jump_Param param;
        FuncPageJump::SetIDList(param, &ids);
        // The node argument is 0 here; the three devices to delete come from the id list in the
        // parameter.
        page.SetExeParam(0, param);
        shot(&page, "delete_page");
    }
    {
        DeviceChangeDlg page;
        page.resize(1300, 760);
        page.SetExeParam(1, _tagFunc_Page_Jump_Param());
        shot(&page, "device_page");
        // The same page is pointed at another device without being rebuilt, so this picture also
        // shows that it can switch from device 1 to device 3.
        page.SetExeParam(3, _tagFunc_Page_Jump_Param());
        shot(&page, "device_page_auto_report");
    }
    {
        AddAreaDlg add;
        DeviceModifyAreaNameDlg rename;
        DeviceAreaDeleteDlg remove;
        const std::pair<DeviceFieldPage*, const char*> pages[] = {
            {&add, "area_add"}, {&rename, "area_rename"}, {&remove, "area_delete"}};
        for (const auto& p : pages) {
            p.first->resize(1100, 380);
            // Adding starts from Lobby (100), which already has a child area; renaming and
            // deleting work on Warehouse (102), which holds cameras 1004 and 2001.
            p.first->SetExeParam(p.first == &add ? 100 : 102, _tagFunc_Page_Jump_Param());
            shot(p.first, p.second);
        }
    }
    {
        DeviceMonitorSpotDeleteDlg remove;
        DeviceMonitorSpotChangeAreaDlg move;
        const std::pair<DeviceFieldPage*, const char*> pages[] = {{&remove, "camera_remove"}, {&move, "camera_move"}};
        for (const auto& p : pages) {
            p.first->resize(1100, 380);
            p.first->SetExeParam(1001, _tagFunc_Page_Jump_Param());
            shot(p.first, p.second);
        }
        DeviceMonitorSpotAddDlg cameras;
        cameras.resize(1100, 700);
        // Opens on Lobby, which already holds 1001 and 1002, so the page has both placed cameras
        // and others to offer.
        cameras.SetExeParam(100, _tagFunc_Page_Jump_Param());
        shot(&cameras, "camera_add_remove");
    }
    {
        AreaBodyDlg page;
        page.resize(1500, 900);
        // The order matters: set the camera, run the event loop once, then show. A show before
        // that pass would find no tree items to select from.
        page.SetExeParam(1001, _tagFunc_Page_Jump_Param());
        // The tree builds its items in the first pass of the event loop; the show selects the camera.
        QCoreApplication::processEvents();
        page.show();
        shots::Settle(&page);
        written << shots::SaveWindow(&page, out, "device_area_page_" + suffix);
        page.hide();
        MonitorSpotFuncItemWnd pane;
        pane.resize(900, 700);
        // The pane takes its camera through setNodeID, not through a jump parameter like the pages
        // above.
        pane.setNodeID(1001);
        shot(&pane, "camera_pane");
    }
    return written;
}

} // namespace

const char kUsage[] = "device_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    SCHE_Initial();
    FillNodes();
    // Has to come before GrantConfigurer, which sends the account and its rights to this store.
    OSPRY_Initial(0x1201);
    GrantConfigurer();
    // English first: the add page's type list keeps the texts of the first language it showed.
    const QStringList written = shots::InBothLanguages(
        KORVEL_LANGUAGE_FOLDER, [&](const QString& suffix) { return Shoot(out, suffix); }, 0x409);
    LANGUAGE_SRC_Quit();
    // Drops the fixture user as the current login before the store that holds the account is
    // closed; the stores then end in reverse order of their start.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    OSPRY_Quit();
    TANDREL_Quit();
    SCHE_Quit();
    return shots::CheckWritten("device_screenshots", written, out);
}
