/*
 * Tests the node classes mostly by themselves, without a manager: virtual slot order, record
 * copies, reference counts, links between nodes, stream texts and partition groups. A new node
 * starts with one reference owned by its creator, lists that contain it add their own, and the
 * last Release destroys it, so the tests create nodes with new and end with Release. List getters
 * hand out references that the caller must release. The static registry in CDeviceManager tells
 * whether a node still exists.
 */
#include <cstdint>
#include <cstring>

#include "TreeFixture.h"
#include "tools/devsim/DevSimCommands.h"

namespace tandrel_test {
namespace {

// Uses the pointer only as a lookup key and never reads through it, so it may be asked about a
// node that has already been destroyed. The registry is shared, hence the lock around the lookup.
bool IsLive(const CLocalNode* node)
{
    CDeviceManager::m_LocalNodeRecLock.Lock();
    const bool live = CDeviceManager::m_LocalNodeResource.count(node) > 0;
    CDeviceManager::m_LocalNodeRecLock.Unlock();
    return live;
}

// Index of a virtual function in its vtable (Itanium ABI: the member pointer holds 1 + offset).
template <class F>
long Slot(F f)
{
    // Mirrors the two words of a member function pointer. For a virtual function the first word
    // holds 1 plus the byte offset, so with 8-byte pointers 17 gives (17 - 1) / 8 = slot 2.
    struct {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    static_assert(sizeof(raw) == sizeof(f), "Itanium member pointer");
    // Copies the bytes, since a member pointer cannot be cast to an integer.
    std::memcpy(&raw, &f, sizeof(raw));
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

// Callers built against the class reach these functions by slot number. Inserting, removing or
// reordering a virtual function moves the ones after it, so the declaration order is part of the
// binary interface.
TEST(TandrelNodeLayout, VirtualSlotsOfCLocalNodeStandInOrder)
{
    typedef CLocalNode N;
    // Slots 0 and 1 are the two destructor entries.
    const long slots[] = {
        Slot(&N::InsertChannelForStorage), Slot(&N::DeleteChannelForStorage), Slot(&N::GetAllChannelForStorage),
        Slot(&N::InsertStorageForChannel), Slot(&N::DeleteStorageForChannel), Slot(&N::GetAllStorageForChannel),
        Slot(&N::ModifyNode), Slot(&N::SetServerIPPort), Slot(&N::SetNodePassword), Slot(&N::SetNodeName),
        Slot(&N::SetNodeUserName), Slot(&N::CreateSameNode), Slot(&N::SetPartitionGroup),
        Slot(&N::SetRecordSchedule), Slot(&N::DelRecordSchedule), Slot(&N::SetMotionSchedule),
        Slot(&N::DelMotionSchedule), Slot(&N::SetSensorSchedule), Slot(&N::DelSensorSchedule),
        Slot(&N::GetAllChildNode), Slot(&N::GetNodeInfo), Slot(&N::GetNodeInfoLen), Slot(&N::GetConnectIP),
        Slot(&N::GetPort), Slot(&N::GetUserName), Slot(&N::GetNodeName), Slot(&N::GetNodeFullName),
        Slot(&N::GetPassword), Slot(&N::GetAreaParentNodeID), Slot(&N::GetMDUID), Slot(&N::GetChannelNum),
        Slot(&N::GetPartitionGroupID), Slot(&N::GetPartitionGroup), Slot(&N::GetPartitionInfo),
        Slot(&N::GetRecordSchedule), Slot(&N::GetMotionSchedule), Slot(&N::GetSensorSchedule),
        Slot(&N::GetSensorInNum), Slot(&N::GetAlarmOutNum), Slot(&N::GetDefaultPartitionGroupID),
        Slot(&N::GetRecordStream), Slot(&N::SetPartitionState), Slot(&N::GetChStreamCount),
        Slot(&N::GetStreamResolution),
        Slot(static_cast<bool (N::*)(int, char*, unsigned long) const>(&N::GetChStreamInfo)),
        Slot(static_cast<const char* (N::*)() const>(&N::GetChStreamInfo)), Slot(&N::GetDevID),
    };
    // Guards the list itself: 47 entries cover slots 2 to 48.
    ASSERT_EQ(sizeof(slots) / sizeof(slots[0]), 47u);
    for (size_t i = 0; i < 47; ++i)
        EXPECT_EQ(slots[i], static_cast<long>(i + 2)) << "slot " << i + 2;
}

TEST(TandrelNodeLayout, VirtualSlotsOfCUpdateOperatorStandInOrder)
{
    typedef CUpdateOperator U;
    // The casts pick one overload each; the bare name of an overloaded function would be ambiguous
    // here.
    const long slots[] = {
        Slot(static_cast<void (U::*)(const CLocalNode*, CConfigPack&)>(&U::AddItem)),
        Slot(static_cast<void (U::*)(const CEMapNode*, CConfigPack&)>(&U::AddItem)),
        Slot(static_cast<void (U::*)(const CLocalNode*, const CLocalNode*, CConfigPack&)>(&U::ModifyItem)),
        Slot(static_cast<void (U::*)(const CEMapNode*, const CEMapNode*, CConfigPack&)>(&U::ModifyItem)),
        Slot(static_cast<void (U::*)(const CLocalNode*, CConfigPack&)>(&U::DeleteItem)),
        Slot(static_cast<void (U::*)(const CEMapNode*, CConfigPack&)>(&U::DeleteItem)),
        Slot(&U::AddStreamInfoItem), Slot(&U::ModifyStreamInfoItem), Slot(&U::DeleteStreamInfoItem),
        Slot(&U::AddTransferTree), Slot(&U::DeleteTransferTree), Slot(&U::AddAreaTree), Slot(&U::ModifyAreaTree),
        Slot(&U::DeleteAreaTree), Slot(&U::StorageAddChannel), Slot(&U::StorageRemoveChannel),
        Slot(&U::AddChannelRecordSchedule), Slot(&U::ChangeChannelRecordSchedule),
        Slot(&U::DeleteChannelRecordSchedule), Slot(&U::AddChannelMotionSchedule),
        Slot(&U::ChangeChannelMotionSchedule), Slot(&U::DeleteChannelMotionSchedule), Slot(&U::AddSensorSchedule),
        Slot(&U::ChangeSensorSchedule), Slot(&U::DeleteSensorSchedule), Slot(&U::StorageAddPartitionGroup),
        Slot(&U::StorageDeletePartitionGroup), Slot(&U::ItemNotity), Slot(&U::UpdateCompleted),
        Slot(&U::OnAddObserver),
    };
    // 30 entries cover slots 2 to 31.
    ASSERT_EQ(sizeof(slots) / sizeof(slots[0]), 30u);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(slots[i], static_cast<long>(i + 2)) << "slot " << i + 2;
}

// Each kind stores its record as raw bytes, while ID and type are read out at construction. The
// lengths in the table are the record sizes, so a change to a record's layout shows up here.
TEST(TandrelNodeKinds, KeepTheRecordWholeWithIdAndTypeFromTheirOffsets)
{
    struct Case {
        CLocalNode* node;
        unsigned int length;
        unsigned int id;
        unsigned int type;
        unsigned int item;
    } cases[] = {
        {new CDevNode(Device(7, "d", 0x105)), 276, 7, 0x105, 513},
        {new CChannelNode(Channel(7, 2, 70)), 96, 70, 0x81, 514},
        {new CSensorNode(Sensor(7, 1, 71)), 92, 71, 0x302, 526},
        {new CAreaNode(Area(9)), 72, 9, 0x82, 524},
        {new COtherServerNode(Other(50, 0xB)), 1760, 50, 0xB, 517},
        {new CTransferServerNode(Transfer(40, 0x1401)), 1816, 40, 0x1401, 516},
        {new CStorageServerNode(Storage(30)), 1764, 30, 9, 515},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->GetNodeInfoLen(), c.length);
        EXPECT_EQ(c.node->GetNodeID(), c.id);
        EXPECT_EQ(c.node->GetNodeType(), c.type);
        EXPECT_EQ(CDeviceManager::NodeTypeToItemID(c.node->GetNodeType()), c.item);
        // A modify copies the whole record; the held ID and type stay.
        std::string changed(c.node->GetNodeInfo(), c.length);
        // Changing the last byte shows that the copy reaches the very end of the record.
        changed[c.length - 1] ^= 0x5A;
        const uint64_t all = 255; // the whole-record mask for servers, a new ID for devices and areas
        // Overwrites the first eight bytes, where devices and areas have their ID. GetNodeID must
        // still return the ID from construction, since the node keeps it apart from the record.
        std::memcpy(&changed[0], &all, sizeof(all));
        ASSERT_TRUE(c.node->ModifyNode(changed.data()));
        // The string is built with an explicit length, so zero bytes inside the record are
        // compared too.
        EXPECT_EQ(std::string(c.node->GetNodeInfo(), c.length), changed);
        EXPECT_EQ(c.node->GetNodeID(), c.id);
        // A null record is refused and the call returns false.
        EXPECT_FALSE(c.node->ModifyNode(nullptr));
        c.node->Release();
    }
}

// An area stands for a kind without these features. The base versions return false, zero or null
// and leave output arguments untouched, so a caller must check the result before it uses them.
TEST(TandrelNodeKinds, BaseResultsWhereAKindDoesNotOverride)
{
    CAreaNode* area = new CAreaNode(Area(9, "Hall"));
    unsigned int id = 77;
    unsigned short port = 5;
    char text[8] = "x";
    std::map<unsigned int, unsigned int> storages;
    LocalNodeList list;
    EXPECT_FALSE(area->InsertChannelForStorage(area, 1));
    EXPECT_EQ(area->GetAllChannelForStorage(list), 0u);
    EXPECT_FALSE(area->SetServerIPPort(nullptr, nullptr, 1, 1));
    EXPECT_FALSE(area->SetNodeName("n"));
    EXPECT_FALSE(area->SetRecordSchedule(1));
    EXPECT_FALSE(area->GetRecordSchedule(id));
    EXPECT_FALSE(area->GetPort(port));
    EXPECT_FALSE(area->GetPassword(text, sizeof(text)));
    // The answer for no channel number is all ones, because 0 is a valid channel number.
    EXPECT_EQ(area->GetChannelNum(), 0xFFFFFFFFu);
    EXPECT_EQ(area->GetDevID(), 0u);
    EXPECT_EQ(area->GetMDUID(), 0u);
    EXPECT_EQ(area->GetDefaultPartitionGroupID(), 0u);
    EXPECT_EQ(area->GetChStreamCount(), 0u);
    EXPECT_EQ(area->GetChStreamInfo(), nullptr);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(port, 5);
    EXPECT_EQ(NameOf(area), "Hall");
    area->Release();
}

TEST(TandrelNodeReferences, CountStartsAtOneAndTheLastReleaseDestroys)
{
    CChannelNode* node = new CChannelNode(Channel(1, 1, 11));
    EXPECT_TRUE(IsLive(node));
    // Add and Release return the new count, so the pair goes from 1 to 2 and back to 1.
    EXPECT_EQ(node->Add(), 2);
    EXPECT_EQ(node->Release(), 1);
    EXPECT_TRUE(IsLive(node));
    EXPECT_EQ(node->Release(), 0);
    // The node is destroyed by now; only its address is looked up.
    EXPECT_FALSE(IsLive(node));
}

TEST(TandrelNodeReferences, ContainersHoldOneReferenceAndBackPointersNone)
{
    CDevNode* device = new CDevNode(Device(1));
    CChannelNode* channel = new CChannelNode(Channel(1, 1, 11));
    CAreaNode* area = new CAreaNode(Area(100));
    // The two directions are set by separate calls. The device's list takes a reference to the
    // channel, while the channel's pointer back takes none, which keeps the two from holding each
    // other alive.
    EXPECT_TRUE(device->AddChannelNode(channel));
    channel->InsertDevNode(device);
    EXPECT_TRUE(area->InsertAreaChildNode(channel));
    // An area cannot be its own child, and a null child is refused as well.
    EXPECT_FALSE(area->InsertAreaChildNode(area));
    EXPECT_FALSE(area->InsertAreaChildNode(nullptr));
    channel->InsertAreaParentNode(area);
    EXPECT_EQ(channel->Add(), 4); // creator, device list, area children, this one
    channel->Release();
    // The channel has both a device and an area here, and the area gives the parent ID.
    EXPECT_EQ(channel->GetAreaParentNodeID(), 100u);

    // The device's destructor clears the channel's pointer before it goes.
    device->Release();
    // Getting 0 here rather than the ID of a destroyed device depends on the destructor having
    // cleared the pointer.
    EXPECT_EQ(channel->GetDevID(), 0u);
    area->Release();
    EXPECT_EQ(channel->GetAreaParentNodeID(), 0u);
    // The device list and the area children have dropped their references, so the creator's is the
    // last.
    EXPECT_EQ(channel->Release(), 0);
}

TEST(TandrelNodeChildren, DeviceGivesChannelsAreaGivesChildrenChannelNothing)
{
    CDevNode* device = new CDevNode(Device(1));
    CChannelNode* c1 = new CChannelNode(Channel(1, 1, 11));
    CChannelNode* c2 = new CChannelNode(Channel(1, 2, 12));
    CAreaNode* area = new CAreaNode(Area(100));
    device->AddChannelNode(c1);
    device->AddChannelNode(c2);
    area->InsertAreaChildNode(device);
    device->InsertAreaChildNode(c2); // a device's own area children are not its tree children

    // The list starts with c2 already in it and with a reference of its own, because the loop
    // below releases each entry once.
    LocalNodeList list{c2};
    c2->Add();
    // The getter appends and returns the size of the list: 1 earlier entry plus 2 channels is 3.
    EXPECT_EQ(device->GetAllChildNode(list), 3u); // earlier entries count too
    EXPECT_EQ(list, (LocalNodeList{c2, c1, c2}));
    // The getter adds a reference for each node it appends. Without these releases the channels
    // would outlive the test.
    for (CLocalNode* n : list)
        n->Release();
    list.clear();
    EXPECT_EQ(area->GetAllChildNode(list), 1u);
    EXPECT_EQ(list.front(), device);
    // Returns the reference that came with the list entry, not the creator's; the device is still
    // in use below.
    device->Release();
    list.clear();
    EXPECT_EQ(c1->GetAllChildNode(list), 0u);

    EXPECT_TRUE(device->DelChannelNode(c1));
    EXPECT_TRUE(device->DelChannelNode(c1)); // not listed: true, nothing released
    EXPECT_FALSE(device->DelChannelNode(nullptr));
    // The first DelChannelNode dropped the list's reference, and the repeated call dropped none,
    // so the creator's was the only one left.
    EXPECT_EQ(c1->Release(), 0);
    // Destroying the area drops its reference to the device. The device's own release then
    // destroys it together with its references to c2, which leaves c2 with the creator's alone.
    area->Release();
    device->Release();
    EXPECT_EQ(c2->Release(), 0);
}

// The framework builds a new fixture for each test, so each starts with its own channel and the
// same two streams.
class TandrelChannelStream : public ::testing::Test
{
protected:
    void SetUp() override { channel->SetChStreamInfo("<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"6\"/>"); }
    void TearDown() override { channel->Release(); }
    CChannelNode* channel = new CChannelNode(Channel(1, 1, 11));
};

TEST_F(TandrelChannelStream, CountsInfoAndResolutions)
{
    EXPECT_EQ(channel->GetChStreamCount(), 2u);
    char text[32];
    // The index counts from 0 but the text numbers streams from 1, so index 0 reads "1 D1 25fps".
    ASSERT_TRUE(channel->GetChStreamInfo(0, text, sizeof(text)));
    EXPECT_STREQ(text, "1 D1 25fps");
    // A size of 5 leaves room for four characters and the terminator, so "2 CIF 6fps" is cut to "2
    // CI".
    ASSERT_TRUE(channel->GetChStreamInfo(1, text, 5));
    EXPECT_STREQ(text, "2 CI");
    EXPECT_FALSE(channel->GetChStreamInfo(2, text, sizeof(text)));

    // The -1 values show whether the call wrote anything: a stream index past the end returns
    // false and leaves both alone.
    int width = -1, height = -1;
    ASSERT_TRUE(channel->GetStreamResolution(1, width, height));
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 288);
    width = height = -1;
    EXPECT_FALSE(channel->GetStreamResolution(2, width, height));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
}

// The text a device sends (the simulated device's here) reads as its streams.
TEST_F(TandrelChannelStream, DeviceStreamTextReadsAsItsStreams)
{
    // Replaces the text from SetUp. The temporary string lives until the call returns, which is
    // enough because the node copies the text into its own field.
    channel->SetChStreamInfo(devsim::StreamInfoText(11, {{"D1", 25}, {"CIF", 6}}).c_str());
    EXPECT_EQ(channel->GetChStreamCount(), 2u);
    char text[32];
    ASSERT_TRUE(channel->GetChStreamInfo(0, text, sizeof(text)));
    EXPECT_STREQ(text, "1 D1 25fps");
    int width = -1, height = -1;
    ASSERT_TRUE(channel->GetStreamResolution(0, width, height));
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
}

// Names are matched with case, so "CIF" has a size but "cif" has none. An unknown name fails only
// the size lookup; the stream's info text is still built from it.
TEST_F(TandrelChannelStream, ResolutionTableAndUnknownNames)
{
    struct {
        const char* res;
        bool known;
        int width, height;
    } cases[] = {{"QCIF", true, 180, 144}, {"1080P", true, 1920, 1080}, {"XVGA", true, 1280, 960},
                 {"cif", false, -1, -1},   {"4K", false, -1, -1}};
    for (const auto& c : cases) {
        channel->SetChStreamInfo(("<ITEM RES=\"" + std::string(c.res) + "\" RATE=\"5\"/>").c_str());
        // Reset for each case so that a size from the previous one cannot pass for an untouched
        // value.
        int w = -1, h = -1;
        EXPECT_EQ(channel->GetStreamResolution(0, w, h), c.known) << c.res;
        EXPECT_EQ(w, c.width) << c.res;
        EXPECT_EQ(h, c.height) << c.res;
        char text[32];
        EXPECT_TRUE(channel->GetChStreamInfo(0, text, sizeof(text)));
        EXPECT_EQ(std::string(text), "1 " + std::string(c.res) + " 5fps");
    }
}

TEST_F(TandrelChannelStream, MalformedOrOverlongTextCountsNothing)
{
    // The element is never closed, so the text does not parse and counts as no streams.
    channel->SetChStreamInfo("<ITEM RES=\"D1\"");
    EXPECT_EQ(channel->GetChStreamCount(), 0u);
    // A text is cut to its 256-byte field; the cut document is not well-formed.
    std::string longText = "<ITEM RES=\"D1\" RATE=\"" + std::string(300, '9') + "\"/>";
    channel->SetChStreamInfo(longText.c_str());
    // The text has 21 + 300 + 3 = 324 characters; 255 of them and the terminator fill the field,
    // and the closing quote is lost.
    EXPECT_EQ(std::strlen(channel->GetChStreamInfo()), 255u);
    EXPECT_EQ(channel->GetChStreamCount(), 0u);
}

TEST(TandrelNodeNames, FullNameFollowsTheDevice)
{
    CDevNode* device = new CDevNode(Device(1, "Gate"));
    CChannelNode* channel = new CChannelNode(Channel(1, 1, 11, "Front"));
    CSensorNode* sensor = new CSensorNode(Sensor(1, 1, 21, "Door"));
    // Only the pointers to the device are set. The device does not list these two nodes, so the
    // test removes the links itself before the device goes.
    channel->InsertDevNode(device);
    sensor->InsertDevNode(device);
    EXPECT_EQ(NameOf(channel), "Gate_Front");
    EXPECT_EQ(NameOf(sensor), "Gate_Door");
    // Six bytes hold "Gate_" and the terminator, so the name is cut inside the joined text and
    // still ends properly.
    char small[6];
    channel->GetNodeFullName(small, sizeof(small));
    EXPECT_STREQ(small, "Gate_");
    // Getters that forward to the device.
    char user[16];
    EXPECT_TRUE(channel->GetUserName(user, sizeof(user)));
    EXPECT_STREQ(user, "admin");
    unsigned short port = 0;
    EXPECT_TRUE(sensor->GetPort(port));
    EXPECT_EQ(port, 6036);
    // Without an area of its own the channel gives its device's ID, 1, as parent. Once the device
    // is removed nothing is left to give and the answer is 0.
    EXPECT_EQ(channel->GetAreaParentNodeID(), 1u);
    channel->RemoveDevNode();
    sensor->RemoveDevNode();
    EXPECT_EQ(NameOf(channel), "Front");
    EXPECT_EQ(NameOf(sensor), "Door");
    // The user name comes from the device, so the getter fails once the link is gone.
    EXPECT_FALSE(channel->GetUserName(user, sizeof(user)));
    EXPECT_EQ(channel->GetAreaParentNodeID(), 0u);
    channel->Release();
    sensor->Release();
    device->Release();
}

TEST(TandrelNodeSchedules, SetGetAndDelete)
{
    CChannelNode* channel = new CChannelNode(Channel(1, 1, 11));
    unsigned int id = 99;
    // Deleting or reading a schedule that was never set returns false, and the 99 in id survives
    // the failed read.
    EXPECT_FALSE(channel->DelRecordSchedule());
    EXPECT_FALSE(channel->GetRecordSchedule(id));
    EXPECT_EQ(id, 99u);
    EXPECT_TRUE(channel->SetRecordSchedule(5));
    // Record and motion schedules are kept apart: setting 6 here does not disturb the 5 above.
    EXPECT_TRUE(channel->SetMotionSchedule(6));
    EXPECT_TRUE(channel->GetRecordSchedule(id));
    EXPECT_EQ(id, 5u);
    EXPECT_TRUE(channel->GetMotionSchedule(id));
    EXPECT_EQ(id, 6u);
    EXPECT_FALSE(channel->SetSensorSchedule(7)); // a channel keeps no sensor schedule
    EXPECT_TRUE(channel->DelRecordSchedule());
    EXPECT_FALSE(channel->GetRecordSchedule(id));
    channel->Release();
}

// A copy carries the record but none of the links or added state, so it can be changed or released
// without touching the tree that the source belongs to.
TEST(TandrelNodeCopies, CreateSameNodeCopiesTheRecordOnly)
{
    CDevNode* device = new CDevNode(Device(1));
    CChannelNode* channel = new CChannelNode(Channel(1, 3, 11, "Front"));
    channel->InsertDevNode(device);
    device->AddChannelNode(channel);
    channel->SetRecordSchedule(5);
    channel->InsertStorageForChannel(30, 2);
    channel->SetChStreamInfo("<ITEM RES=\"D1\" RATE=\"25\"/>");

    CLocalNode* copy = channel->CreateSameNode();
    // The 96 bytes are the full channel record, compared including its zero bytes.
    EXPECT_EQ(std::string(copy->GetNodeInfo(), 96), std::string(channel->GetNodeInfo(), 96));
    unsigned int id = 0;
    EXPECT_FALSE(copy->GetRecordSchedule(id));
    EXPECT_EQ(copy->GetDevID(), 0u);
    EXPECT_STREQ(copy->GetChStreamInfo(), "");
    // Starts with an entry to show that this getter empties the map first, unlike the child and
    // channel list getters, which append.
    std::map<unsigned int, unsigned int> storages{{1, 1}};
    copy->GetAllStorageForChannel(storages);
    EXPECT_TRUE(storages.empty());
    copy->Release();

    CLocalNode* devCopy = device->CreateSameNode();
    LocalNodeList children;
    // The channel stays with the original device; the copy's list is empty.
    EXPECT_EQ(devCopy->GetAllChildNode(children), 0u);
    devCopy->Release();

    CStorageServerNode* storage = new CStorageServerNode(Storage(30));
    // Partition states are the exception among the added data: the copy of a storage server gets
    // both of them, but not its groups or channels.
    storage->SetPartitionState(PartitionInfoList{State(30, 1), State(30, 2)});
    PartitionGroupList groups{Group(30, 4, 1, 1)};
    storage->SetPartitionGroup(groups);
    storage->InsertChannelForStorage(channel, 4);
    CLocalNode* storageCopy = storage->CreateSameNode();
    PartitionInfoList states;
    storageCopy->GetPartitionInfo(states);
    EXPECT_EQ(states.size(), 2u);
    // Emptied before the call, so what is in the list afterwards can only come from the copy.
    groups.clear();
    storageCopy->GetPartitionGroup(groups);
    EXPECT_TRUE(groups.empty());
    children.clear();
    EXPECT_EQ(storageCopy->GetAllChannelForStorage(children), 0u);
    storageCopy->Release();
    // The storage server holds no reference to the channel, so the channel is still there for the
    // lines below.
    storage->Release();

    // Takes the channel off the device's list first; its creator's release then destroys it while
    // the device still exists.
    device->DelChannelNode(channel);
    channel->Release();
    device->Release();
}

// The mask in the given record chooses what is copied: 1 takes the name, 2 the addresses with
// their count and port, 4 the password, and 255 the whole record. Fields outside the mask keep
// their old values, such as authServerID, which changes only with 255.
TEST(TandrelServerNodes, ModifyMaskSelectsFields)
{
    // The two records differ in each field that is checked, so a field copied or left out by
    // mistake is visible.
    _ncfg_other_server_info base = Other(50);
    std::strcpy(base.name, "old");
    std::strcpy(base.password, "oldpw");
    std::strcpy(base.address1[0], "1.1.1.1");
    base.port = 1;
    base.addressCount = 1;

    _ncfg_other_server_info given = Other(50);
    std::strcpy(given.name, "new");
    std::strcpy(given.password, "newpw");
    std::strcpy(given.address1[0], "2.2.2.2");
    std::strcpy(given.address2[0], "3.3.3.3");
    given.port = 2;
    given.addressCount = 2;
    given.authServerID = 77;

    struct {
        uint64_t mask;
        const char* name;
        const char* password;
        const char* address;
        unsigned short port;
        uint64_t auth;
    } cases[] = {
        {1, "new", "oldpw", "1.1.1.1", 1, 0},
        {2, "old", "oldpw", "2.2.2.2", 2, 0},
        {4, "old", "newpw", "1.1.1.1", 1, 0},
        {255, "new", "newpw", "2.2.2.2", 2, 77},
    };
    for (const auto& c : cases) {
        // A new node for each mask, so that fields taken in one case do not carry over to the
        // next.
        COtherServerNode* node = new COtherServerNode(base);
        given.modifyMask = c.mask;
        node->ModifyNode(reinterpret_cast<const char*>(&given));
        _ncfg_other_server_info kept;
        // The record is copied out of the node's byte buffer into a proper structure before its
        // fields are read.
        std::memcpy(&kept, node->GetNodeInfo(), sizeof(kept));
        EXPECT_STREQ(kept.name, c.name) << c.mask;
        EXPECT_STREQ(kept.password, c.password) << c.mask;
        EXPECT_STREQ(kept.address1[0], c.address) << c.mask;
        EXPECT_EQ(kept.port, c.port) << c.mask;
        EXPECT_EQ(kept.authServerID, c.auth) << c.mask;
        // The mask itself is stored only by the whole-record copy; a partial change leaves it at
        // 0.
        EXPECT_EQ(kept.modifyMask, c.mask == 255 ? 255u : 0u);
        node->Release();
    }

    // A transfer server's credential bit also takes the user name.
    _ncfg_transfer_info t = Transfer(40);
    std::strcpy(t.userName, "newuser");
    std::strcpy(t.password, "newpw");
    std::strcpy(t.name, "newname");
    // Only bit 4 is set, so the new user name and password are taken while the name stays "mdu".
    t.modifyMask = 4;
    CTransferServerNode* transfer = new CTransferServerNode(Transfer(40));
    transfer->ModifyNode(reinterpret_cast<const char*>(&t));
    char text[64];
    transfer->GetUserName(text, sizeof(text));
    EXPECT_STREQ(text, "newuser");
    transfer->GetPassword(text, sizeof(text));
    EXPECT_STREQ(text, "newpw");
    transfer->GetNodeName(text, sizeof(text));
    EXPECT_STREQ(text, "mdu");
    transfer->Release();
}

TEST(TandrelServerNodes, SetServerIPPortLimitsCountAndTexts)
{
    // 150 characters are more than an address slot can hold, which tests the cut.
    const std::string longAddress(150, 'a');
    const char* list1[10];
    const char* list2[10];
    for (int i = 0; i < 10; ++i) {
        list1[i] = i == 0 ? longAddress.c_str() : "10.0.0.1";
        list2[i] = "10.0.0.2";
    }
    // The count is held between 0 and 8: 10 stores the first 8, 3 stores 3, and -1 stores none.
    struct {
        int count;
        unsigned int stored;
    } cases[] = {{10, 8}, {3, 3}, {-1, 0}};
    for (const auto& c : cases) {
        CStorageServerNode* node = new CStorageServerNode(Storage(30));
        ASSERT_TRUE(node->SetServerIPPort(list1, list2, c.count, 9000));
        _ncfg_storage_info kept;
        std::memcpy(&kept, node->GetNodeInfo(), sizeof(kept));
        EXPECT_EQ(kept.addressCount, c.stored);
        EXPECT_EQ(kept.port, 9000);
        // Goes over the 8 slots and expects text exactly in those below the stored count.
        for (unsigned int i = 0; i < 8; ++i)
            EXPECT_EQ(kept.address2[i][0] != 0, i < c.stored) << c.count << " " << i;
        if (c.stored) {
            // A slot keeps 99 characters and the terminator.
            EXPECT_EQ(std::strlen(kept.address1[0]), 99u);
            char a1[200], a2[200];
            node->GetConnectIP(a1, sizeof(a1), a2, sizeof(a2));
            EXPECT_EQ(std::string(a1), std::string(99, 'a'));
            EXPECT_STREQ(a2, "10.0.0.2");
        }
        node->Release();
    }
}

TEST(TandrelServerNodes, StorageChannelsAndPartitionGroups)
{
    CStorageServerNode* storage = new CStorageServerNode(Storage(30));
    CChannelNode* channel = new CChannelNode(Channel(1, 1, 11));
    CChannelNode* other = new CChannelNode(Channel(1, 2, 12));
    // Without any groups the default is group 1.
    EXPECT_EQ(storage->GetDefaultPartitionGroupID(), 1u);
    PartitionGroupList groups{Group(30, 3, 1, 2), Group(30, 6, 2, 1)};
    storage->SetPartitionGroup(groups);
    // Group 6 is the default because its last argument is 1; group 3 has 2 there.
    EXPECT_EQ(storage->GetDefaultPartitionGroupID(), 6u);

    EXPECT_TRUE(storage->InsertChannelForStorage(channel, 3));
    // The same channel may be inserted for a second group, and the list then holds it twice.
    EXPECT_TRUE(storage->InsertChannelForStorage(channel, 6));
    EXPECT_FALSE(storage->InsertChannelForStorage(nullptr, 6));
    EXPECT_EQ(storage->GetPartitionGroupID(11), 3u);
    LocalNodeList list;
    EXPECT_EQ(storage->GetAllChannelForStorage(list), 2u);
    // The channel is in the list twice and was referenced twice, so it is released twice.
    for (CLocalNode* n : list)
        n->Release();
    // A channel that was never inserted gives false.
    EXPECT_FALSE(storage->DeleteChannelForStorage(other, 0));
    EXPECT_TRUE(storage->DeleteChannelForStorage(channel, 0));
    // The group is looked up apart from the channel list. One delete ends the lookup for channel
    // 11, while one of its two list entries remains.
    EXPECT_EQ(storage->GetPartitionGroupID(11), 0u);
    list.clear();
    EXPECT_EQ(storage->GetAllChannelForStorage(list), 1u);
    list.front()->Release();
    storage->Release(); // holds no references: the channels stay
    EXPECT_EQ(channel->Release(), 0);
    EXPECT_EQ(other->Release(), 0);
}

TEST(TandrelPartitionGroupInfo, AnswersAboutItsList)
{
    // Server 30 has partition 1 in group 1 and partitions 2 and 3 in group 2; server 31 has
    // partition 4 in group 5.
    const PartitionGroupList groups{Group(30, 1, 1, 1), Group(30, 2, 2, 2), Group(30, 2, 3, 0), Group(31, 5, 4, 0)};
    CPartitionGroupInfo info(groups);
    // The 99 stays in the set: the result is the size after adding, so 99, 30 and 31 make 3.
    std::set<unsigned int> servers{99};
    EXPECT_EQ(info.GetStorageSvrList(servers), 3u);
    std::set<unsigned int> ids;
    EXPECT_EQ(info.GetStoragePartGroupList(30, ids), 2u);
    std::map<unsigned int, unsigned int> kinds;
    EXPECT_EQ(info.GetStoragePartGroupList(30, kinds), 2u);
    EXPECT_EQ(kinds[2], 2u); // the first record of a group wins
    PartitionGroupList out;
    EXPECT_EQ(info.GetPartitionGroupList(30, out), 3u);
    // The list still holds the 3 records from the call before, and group 2 adds 2 more to make 5.
    EXPECT_EQ(info.GetPartitionGroupList(30, 2, out), 5u);
    std::list<GUID> guids;
    EXPECT_EQ(info.GetPartitionList(30, 2, guids), 2u);
    // Likewise the 2 partitions found above plus the single one of server 31 give 3.
    EXPECT_EQ(info.GetPartitionList(31, guids), 3u);
    EXPECT_EQ(info.GetMaxPartitionGroupID(30), 2u);
    // A server without groups gives 0 as its highest group ID.
    EXPECT_EQ(info.GetMaxPartitionGroupID(32), 0u);
    EXPECT_EQ(info.GetPartitionGroupInfo(31, 5).groupID, 5u);
    // A group that is not found gives a record with a zero server ID, so callers can tell it by
    // that field.
    EXPECT_EQ(info.GetPartitionGroupInfo(31, 6).storageServerID, 0u);
    // Group 0 stands for the server as a whole: 30 has a buffer group and 31 has none.
    EXPECT_TRUE(info.IsBufferGroup(30, 0));
    EXPECT_TRUE(info.IsBufferGroup(30, 2));
    EXPECT_FALSE(info.IsBufferGroup(30, 1));
    EXPECT_FALSE(info.IsBufferGroup(31, 0));
    EXPECT_TRUE(info.IsDefaultGroup(30, 1));
    EXPECT_FALSE(info.IsDefaultGroup(30, 2));
    EXPECT_EQ(info.Modify(PartitionGroupList{Group(30, 2, 3, 1), Group(30, 9, 3, 1)}), 2u);
    // Group 2 was not the default before; the modified record for partition 3, with 1 as last
    // argument, makes it so.
    EXPECT_TRUE(info.IsDefaultGroup(30, 2));
}

} // namespace
} // namespace tandrel_test
