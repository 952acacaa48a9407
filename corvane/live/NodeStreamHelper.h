// Stream questions of one channel: the stream for a cell's size, the next stream after a busy
// answer, and the streams offered in a cell's stream menu.
#pragma once

#include <list>
#include <utility>

#include <QString>

#include "layer3_abstract/VeyraDefine.h"

class CNodeStreamHelper
{
public:
    typedef std::list<std::pair<VEYRA_DEFINE::OSSIC_STREAM_TYPE, QString>> StreamList;

    explicit CNodeStreamHelper(unsigned int nodeID);

    // The stream to request for a cell of that size; 0 when the channel cannot be shown.
    VEYRA_DEFINE::OSSIC_STREAM_TYPE GetSteamType(int width, int height) const;
    // type + 1 for types 1 to 4, otherwise the type itself.
    static VEYRA_DEFINE::OSSIC_STREAM_TYPE GetNextStreamType(VEYRA_DEFINE::OSSIC_STREAM_TYPE type);
    // Appends (type, text) for each stream of the channel.
    void GetStreamStr(StreamList& list) const;
    // The stream to record; always true.
    bool GetRecStream(QString& text) const;

private:
    // The device's lowest stream type from the settings, 0 for none (values outside 1 to 5).
    static unsigned int DeviceStreamSetting(unsigned int deviceID);

    unsigned int m_nodeID;
};
