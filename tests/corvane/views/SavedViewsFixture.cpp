/*
 * Sets up views, page factories and the configuration manager for the saved-view tests, and works
 * modal dialogs while the code under test waits in them. Packs handed to the recorder item are
 * split into plain block lists, which takePacks() gives out once and expectSaved() compares with a
 * save. ModalDriver polls from a timer and applies its next step when a different modal window
 * becomes active. SetUp() has to run before recorder is used, because TestItems fills that
 * pointer.
 */
#include "SavedViewsFixture.h"

#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/views/ModifyNameDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "platform/carrow/Carrow.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>

// Copies the readable blocks of a pack, so the recording outlives it. Blocks that cannot be viewed
// are left out, and a pack with none still adds an empty list and counts as a write.
void PackRecorder::UpdateData(const CConfigPack& pack)
{
    CConfigPack::BlockInfoList blocks;
    pack.GetConfigDataList(blocks);
    std::vector<RecordedBlock> out;
    for (const CConfigPack::_data_block_info& block : blocks) {
        ConfigItemUtil::BlockView view;
        if (!ConfigItemUtil::ViewBlock(block, view))
            continue;
        RecordedBlock r;
        r.itemID = static_cast<unsigned int>(view.head->itemID);
        r.count = view.count;
        r.op = view.op;
        r.recordSize = view.recordSize;
        r.dataLength = view.head->dataLength;
        r.destination = view.head->destination;
        r.bytes.assign(view.records, static_cast<size_t>(view.head->dataLength));
        out.push_back(r);
    }
    packs.push_back(out);
}

ModalDriver::ModalDriver(std::vector<Step> steps)
    : m_steps(std::move(steps))
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { tick(); });
    m_timer.start();
}

void ModalDriver::tick()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A window that stays active over several ticks is handled once, and windows that come after
    // the last step are left alone.
    if (!modal || modal == m_last.data() || m_next >= m_steps.size())
        return;
    // The window and the step index are both moved on before the step runs: a step may open
    // another modal window, whose event loop lets this method run again.
    m_last = modal;
    if (auto* box = qobject_cast<Zanth_MessageBox*>(modal))
        texts.push_back(box->textLabel()->text());
    m_steps[m_next++](modal);
}

ModalDriver::Step clickBox(int button)
{
    return [button](QWidget* w) {
        auto* box = qobject_cast<Zanth_MessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    };
}

ModalDriver::Step closeWindow()
{
    return [](QWidget* w) { w->close(); };
}

ModalDriver::Step enterName(const QString& name)
{
    return [name](QWidget* w) {
        auto* dlg = qobject_cast<ModifyNameDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->nameEdit()->setText(name);
        dlg->okButton()->click();
    };
}

ModalDriver::Step cancelName()
{
    return [](QWidget* w) {
        auto* dlg = qobject_cast<ModifyNameDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->cancelButton()->click();
    };
}

namespace {
class TestItems : public CCfgItem_AbstractFactoryBase
{
public:
    explicit TestItems(PackRecorder*& recorder) : m_recorder(recorder) {}
    bool CreateCfgItems(CfgItemMap& items) override
    {
        items[258] = new CCfgItem_TabPage;
        // The item map owns the recorder and DestroyCfgItems deletes it; the fixture only borrows
        // the pointer.
        m_recorder = new PackRecorder;
        items[999] = m_recorder;
        return true;
    }
    void DestroyCfgItems(CfgItemMap& items) override
    {
        for (auto& entry : items)
            delete entry.second;
        items.clear();
    }

private:
    PackRecorder*& m_recorder;
};
} // namespace

void SavedViewsFixture::SetUp()
{
    RegistryFixture::SetUp();
    // The folders are set before the manager starts, so that the paths it works with already point
    // into the test's own folder.
    CConfigPaths::SetProgramFolder(folder.path());
    CARROW_SetExePath(folder.path().toUtf8().constData());
    itemFactory.reset(new TestItems(recorder));
    CLocalConfigManager::Instance()->Initial(itemFactory.get());
    factories[1] = &liveFactory;
    factories[4] = &alarmFactory;
    factories[5] = &logFactory;
    vm()->InitialViewFrame(&main, &factories, &tabBar);
}

void SavedViewsFixture::TearDown()
{
    RegistryFixture::TearDown();
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    // Objects given to deleteLater() wait for an event loop, so their deletion is forced here
    // instead of running into a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CConfigPaths::SetProgramFolder(QString());
}

void SavedViewsFixture::liveView(unsigned int viewID, int mode, const QString& name)
{
    ASSERT_TRUE(vm()->CreateView(viewID, 1, name.isEmpty() ? QString::number(viewID) : name, 1));
    vm()->SwitchViewMode(viewID, mode);
    if (mode == 3)
        vm()->SetItemPosition(viewID, QPoint(40, 30), QSize(1100, 800));
    vm()->ShowView(viewID);
}

std::vector<std::vector<RecordedBlock>> SavedViewsFixture::takePacks()
{
    std::vector<std::vector<RecordedBlock>> out;
    out.swap(recorder->packs);
    return out;
}

// The view record and empty page record of a save, byte for byte.
void expectSaved(const std::vector<RecordedBlock>& pack, unsigned int viewID, const char* name, int displayState)
{
    ASSERT_EQ(pack.size(), 2u);
    const RecordedBlock& v = pack[0];
    EXPECT_EQ(uint64_t(v.itemID), 0x20008u);
    EXPECT_EQ(v.op, 2u);
    EXPECT_EQ(v.count, 1u);
    EXPECT_EQ(uint64_t(v.recordSize), 100u);
    EXPECT_EQ(uint64_t(v.dataLength), 100u);
    EXPECT_EQ(uint64_t(v.destination), 0u);
    _tagView_Item_Info expected;
    // memcmp covers padding and the tail of the name as well, so the whole record has to start
    // from zero.
    std::memset(&expected, 0, sizeof expected);
    expected.viewID = viewID;
    expected.pageType = 1;
    std::strcpy(expected.name, name);
    expected.displayState = displayState;
    expected.viewMode = 2;
    ASSERT_EQ(v.bytes.size(), 100u);
    EXPECT_EQ(std::memcmp(v.bytes.data(), &expected, 100), 0);
    const RecordedBlock& p = pack[1];
    EXPECT_EQ(uint64_t(p.itemID), 0x20009u);
    EXPECT_EQ(p.op, 4u);
    EXPECT_EQ(p.count, 1u);
    EXPECT_EQ(uint64_t(p.recordSize), 1560u);
    EXPECT_EQ(uint64_t(p.dataLength), 1560u);
    EXPECT_EQ(uint64_t(p.destination), 0u);
    // The page record is zero apart from the view ID at offset 0 and the value 4 at offset 20.
    std::string page(1560, '\0');
    std::memcpy(&page[0], &viewID, 4);
    const uint32_t four = 4;
    std::memcpy(&page[20], &four, 4);
    EXPECT_EQ(p.bytes, page);
}

