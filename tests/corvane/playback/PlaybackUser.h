// The logged-in user of the playback side bars' tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

// User `userID` logged in: level 5 holds every right, level 2 none.
inline void LogInPlaybackUser(unsigned int userID, uint8_t level)
{
    OSPRY_Quit();
    OSPRY_Initial(0x1201);
    CONFIGPACK_STRUCT::_user_info user{};
    user.userID = userID;
    user.userLevel = level;
    user.rightsCtrlEnable = 1;
    std::strncpy(user.name, "op", sizeof(user.name) - 1);
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, TEST_PACK::ADD,
                        std::vector<CONFIGPACK_STRUCT::_user_info>{user});
    OSPRY_UpdateNodeInfo(&pack);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(userID);
}
