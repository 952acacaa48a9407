/*
 * Answers stream questions about one channel, finding its node again through the node ID on each
 * call, so an object holds nothing but that ID. GetSteamType picks a stream by resolution and then
 * lets the device's setting raise the result, while GetStreamStr lists the streams with their
 * display texts. Both number a stream as its index plus 1, except that the stream of a
 * single-stream channel is reported as the sub stream.
 */
#include "corvane/live/NodeStreamHelper.h"

#include <cstring>

#include "corvane/config/CfgItemCHStreamSet.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"

CNodeStreamHelper::CNodeStreamHelper(unsigned int nodeID) : m_nodeID(nodeID) {}

unsigned int CNodeStreamHelper::DeviceStreamSetting(unsigned int deviceID)
{
    CCfgItem_CHStreamSet::CIterator it(deviceID);
    if (!it.HasNext())
        return 0;
    const int value = it.GetNext().second;
    // The file holds a signed number; only a stream type counts as a setting.
    return value >= int(VEYRA_DEFINE::OSSIC_STREAM_MAIN) && value <= int(VEYRA_DEFINE::OSSIC_STREAM_FIFTH)
               ? static_cast<unsigned int>(value)
               : 0u;
}

VEYRA_DEFINE::OSSIC_STREAM_TYPE CNodeStreamHelper::GetSteamType(int width, int height) const
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* node = it.GetNode();
    if (!node)
        return VEYRA_DEFINE::OSSIC_STREAM_NONE;
    const unsigned int count = node->GetChStreamCount();
    if (count < 1)
        return VEYRA_DEFINE::OSSIC_STREAM_NONE;
    if (count == 1)
        return VEYRA_DEFINE::OSSIC_STREAM_SUB;
    unsigned int chosen = 0;
    int chosenWidth = 0;
    int chosenHeight = 0;
    // The walk ends at the first stream smaller than the cell on either side, so streams after it
    // are not considered. For a 640x360 cell and streams of 1920x1080, 1280x720 and 352x288, the
    // third ends the walk, index 1 is chosen and the candidate is 2.
    for (unsigned int i = 0; i < count; ++i) {
        int w = 0;
        int h = 0;
        // A resolution that cannot be read counts as 0x0, which ends the walk for a cell of
        // positive size.
        if (!node->GetStreamResolution(static_cast<int>(i), w, h))
            w = h = 0;
        if (w < width || h < height)
            break;
        // A stream that shares a side with the chosen one is passed over.
        if (w != chosenWidth && h != chosenHeight) {
            chosen = i;
            chosenWidth = w;
            chosenHeight = h;
        }
    }
    // If even the first stream is too small, chosen is still 0 and the candidate is 1, the main
    // stream.
    const unsigned int candidate = chosen + 1;
    const unsigned int setting = DeviceStreamSetting(node->GetDevID());
    // The higher number wins, so the setting can only move the choice to a later stream: candidate
    // 2 becomes 3 with setting 3, and stays 2 with setting 1 or 0.
    return static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(setting > candidate ? setting : candidate);
}

VEYRA_DEFINE::OSSIC_STREAM_TYPE CNodeStreamHelper::GetNextStreamType(VEYRA_DEFINE::OSSIC_STREAM_TYPE type)
{
    if (type >= VEYRA_DEFINE::OSSIC_STREAM_MAIN && type <= VEYRA_DEFINE::OSSIC_STREAM_FOURTH)
        return static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(type + 1);
    return type;
}

void CNodeStreamHelper::GetStreamStr(StreamList& list) const
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* node = it.GetNode();
    if (!node || !node->IsChannel())
        return;
    const unsigned int count = node->GetChStreamCount();
    for (unsigned int i = 0; i < count; ++i) {
        char buffer[128];
        std::memset(buffer, 0, sizeof buffer);
        // The result is not looked at. If nothing is written, the zeroed buffer gives an empty
        // text and the stream is still listed.
        node->GetChStreamInfo(static_cast<int>(i), buffer, sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        QString text = QString::fromLatin1(buffer);
        // A device that names its streams gets the texts of the language instead.
        if (text.contains(QLatin1String("MAINSTREAM")))
            text = LANGUAGE_SRC_GetResourceString("IDCS_MAIN_STREAM_TIP");
        if (text.contains(QLatin1String("SUBSTREAM")))
            text = LANGUAGE_SRC_GetResourceString("IDCS_SUB_STREAM_TIP");
        const auto type = count == 1 ? VEYRA_DEFINE::OSSIC_STREAM_SUB
                                     : static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(i + 1);
        list.emplace_back(type, text);
    }
}

bool CNodeStreamHelper::GetRecStream(QString&) const { return true; }
