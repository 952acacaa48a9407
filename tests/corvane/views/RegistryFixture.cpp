#include "RegistryFixture.h"

#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstring>

namespace {
void addUser(CConfigPack& pack, unsigned int id, const char* name, uint8_t level, unsigned long long ownRight)
{
    CONFIGPACK_STRUCT::_user_info info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.userID = id;
    info.userLevel = level;
    addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
    if (ownRight) {
        CONFIGPACK_STRUCT::_node_access_rights right{};
        right.userID = id;
        right.nodeID = id;
        right.rightMask = ownRight;
        addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, right);
    }
}
} // namespace

void LoadFixtureUsers()
{
    OSPRY_Initial(0x1201);
    CConfigPack pack;
    addUser(pack, USER_SUPER, "super", 5, 0);
    addUser(pack, USER_ADMIN, "admin", 4, 0x8DF);
    addUser(pack, USER_OPERATOR, "operator", 2, 0x8DF & ~MASK_LOG);
    OSPRY_UpdateNodeInfo(&pack);
}

void RegistryFixture::SetUpTestSuite()
{
    LoadFixtureUsers();
}

void RegistryFixture::TearDownTestSuite()
{
    OSPRY_Quit();
}

void RegistryFixture::SetUp()
{
    main.resize(640, 480);
    factories[1] = &factory;
    vm()->InitialViewFrame(&main, &factories, &tabBar);
    login(USER_SUPER);
}

void RegistryFixture::TearDown()
{
    // The views take their pages' commands back from the registry before it goes.
    vm()->Quit();
    CFunPageShortcutManager::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RegistryFixture::login(unsigned int userID)
{
    CAppBasicConfig::Instance()->SetCurrLoginUserID(userID);
}

RecordingCmd* RegistryFixture::page(const char* name, unsigned int id, unsigned int group, unsigned long long mask,
                                    const char* cmdId)
{
    cmds.emplace_back(new RecordingCmd(name, log));
    RecordingCmd* cmd = cmds.back().get();
    reg()->RegisterShortcut(id, QString::fromUtf8(cmdId ? cmdId : name), QString::fromUtf8(name), cmd, mask, group);
    return cmd;
}

void RegistryFixture::view(unsigned int id, int state, int mode)
{
    vm()->CreateView(id, 1, QString::number(id), 1);
    vm()->SwitchViewMode(id, mode);
    if (state == 3)
        vm()->ShowView(id);
    else if (state == 2)
        vm()->HideView(id);
    else if (state == 5)
        vm()->MinView(id);
    log.take();
}
