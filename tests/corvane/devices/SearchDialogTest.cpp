// The LAN search dialog fed through its slot and its callback, on a fake search library.
#include <gtest/gtest.h>

#include "SearchBackendFake.h"
#include "corvane/devices/DeviceSearchOnLiveDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <cstring>

namespace {

_DEVICE_ONLIVE_INFO_ Rec(const char* ip, const char* mac, unsigned int nodeType = 0x102, unsigned int port = 6036)
{
    _DEVICE_ONLIVE_INFO_ r;
    r.ip = ip;
    r.mac = mac;
    r.netMask = "255.255.255.0";
    r.softVersion = "3.2.1";
    r.nodeType = nodeType;
    r.port = port;
    return r;
}

// "ip port mac" of every row, top to bottom.
std::vector<std::string> Rows(const DeviceSearchOnLiveDlg& dlg)
{
    std::vector<std::string> rows;
    QTreeWidget* list = dlg.resultList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back(QString("%1 %2 %3").arg(item->text(0), item->text(1), item->text(2)).toStdString());
    }
    return rows;
}

class SearchDialog : public ::testing::Test
{
protected:
    void Send(DeviceSearchOnLiveDlg& dlg, const _DEVICE_ONLIVE_INFO_& r, int event)
    {
        dlg.slot_recvOnlineDeviceInfo(r, event, dlg.generation());
    }
    SearchBackendFake fake;
};

TEST_F(SearchDialog, ReportSequencesGiveTheirRows)
{
    struct Report
    {
        _DEVICE_ONLIVE_INFO_ record;
        int event;
    };
    const struct
    {
        const char* name;
        std::vector<Report> reports;
        std::vector<std::string> rows;
    } cases[] = {
        {"found rows sorted by address as text",
         {{Rec("10.0.0.9", "00:00:00:00:00:09"), 1}, {Rec("10.0.0.10", "00:00:00:00:00:10"), 1},
          {Rec("10.0.0.2", "00:00:00:00:00:02", 0x103, 80), 1}},
         {"10.0.0.10 6036 00:00:00:00:00:10", "10.0.0.2 80 00:00:00:00:00:02", "10.0.0.9 6036 00:00:00:00:00:09"}},
        {"lost removes the row of that MAC",
         {{Rec("10.0.0.1", "aa"), 1}, {Rec("10.0.0.2", "bb"), 1}, {Rec("10.0.0.99", "aa"), 2}},
         {"10.0.0.2 6036 bb"}},
        {"changed rewrites the row in place until the next sort",
         {{Rec("10.0.0.1", "aa"), 1}, {Rec("10.0.0.2", "bb"), 1}, {Rec("10.0.0.9", "aa", 0x102, 9000), 3}},
         {"10.0.0.9 9000 aa", "10.0.0.2 6036 bb"}},
        {"the next found sorts the changed row",
         {{Rec("10.0.0.1", "aa"), 1}, {Rec("10.0.0.2", "bb"), 1}, {Rec("10.0.0.9", "aa"), 3}, {Rec("10.0.0.3", "cc"), 1}},
         {"10.0.0.2 6036 bb", "10.0.0.3 6036 cc", "10.0.0.9 6036 aa"}},
        {"lost or changed of an unlisted MAC does nothing",
         {{Rec("10.0.0.1", "aa"), 1}, {Rec("10.0.0.5", "zz"), 2}, {Rec("10.0.0.6", "zz"), 3}, {Rec("10.0.0.7", "aa"), 7}},
         {"10.0.0.1 6036 aa"}},
        {"MACs compare exactly", {{Rec("10.0.0.1", "aa"), 1}, {Rec("10.0.0.1", "AA"), 2}}, {"10.0.0.1 6036 aa"}},
        {"the mobile recorder and unknown types are never listed",
         {{Rec("10.0.0.1", "aa", 0x104), 1}, {Rec("10.0.0.2", "bb", 0x107), 1}, {Rec("10.0.0.3", "cc", 0), 1}},
         {}},
        {"the other makers' recorders are listed",
         {{Rec("10.0.0.5", "ee", 0x105), 1}, {Rec("10.0.0.6", "ff", 0x106), 1}},
         {"10.0.0.5 6036 ee", "10.0.0.6 6036 ff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSearchOnLiveDlg dlg(nullptr);
        for (const Report& r : c.reports)
            Send(dlg, r.record, r.event);
        EXPECT_EQ(Rows(dlg), c.rows);
    }
}

TEST_F(SearchDialog, BuildsItsWidgetsAndRunsTheSearchWhileOpen)
{
    {
        DeviceSearchOnLiveDlg dlg(nullptr);
        EXPECT_EQ(DeviceSearchOnLiveDlg::m_pInstance, &dlg);
        EXPECT_EQ(SearchBackendFake::Calls(), (std::vector<std::string>{"initial", "start"}));
        EXPECT_EQ(dlg.size(), QSize(700, 390));
        EXPECT_EQ(dlg.titleLabel()->text(), "IDCS_SEARCH_ONLINE_DEVICE");
        QTreeWidget* list = dlg.resultList();
        ASSERT_EQ(list->columnCount(), 3);
        EXPECT_EQ(list->headerItem()->text(0), "IDCS_DEVC_IP_ADDRESS");
        EXPECT_EQ(list->headerItem()->text(1), "IDCS_PORT_NUM");
        EXPECT_EQ(list->headerItem()->text(2), "IDCS_MAC_ADDRESS");
        EXPECT_EQ(list->columnWidth(0), 150);
        EXPECT_EQ(list->columnWidth(1), 80);
        EXPECT_EQ(list->columnWidth(2), 150);
        EXPECT_EQ(dlg.refreshButton()->text(), "IDCS_REFRESH");
        EXPECT_EQ(dlg.okButton()->text(), "IDCS_OK");
        EXPECT_TRUE(dlg.okButton()->isDefault());
        EXPECT_EQ(dlg.quitButton()->text(), "IDCS_QUIT");
        EXPECT_FALSE(dlg.showAddedBox()->isChecked());
        for (BEXLineEdit* e : dlg.detailEdits())
            EXPECT_FALSE(e->isEnabled());
        SearchBackendFake::ClearCalls();
    }
    // The search stops while the dialog is still the instance; then the library is closed.
    EXPECT_EQ(SearchBackendFake::Calls(), (std::vector<std::string>{"stop", "quit"}));
    EXPECT_EQ(DeviceSearchOnLiveDlg::m_pInstance, nullptr);
}

TEST_F(SearchDialog, CallbackReachesTheDialogQueuedAndNothingAfterClose)
{
    PINGWEN_SEARCH_CALLBACK callback = nullptr;
    {
        DeviceSearchOnLiveDlg dlg(nullptr);
        callback = SearchBackendFake::Callback();
        ASSERT_NE(callback, nullptr);
        callback("00:1a:2b:3c:4d:5e", "192.0.2.7", "255.255.255.0", "192.0.2.1", "0.0.0.0", "0.0.0.0", 0x103, 80,
                 "3.2.1.beta5", 1, "eth0");
        EXPECT_TRUE(Rows(dlg).empty());  // queued to the GUI thread
        QApplication::processEvents();
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"192.0.2.7 80 00:1a:2b:3c:4d:5e"}));
        // A report queued when the dialog closes is freed with its event.
        callback("00:1a:2b:3c:4d:5f", "192.0.2.8", "255.255.255.0", "", "", "", 0x102, 1, "1.0.0", 1, "eth0");
    }
    QApplication::processEvents();
    callback("00:1a:2b:3c:4d:60", "192.0.2.9", "255.255.255.0", "", "", "", 0x102, 1, "1.0.0", 1, "eth0");
    QApplication::processEvents();
}

TEST_F(SearchDialog, RefreshDropsReportsOfTheStoppedSearch)
{
    DeviceSearchOnLiveDlg dlg(nullptr);
    PINGWEN_SEARCH_CALLBACK callback = SearchBackendFake::Callback();
    callback("aa", "10.0.0.1", "255.0.0.0", "", "", "", 0x102, 1, "1.0.0", 1, "eth0");
    QApplication::processEvents();
    // Found and lost reports of the old search are still queued when the operator refreshes.
    callback("bb", "10.0.0.2", "255.0.0.0", "", "", "", 0x102, 1, "1.0.0", 1, "eth0");
    callback("aa", "10.0.0.1", "255.0.0.0", "", "", "", 0x102, 1, "1.0.0", 2, "eth0");
    SearchBackendFake::ClearCalls();
    dlg.refreshButton()->click();
    EXPECT_EQ(SearchBackendFake::Calls(), (std::vector<std::string>{"stop", "start"}));
    EXPECT_TRUE(Rows(dlg).empty());
    callback = SearchBackendFake::Callback();
    callback("aa", "10.0.0.1", "255.0.0.0", "", "", "", 0x102, 1, "1.0.0", 1, "eth0");
    QApplication::processEvents();
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"10.0.0.1 1 aa"}));
}

TEST_F(SearchDialog, DevicesOfTheSystemShowOnlyWithTheBoxTicked)
{
    TANDREL_Initial(0x1201);
    CONFIGPACK_STRUCT::_ncfg_device_info device;
    std::memset(&device, 0, sizeof(device));
    device.nodeID = 7;
    device.nodeType = 0x102;
    std::strcpy(device.name, "Gate");
    std::strcpy(device.address, "192.0.2.50");
    device.port = 6036;
    CConfigPack pack;
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_device_info>{device}, 513,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    TANDREL_UpdateNodeInfo(&pack);

    EXPECT_TRUE(DeviceSearchOnLiveDlg::ExistedDevice("192.0.2.50", 6036));
    EXPECT_FALSE(DeviceSearchOnLiveDlg::ExistedDevice("192.0.2.50", 6037));
    EXPECT_FALSE(DeviceSearchOnLiveDlg::ExistedDevice("192.0.2.5", 6036));
    {
        DeviceSearchOnLiveDlg dlg(nullptr);
        Send(dlg, Rec("192.0.2.50", "aa"), 1);
        Send(dlg, Rec("192.0.2.50", "bb", 0x102, 6037), 1);
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"192.0.2.50 6037 bb"}));
        const unsigned int before = dlg.generation();
        SearchBackendFake::ClearCalls();
        dlg.showAddedBox()->setChecked(true);
        EXPECT_EQ(SearchBackendFake::Calls(), (std::vector<std::string>{"stop", "start"}));
        EXPECT_NE(dlg.generation(), before);
        EXPECT_TRUE(Rows(dlg).empty());
        Send(dlg, Rec("192.0.2.50", "aa"), 1);
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"192.0.2.50 6036 aa"}));
    }
    TANDREL_Quit();
}

TEST_F(SearchDialog, AddressHeaderSortsDescendingThenAscending)
{
    DeviceSearchOnLiveDlg dlg(nullptr);
    Send(dlg, Rec("10.0.0.1", "aa"), 1);
    Send(dlg, Rec("10.0.0.3", "cc"), 1);
    Send(dlg, Rec("10.0.0.2", "bb"), 1);
    const std::vector<std::string> ascending = {"10.0.0.1 6036 aa", "10.0.0.2 6036 bb", "10.0.0.3 6036 cc"};
    const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(Rows(dlg), ascending);
    QHeaderView* header = dlg.resultList()->header();
    emit header->sectionClicked(1);
    emit header->sectionClicked(2);
    EXPECT_EQ(Rows(dlg), ascending);
    emit header->sectionClicked(0);
    EXPECT_EQ(Rows(dlg), descending);
    // A new device follows the order of the last click.
    Send(dlg, Rec("10.0.0.0", "00"), 1);
    EXPECT_EQ(Rows(dlg).back(), "10.0.0.0 6036 00");
    emit header->sectionClicked(0);
    EXPECT_EQ(Rows(dlg).front(), "10.0.0.0 6036 00");
}

TEST_F(SearchDialog, CurrentRowFillsTheDetails)
{
    DeviceSearchOnLiveDlg dlg(nullptr);
    const struct { unsigned int nodeType; const char* text; } types[] = {
        {0x102, "IDCS_BEX_DVR"}, {0x103, "IDCS_BEX_IPC"}, {0x105, "IDCS_OTHER_DEVICE_TYPE"},
        {0x106, "IDCS_OTHER_DEVICE_TYPE2"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.text);
        dlg.resultList()->clear();
        _DEVICE_ONLIVE_INFO_ r = Rec("192.0.2.7", "00:1a:2b:3c:4d:5e", t.nodeType, 37777);
        r.softVersion = "3.2.1.beta5";
        r.netMask = "255.255.0.0";
        Send(dlg, r, 1);
        dlg.resultList()->setCurrentItem(dlg.resultList()->topLevelItem(0));
        std::vector<std::string> shown;
        for (BEXLineEdit* e : dlg.detailEdits())
            shown.push_back(e->text().toStdString());
        EXPECT_EQ(shown, (std::vector<std::string>{t.text, "00:1a:2b:3c:4d:5e", "3.2.1.beta5", "192.0.2.7",
                                                   "255.255.0.0", "37777"}));
    }
    dlg.resultList()->setCurrentItem(nullptr);
    for (BEXLineEdit* e : dlg.detailEdits())
        EXPECT_TRUE(e->text().isEmpty());
}

TEST_F(SearchDialog, DetailsFollowAChangeOfTheCurrentRowAndClearWhenItIsLost)
{
    DeviceSearchOnLiveDlg dlg(nullptr);
    Send(dlg, Rec("192.0.2.7", "aa"), 1);
    dlg.resultList()->setCurrentItem(dlg.resultList()->topLevelItem(0));
    Send(dlg, Rec("192.0.2.8", "aa"), 3);
    EXPECT_EQ(dlg.detailEdits()[3]->text(), "192.0.2.8");
    Send(dlg, Rec("192.0.2.8", "aa"), 2);
    EXPECT_TRUE(dlg.detailEdits()[3]->text().isEmpty());
}

TEST_F(SearchDialog, ChoosingAcceptsWithTheRowsRecord)
{
    const struct { const char* name; bool doubleClick; } ways[] = {{"OK", false}, {"double click", true}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        DeviceSearchOnLiveDlg dlg(nullptr);
        Send(dlg, Rec("192.0.2.7", "aa", 0x103, 80), 1);
        Send(dlg, Rec("192.0.2.9", "bb", 0x102, 6036), 1);
        QTreeWidgetItem* second = dlg.resultList()->topLevelItem(1);
        if (w.doubleClick) {
            emit dlg.resultList()->itemDoubleClicked(second, 2);
        } else {
            dlg.resultList()->setCurrentItem(second);
            dlg.okButton()->click();
        }
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        _DEVICE_ONLIVE_INFO_ out;
        EXPECT_TRUE(dlg.GetCurDevInfo(out));
        EXPECT_EQ(out.ip, "192.0.2.9");
        EXPECT_EQ(out.mac, "bb");
        EXPECT_EQ(out.port, 6036u);
        EXPECT_EQ(out.nodeType, 0x102u);
        EXPECT_EQ(out.softVersion, "3.2.1");
        EXPECT_EQ(out.netMask, "255.255.255.0");
    }
}

TEST_F(SearchDialog, OKWithoutARowWarnsAndStaysOpenAndQuitRejects)
{
    DeviceSearchOnLiveDlg dlg(nullptr);
    dlg.show();
    {
        BoxCloser closer;
        dlg.okButton()->click();
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], "IDCS_ADD_DEVICE_BROADCAST_ILLUSTRATE");
    }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.quitButton()->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace
