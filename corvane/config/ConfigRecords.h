// Records of the local settings blocks (0x20001 to 0x2000e). Little-endian, zero-filled before
// use; the sizes are what the pages and the live view write.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct _tagSnap_Frame_Num {
    uint32_t frameNum;
};

struct _tagVideo_Display_Param {
    uint32_t proportion;
    uint32_t titleFormat;
};

struct _tagPath_Info {
    char backupPath[256];
    char recordPath[256];
    char capturePath[256];
};

struct _tagAlarm_Preview_Param {
    int32_t autoPopPreview;
    int32_t autoFullScreen;
    int32_t fullScreenMonitor;
    int32_t imageDefaultCount;
    int32_t delayTime;
};

struct _tagDWell_Item_Info {
    uint64_t id;
    char name[64];
    int64_t dwellTime;
    uint8_t type;
    uint8_t reserved[7];
};

struct _tagDWell_Link_Info {
    uint64_t ownerID;
    uint64_t memberID;
};

struct _tagView_Item_Info {
    uint32_t viewID;
    uint32_t pageType;
    char name[64];
    int32_t displayState;
    int32_t monitorIndex;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint32_t viewMode;
};

struct _tagPreview_Page_Info {
    enum { MAX_CELLS = 128 };
    uint32_t viewID;
    uint8_t dwellFlag;
    uint8_t reserved0[3];
    uint32_t dwellSchemeID;
    uint8_t reserved1[8];
    int32_t cellCount;
    uint32_t cellState[MAX_CELLS];
    uint32_t cellNodeID[MAX_CELLS];
    uint8_t reserved2[512];
};

struct _tagCH_Stream_Item {
    uint32_t nodeID;
    int32_t streamNumber;
};

struct _tagServer_Start_Maintain_Param {
    int32_t autoLoginNext;
    int32_t autoStart;
    int32_t restartPC;
    char userName[64];
    char password[64];
    int32_t intervalDay;
    uint64_t rebootTime;
};

struct _tagAlarm_Manual_Trigger_Param {
    uint64_t deviceID;
    int32_t alarmOutIndex;
    char alarmName[64];
    int32_t alarmEnable;
};

#pragma pack(pop)

static_assert(sizeof(_tagSnap_Frame_Num) == 4);
static_assert(sizeof(_tagVideo_Display_Param) == 8);
static_assert(sizeof(_tagPath_Info) == 768);
static_assert(sizeof(_tagAlarm_Preview_Param) == 20);
static_assert(sizeof(_tagDWell_Item_Info) == 88);
static_assert(offsetof(_tagDWell_Item_Info, dwellTime) == 72);
static_assert(offsetof(_tagDWell_Item_Info, type) == 80);
static_assert(sizeof(_tagDWell_Link_Info) == 16);
static_assert(sizeof(_tagView_Item_Info) == 100);
static_assert(offsetof(_tagView_Item_Info, monitorIndex) == 76);
static_assert(offsetof(_tagView_Item_Info, viewMode) == 96);
static_assert(sizeof(_tagPreview_Page_Info) == 1560);
static_assert(offsetof(_tagPreview_Page_Info, dwellSchemeID) == 8);
static_assert(offsetof(_tagPreview_Page_Info, cellCount) == 20);
static_assert(offsetof(_tagPreview_Page_Info, cellState) == 24);
static_assert(offsetof(_tagPreview_Page_Info, cellNodeID) == 536);
static_assert(offsetof(_tagPreview_Page_Info, reserved2) == 1048);
static_assert(sizeof(_tagCH_Stream_Item) == 8);
static_assert(sizeof(_tagServer_Start_Maintain_Param) == 152);
static_assert(offsetof(_tagServer_Start_Maintain_Param, userName) == 12);
static_assert(offsetof(_tagServer_Start_Maintain_Param, password) == 76);
static_assert(offsetof(_tagServer_Start_Maintain_Param, intervalDay) == 140);
static_assert(offsetof(_tagServer_Start_Maintain_Param, rebootTime) == 144);
static_assert(sizeof(_tagAlarm_Manual_Trigger_Param) == 80);
static_assert(offsetof(_tagAlarm_Manual_Trigger_Param, alarmOutIndex) == 8);
static_assert(offsetof(_tagAlarm_Manual_Trigger_Param, alarmName) == 12);
static_assert(offsetof(_tagAlarm_Manual_Trigger_Param, alarmEnable) == 76);
