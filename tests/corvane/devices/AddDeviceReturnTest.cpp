// The add page's way out and back: the LAN-search pick, and the new-area link through the real
// registry to the add-area page and back after a save or a Cancel (the move page's link too).
#include <gtest/gtest.h>

#include "ModalSteps.h"
#include "PageFixture.h"
#include "SearchBackendFake.h"
#include "corvane/devices/AddDeviceDlg.h"
#include "corvane/devices/AreaPages.h"
#include "corvane/devices/MonitorSpotPages.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/config/AppBasicConfig.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QStandardItem>

#include <memory>

namespace {

// A registry entry that shows and hides a real page.
class PageCmd : public CExeShortcutCmdObject
{
public:
    explicit PageCmd(CFuncPageViewLayerWidget* page) : m_page(page) {}
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override
    {
        return m_page->SetExeParam(target, param);
    }
    // QWidget::show returns nothing, so the comma operator runs it first and then yields true. The
    // entry therefore reports success however the page reacts, and Hide works the same way.
    bool Show() override { return m_page->show(), true; }
    bool Hide() override { return m_page->hide(), true; }

private:
    // Not owned: the fixture's unique_ptr holds the page. TearDown frees the pages while the
    // commands still exist in cmds, which is fine only because the entries are unregistered first
    // and PageCmd's destructor doesn't touch the pointer.
    CFuncPageViewLayerWidget* m_page;
};

const unsigned int kGroup = 7;

// Walks the area iterator and returns the ID of the first node whose name matches byte for byte,
// so "garage" would not find "Garage". A result of 0 means that no area has the name, which is why
// callers compare against 0.
unsigned int AreaNamed(const char* name)
{
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        // Zeroed on each pass, so nothing of the previous node's name can be left in the
        // comparison.
        char buffer[64] = {};
        node->GetNodeName(buffer, sizeof buffer);
        if (std::strcmp(buffer, name) == 0)
            return node->GetNodeID();
    }
    return 0;
}

// Puts three real pages into the registry under their command IDs, so that a link clicked on one
// page can open another without the test passing any pointer between them. The tests then judge
// the jump by which page is visible.
class AddDeviceReturn : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        lobby = CreateArea("Lobby");
        // A fatal failure here skips the test body but not TearDown. TearDown copes with a
        // half-built fixture: the list of registered IDs may be empty, and resetting a null
        // unique_ptr does nothing.
        ASSERT_NE(lobby, 0u);
        // The registry opens even a page of mask 0 only for a known account: the super user's.
        CUserIterator users;
        CUserNode* super = users.GetNext();
        ASSERT_NE(super, nullptr);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(super->GetID());
        addPage.reset(new AddDeviceDlg);
        areaPage.reset(new AddAreaDlg);
        movePage.reset(new DeviceMonitorSpotChangeAreaDlg);
        Register(0x102021, "CMDID_CREATE_DEVICE", addPage.get());
        Register(0x102039, "CMDID_CREATE_AREA", areaPage.get());
        Register(0x102056, "CMDID_MONITOR_SPOT_CHANGE_AREA", movePage.get());
        // The three pages have different classes, and a braced list in a range-for needs one
        // element type, hence the casts to QWidget.
        for (QWidget* page : {static_cast<QWidget*>(addPage.get()), static_cast<QWidget*>(areaPage.get()),
                              static_cast<QWidget*>(movePage.get())})
            page->resize(1100, 700);
    }
    void TearDown() override
    {
        // The entries go before the pages do, because each registered command holds a raw pointer
        // to its page. The command handed back in cmd is ignored, as cmds still owns it.
        for (unsigned int id : registered) {
            CExeShortcutCmdObject* cmd = nullptr;
            CFunPageShortcutManager::Instance()->UnRegisterShortcut(id, kGroup, cmd);
        }
        movePage.reset();
        areaPage.reset();
        addPage.reset();
        PageTest::TearDown();
    }
    void Register(unsigned int id, const char* cmdID, CFuncPageViewLayerWidget* page)
    {
        // The registry is given the raw pointer. Growing the vector moves the unique_ptrs but not
        // the commands they own, so pointers registered earlier stay valid.
        cmds.emplace_back(new PageCmd(page));
        ASSERT_TRUE(CFunPageShortcutManager::Instance()->RegisterShortcut(id, cmdID, cmdID, cmds.back().get(), 0, kGroup));
        // Reached only when the registration succeeded, since a failed ASSERT_TRUE returns from
        // this helper. TearDown thus unregisters just the IDs that really went in.
        registered.push_back(id);
    }
    void Open(unsigned int id, unsigned int target)
    {
        CFunPageShortcutManager::Instance()->ExecuteShortcut(id, target, _tagFunc_Page_Jump_Param());
    }
    void Type()
    {
        // Looked up by its data value, so the order of the list doesn't matter. If the type were
        // not offered, findData would give -1, nothing would be current, and ExpectTyped would
        // fail on the type.
        addPage->typeBox()->setCurrentIndex(addPage->typeBox()->findData(0x105));
        addPage->nameEdit()->setText("Gate");
        addPage->ipEdit()->setText("127.10.2.3");
        addPage->portEdit()->setText("8000");
        addPage->userEdit()->setText("operator");
        addPage->passwordEdit()->setText("pw");
    }
    void ExpectTyped()
    {
        EXPECT_EQ(addPage->typeBox()->currentData().toUInt(), 0x105u);
        EXPECT_EQ(addPage->nameEdit()->text(), "Gate");
        EXPECT_EQ(addPage->ipEdit()->text(), "127.10.2.3");
        EXPECT_EQ(addPage->portEdit()->text(), "8000");
        EXPECT_EQ(addPage->userEdit()->text(), "operator");
        EXPECT_EQ(addPage->passwordEdit()->text(), "pw");
    }
    unsigned int ChosenArea()
    {
        // The area's ID is kept in the item under Qt::UserRole + 1. With no current item the
        // result is 0, the same value that AreaNamed uses for no area.
        QStandardItem* item = addPage->areaBox()->currentItem();
        return item ? item->data(Qt::UserRole + 1).toUInt() : 0;
    }

    std::unique_ptr<AddDeviceDlg> addPage;
    std::unique_ptr<AddAreaDlg> areaPage;
    std::unique_ptr<DeviceMonitorSpotChangeAreaDlg> movePage;
    std::vector<std::unique_ptr<PageCmd>> cmds;
    std::vector<unsigned int> registered;
    unsigned int lobby = 0;
};

TEST_F(AddDeviceReturn, ANewAreaIsSelectedAndTheTypedFieldsStay)
{
    Open(0x102021, 0);
    ASSERT_TRUE(addPage->isVisible());
    Type();
    addPage->newAreaLink()->click();
    ASSERT_TRUE(areaPage->isVisible());
    EXPECT_FALSE(addPage->isVisible());
    areaPage->nameEdit()->setText("Garage");
    areaPage->slot_Enter();
    // The save finishes some time after slot_Enter, so the return to the add page has to be waited
    // for. After the Cancel further down the add page is checked at once, because nothing is saved
    // there.
    ASSERT_TRUE(WaitUntil([&] { return addPage->isVisible(); }));
    EXPECT_FALSE(areaPage->isVisible());
    const unsigned int garage = AreaNamed("Garage");
    ASSERT_NE(garage, 0u);
    ExpectTyped();
    EXPECT_EQ(ChosenArea(), garage);

    // Cancelled: the fields stay, and so does the chosen areaPage->
    addPage->newAreaLink()->click();
    ASSERT_TRUE(areaPage->isVisible());
    areaPage->slot_Cancel();
    ASSERT_TRUE(addPage->isVisible());
    ExpectTyped();
    EXPECT_EQ(ChosenArea(), garage);

    // A fresh opening starts over.
    addPage->hide();
    Open(0x102021, 0);
    EXPECT_EQ(addPage->nameEdit()->text(), "IDCS_NEW_ADD_DEVICE1");
    EXPECT_TRUE(addPage->passwordEdit()->text().isEmpty());
}

TEST_F(AddDeviceReturn, TheMovePageKeepsTheAreasItReadWhenOpened)
{
    unsigned int device = 0;
    ASSERT_TRUE(Save([&](CConfigPack& pack) {
        device = CARROW_CreateDev(pack, 0, 0x102, "Front", "127.0.10.2", 6036, "admin", "x", 2, 1, 0, 0, 2, nullptr, 0, 0);
    }));
    // The pack created a device, but the move page works on a single camera, so the device's first
    // channel is taken as the target.
    CDevCHIterator channels(device);
    CLocalNode* channel = channels.GetNext();
    ASSERT_NE(channel, nullptr);
    const unsigned int camera = channel->GetNodeID();
    Open(0x102056, camera);
    ASSERT_TRUE(movePage->isVisible());
    // Lobby is the one area at this point, so it makes the single row. The count has to be the
    // same after Garage is saved, although the node tree then holds both.
    EXPECT_EQ(movePage->areaBox()->model()->rowCount(), 1);
    movePage->addAreaLink()->click();
    ASSERT_TRUE(areaPage->isVisible());
    areaPage->nameEdit()->setText("Garage");
    areaPage->slot_Enter();
    ASSERT_TRUE(WaitUntil([&] { return movePage->isVisible(); }));
    EXPECT_NE(AreaNamed("Garage"), 0u);
    EXPECT_EQ(movePage->areaBox()->model()->rowCount(), 1);
    // The new area is not picked on the operator's behalf either: coming back leaves the move page
    // without a chosen area.
    EXPECT_EQ(movePage->areaBox()->currentItem(), nullptr);
}

TEST_F(AddDeviceReturn, TheLanSearchPickFillsTypeAddressAndPortOnly)
{
    SearchBackendFake fake;
    Open(0x102021, 0);
    Type();
    const struct {
        const char* name;
        unsigned int type;
        const char* ip;
        unsigned int port;
        bool domain;
    } cases[] = {
        // The dialog lists only the types that the page offers.
        {"a recorder", 0x102, "192.0.2.9", 6036, false},
        {"a camera", 0x103, "192.0.2.10", 80, false},
        {"into the domain field", 0x106, "192.0.2.12", 7000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addPage->domainBox()->setChecked(c.domain);
        _DEVICE_ONLIVE_INFO_ record;
        record.ip = c.ip;
        record.mac = "00:11:22:33:44:55";
        record.nodeType = c.type;
        record.port = c.port;
        // The steps must be in place before the click, because they act on the dialog while the
        // click is still being handled. The record goes straight into the dialog's slot with the
        // dialog's own generation value, then the first row is picked and confirmed.
        ModalSteps steps({ModalSteps::On<DeviceSearchOnLiveDlg>([&](DeviceSearchOnLiveDlg* dlg) {
            dlg->slot_recvOnlineDeviceInfo(record, 1, dlg->generation());
            dlg->resultList()->setCurrentItem(dlg->resultList()->topLevelItem(0));
            dlg->okButton()->click();
        })});
        addPage->searchButton()->click();
        EXPECT_TRUE(steps.done());
        EXPECT_EQ(addPage->typeBox()->currentData().toUInt(), c.type);
        EXPECT_EQ(c.domain ? addPage->domainEdit()->text() : addPage->ipEdit()->text(), c.ip);
        EXPECT_EQ(addPage->portEdit()->text(), QString::number(c.port));
        // What the unauthenticated answer does not carry stays as typed.
        EXPECT_EQ(addPage->nameEdit()->text(), "Gate");
        EXPECT_EQ(addPage->userEdit()->text(), "operator");
        EXPECT_EQ(addPage->passwordEdit()->text(), "pw");
    }
    // Closed without a pick: nothing changes.
    addPage->domainBox()->setChecked(false);
    ModalSteps quit({ModalSteps::On<DeviceSearchOnLiveDlg>([](DeviceSearchOnLiveDlg* dlg) { dlg->reject(); })});
    addPage->searchButton()->click();
    EXPECT_TRUE(quit.done());
    EXPECT_EQ(addPage->ipEdit()->text(), "192.0.2.10");
    EXPECT_EQ(addPage->typeBox()->currentData().toUInt(), 0x106u);
}

} // namespace
