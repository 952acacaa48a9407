// Checks of the channel and alarm notices (0x90F, 0x915, 0xA01) against the node tree, shared by
// their processors.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "layer3_abstract/TypeCheck.h"
#include "platform/brasko/WireCodec.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/CmdProcRequest.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

bool QuilletNoticeDeviceAllowed(unsigned int connectionID, unsigned int deviceID) {
    if (deviceID == 0) return false;
    if (deviceID == connectionID) return true;
    COneNodeIterator self(connectionID);
    CLocalNode* node = self.GetNext();
    if (!node || !CTypeCheck::IsMDU_s(node->GetNodeType())) return false;
    CMDUDevIterator served(connectionID);
    while (CLocalNode* dev = served.GetNext())
        if (dev->GetNodeID() == deviceID) return true;
    return false;
}

namespace {

// The device of a channel node, 0 when the node is not a channel of the tree.
unsigned int DeviceOfChannel(unsigned int channelID) {
    if (channelID == 0) return 0;
    COneNodeIterator it(channelID);
    CLocalNode* ch = it.GetNext();
    if (!ch || !CTypeCheck::IsChannel_s(ch->GetNodeType())) return 0;
    return ch->GetDevID();
}

}  // namespace

void QuilletForEachChannelName(unsigned int connectionID, const uint8_t* data, unsigned int length,
                               const std::function<void(unsigned int, const char*)>& found) {
    if (!data) return;
    const unsigned int count = length / QUILLET_CHANNEL_NAME_RECORD;
    for (unsigned int i = 0; i < count; ++i) {
        const uint8_t* rec = data + i * QUILLET_CHANNEL_NAME_RECORD;
        const unsigned int dev = brasko_wire::GetU32(rec);
        // Only the connection's own device, or one its transfer server serves, may rename.
        if (!QuilletNoticeDeviceAllowed(connectionID, dev)) continue;
        const unsigned int channel = TANDREL_GetChannelID(dev, rec[4]);
        if (channel == 0) continue;
        char name[37];
        std::memcpy(name, rec + 8, 36);
        name[36] = 0;
        found(channel, name);
    }
}

namespace {

enum class Number { kAbsent, kBad, kOk };

// The decimal text of an element at the top level or under the root, at most `max`.
Number FindNumber(CMarkupSTL& xml, const char* name, unsigned long long max, unsigned long long& value) {
    xml.ResetPos();
    bool found = xml.FindElem(name);
    if (!found) {
        xml.ResetPos();
        if (xml.FindElem() && xml.IntoElem()) found = xml.FindElem(name);
    }
    if (!found) return Number::kAbsent;
    const std::string digits = xml.GetData();
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return Number::kBad;
    value = std::strtoull(digits.c_str(), nullptr, 10);
    return value <= max ? Number::kOk : Number::kBad;
}

}  // namespace

bool QuilletStreamInfoChannel(unsigned int connectionID, const uint8_t* data, unsigned int length,
                              unsigned int& channel, std::string& text) {
    channel = 0;
    if (!data || !length) return false;
    text.assign(reinterpret_cast<const char*>(data), length);
    CMarkupSTL xml;
    if (!xml.SetDoc(text.data(), text.size())) return false;
    unsigned long long id = 0;
    const Number byID = FindNumber(xml, "ID", 0xFFFFFFFFull, id);
    if (byID == Number::kBad) return false;
    if (byID == Number::kAbsent) {
        // A device that does not know the client's node IDs names its channel by its number on
        // the connection's own device.
        unsigned long long number = 0;
        if (FindNumber(xml, "CHANNEL_NUM", 0xFFull, number) != Number::kOk) return false;  // names no channel
        id = TANDREL_GetChannelID(connectionID, static_cast<unsigned char>(number));
    }
    if (id == 0) return false;
    if (!QuilletNoticeDeviceAllowed(connectionID, DeviceOfChannel(unsigned(id)))) return false;
    channel = unsigned(id);
    text.resize(std::strlen(text.c_str()));  // handed on up to its first NUL
    return true;
}

void QuilletForEachAlarmNode(unsigned int deviceID, unsigned char kind, unsigned char index,
                             const std::function<void(unsigned int)>& found) {
    if (kind == 1 || kind == 3) {
        CDevCHIterator it(deviceID);
        while (CLocalNode* ch = it.GetNext())
            if (ch->GetChannelNum() == index) found(ch->GetNodeID());
    } else if (kind == 2) {
        CDevSensorIterator it(deviceID);
        while (CLocalNode* in = it.GetNext())
            if ((in->GetSensorInNum() & 0xFFFFu) == index) found(in->GetNodeID());
    }
}

void QuilletForEachAlarmNotice(unsigned int deviceID, const uint8_t* data, unsigned int length,
                               const std::function<void(unsigned int, unsigned int, unsigned char, signed char)>& found) {
    if (!data || length < QUILLET_ALARM_NOTICE_SIZE) return;
    const unsigned int value = brasko_wire::GetU32(data);
    const unsigned char kind = data[4];
    const signed char state = static_cast<signed char>(data[6]);
    QuilletForEachAlarmNode(deviceID, kind, data[5], [&](unsigned int node) { found(value, node, kind, state); });
}
