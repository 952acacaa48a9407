/*
 * Builds a complete live view around a temporary program folder for each test, and takes it down
 * again. SetUp loads the configuration, adds one device with its channels, stream names and
 * rights, prepares the stream and player singletons, and then creates the window and the
 * controller on top of them. The singletons outlive a test, so TearDown stops and releases them in
 * an order that lets no late report reach something already gone. The helpers feed configuration
 * packs to the libraries, and the readers at the end turn recorded events and cell states into
 * plain lists for comparison.
 */
#include "tests/corvane/live/LiveViewFixture.h"

#include <QFile>

#include <cstring>
#include <sstream>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "platform/ospry/Ospry.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/config/ConfigFixture.h"

namespace live_view_test {

namespace {

// Nodes 3 and 5 under "dwell-start" give "dwell-start [3 5]"; an empty list gives "dwell-start
// []".
std::string List(const char* what, const std::list<unsigned int>& nodes)
{
    std::ostringstream s;
    s << what << " [";
    bool first = true;
    for (unsigned n : nodes) {
        s << (first ? "" : " ") << n;
        first = false;
    }
    s << "]";
    return s.str();
}

} // namespace

// The only hook whose flag reaches the log, as in "start 7 1"; the others ignore theirs.
void HookLog::AddLogLiveChannelStart(unsigned int node, signed char ok)
{
    lines.push_back("start " + std::to_string(node) + " " + std::to_string(int(ok)));
}
void HookLog::AddLogLiveChannelClose(unsigned int node, signed char)
{
    lines.push_back("close " + std::to_string(node));
}
// The group hooks are logged as "scheme-" and the channel hooks further down as "dwell-", which is
// what a test has to expect.
void HookLog::AddLogLiveDwellGroupStart(const std::list<unsigned int>& nodes, signed char)
{
    lines.push_back(List("scheme-start", nodes));
}
void HookLog::AddLogLiveDwellGroupClose(const std::list<unsigned int>& nodes, signed char)
{
    lines.push_back(List("scheme-close", nodes));
}
void HookLog::AddLogLiveDwellChannelStart(const std::list<unsigned int>& nodes, signed char)
{
    lines.push_back(List("dwell-start", nodes));
}
void HookLog::AddLogLiveDwellChannelClose(const std::list<unsigned int>& nodes, signed char)
{
    lines.push_back(List("dwell-close", nodes));
}

unsigned short LiveViewTest::DevicePort() { return ClosedPort(); }

void LiveViewTest::SetUp()
{
    QuilletTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // Set before the configuration manager starts, so that the load below already works with the
    // temporary folder.
    CConfigPaths::SetProgramFolder(dir.path());
    CARROW_SetExePath(QFile::encodeName(dir.path()).constData());
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&configFactory), 0);
    CLocalConfigManager::Instance()->LoadConfig();

    AddDevices({{kDev, 0x102, "127.0.0.1", DevicePort(), Channels(), Channels()}});
    std::vector<unsigned> all;
    for (unsigned n = 0; n < Channels(); ++n) {
        SetStreamNames(Ch(n), StreamNames());
        all.push_back(Ch(n));
    }
    GrantLive(all);
    // Must be the user to whom GrantLive has just given the rights.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(kUser);

    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::Instance();
    if (FakeNet())
        streams->SetNetCalls(&fake);
    // Registered before a controller exists, so no event of a test's streams is missed.
    streams->AddObserver(&streamEvents);
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::RecordingSink);
    CPlayerManager::Instance()->Initial(0, &playerFactory);

    top.reset(new QWidget);
    top->resize(800, 600);
    // Owned by top through the Qt parent, so resetting top in TearDown deletes it as well.
    frame = new QWidget(top.get());
    frame->setGeometry(0, 0, 800, 600);
    ui.reset(new CViewUIManagerBase(kView));
    // Initial() is handed only the element, which leads to the frame through ui, so both have to
    // be filled in before that call.
    ui->AddElementToViewWnd(CLivePreviewOPCtrl::ELEMENT_DISPLAY_FRAME, frame);
    element.m_pUIManager = ui.get();
    element.m_viewID = kView;
    ctrl.reset(new CLivePreviewOPCtrl(kView, &hooks));
    ASSERT_TRUE(ctrl->Initial(&element));
    ctrl->AddObserver(&viewEvents);
    top->show();
}

void LiveViewTest::TearDown()
{
    // Null when SetUp stopped at an earlier assertion. The controller goes first because it works
    // on the ui and widgets released after it.
    if (ctrl) {
        ctrl->Quit();
        ctrl.reset();
    }
    ui.reset();
    top.reset();
    // Requests in flight report to the task controller: the library stops before it goes.
    QUILLET_Stop();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    CAppLiveAndTalkbackStreamCtrl::Instance()->DeleteObserver(&streamEvents);
    CAppLiveAndTalkbackStreamCtrl::Release();
    CPlayerManager::Instance()->Quit();
    CPlayerManager::Release();
    CAudioDeviceManager::Release();
    if (CLocalConfigManager::m_instance) {
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
    }
    CConfigPaths::SetProgramFolder(QString());
    OSPRY_Quit();
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    QuilletTest::TearDown();
}

// Writes one item per name, in the given order, and that order matters: the tests address the
// streams by number, with 1 for the first type.
void LiveViewTest::SetStreamNames(unsigned channel, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& r : names)
        text += "<ITEM RES=\"" + r + "\" RATE=\"25\"/>";
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info s;
    std::memset(&s, 0, sizeof s);
    s.nodeID = channel;
    // One byte less than the field, which was zeroed above, so the text stays terminated. Text
    // that is too long is cut without notice.
    std::strncpy(s.streamInfo, text.c_str(), sizeof s.streamInfo - 1);
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, s);
    TANDREL_UpdateNodeInfo(&pack);
}

void LiveViewTest::GrantLive(const std::vector<unsigned>& channels)
{
    std::vector<std::pair<unsigned, unsigned long long>> rights;
    for (unsigned ch : channels)
        rights.push_back({ch, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE});
    Grant(rights);
}

// Starts with OSPRY_Quit and sends the user again together with the rights, so pass the complete
// list and not an addition.
void LiveViewTest::Grant(const std::vector<std::pair<unsigned, unsigned long long>>& nodeRights)
{
    OSPRY_Quit();
    CONFIGPACK_STRUCT::_user_info user{};
    user.userID = kUser;
    user.userLevel = 2;
    user.rightsCtrlEnable = 1;
    std::strncpy(user.name, "operator", sizeof(user.name) - 1);
    std::vector<CONFIGPACK_STRUCT::_node_access_rights> rights;
    for (const auto& r : nodeRights)
        rights.push_back({kUser, r.first, r.second});
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, user);
    // With an empty list the user is still sent, which gives an operator without rights.
    if (!rights.empty())
        AddRecords(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD, rights);
    OSPRY_UpdateNodeInfo(&pack);
}

// Members are node ids linked to the item: channels for a group, ids of other dwell items for a
// scheme. Item and links travel in one pack, with the item first.
void LiveViewTest::AddDwell(unsigned id, int kind, int seconds, const std::vector<unsigned>& members)
{
    CCfgItem_DWellSolution::CItemInfo item;
    item.m_id = id;
    item.m_type = kind;
    item.m_name = QString("item %1").arg(id);
    item.m_dwellTime = seconds;
    CConfigPack pack;
    CDWellPackBuilder::AddItemBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item);
    for (unsigned m : members)
        CDWellPackBuilder::AddLinkBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, id, m);
    CLocalConfigManager::Instance()->Update(&pack);
}

// Nodes of the 0x303 events in the order recorded, sound left out. A channel requested twice
// appears twice.
std::vector<unsigned> LiveViewTest::Requests()
{
    std::vector<unsigned> out;
    for (const StreamEvent& e : streamEvents.Events())
        if (e.code == 0x303 && e.type != VEYRA_DEFINE::OSSIC_STREAM_AUDIO)
            out.push_back(e.node);
    return out;
}

std::vector<unsigned> LiveViewTest::Shown(int count)
{
    std::vector<unsigned> out;
    for (int cell = 0; cell < count; ++cell) {
        auto it = ctrl->Cells().find(cell);
        // A cell that is missing from the map or not open reads 0, even if it still holds a node.
        // With a channel in cell 2 only, Shown(4) gives 0, 0, the channel, 0.
        out.push_back(it != ctrl->Cells().end() && it->second.opened == 1 ? it->second.nodeID : 0);
    }
    return out;
}

} // namespace live_view_test
