// A device of the node tree placed in an area in either layout the tree holds: the device as the
// area's row with its channels under it, or each channel placed by a row of its own; and the node
// changes that either delete the device's channels or only change their place, built as the pages
// build them and handed to the node tree.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/carrow/Carrow.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"

namespace channel_placement {

enum class Layout { DeviceRow, ChannelRows };

inline std::string NameOf(Layout layout)
{
    return layout == Layout::DeviceRow ? "DeviceRow" : "ChannelRows";
}

inline std::vector<unsigned int> ChannelsOf(unsigned int device)
{
    std::vector<unsigned int> out;
    CDevCHIterator it(device);
    while (CLocalNode* ch = it.GetNext())
        out.push_back(ch->GetNodeID());
    return out;
}

// Places the device, whose channels no area holds yet, in the area.
inline void Place(Layout layout, unsigned int device, unsigned int area)
{
    using namespace tandrel_test;
    std::vector<_ncfg_disptch_device_info> rows;
    if (layout == Layout::DeviceRow)
        rows.push_back(Relation(device, area));
    else
        for (unsigned int ch : ChannelsOf(device))
            rows.push_back(Relation(ch, area));
    PackBuilder b;
    b.Add(ATREE, OPERATOR_ADD, rows);
    TANDREL_UpdateNodeInfo(&b);
}

// Builds a pack with the builder and hands it to the node tree; false when the builder refused.
inline bool Apply(const std::function<bool(CConfigPack&)>& build)
{
    CConfigPack pack;
    if (!build(pack))
        return false;
    TANDREL_UpdateNodeInfo(&pack);
    return true;
}

inline bool DeleteDevice(unsigned int device)
{
    return Apply([&](CConfigPack& p) { return CARROW_DelDev(p, device); });
}

// Area 0 takes the channel out of every area; the channel stays in its device.
inline bool ChangeArea(unsigned int channel, unsigned int area)
{
    return Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, channel, area); });
}

// The scene of the cases: device 1 "DVR" (channels 11, 12) placed in area 100 "Site" as the layout
// says; device 2 "IPC" with channel 21 placed by its row in area 101 "Yard", which no case touches.
inline void BuildScene(Layout layout)
{
    using namespace tandrel_test;
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(1, "DVR"), Device(2, "IPC")})
        .Add(CH, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11, "CH1"), Channel(1, 1, 12, "CH2"),
                                               Channel(2, 0, 21, "Gate")})
        .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100, "Site"), Area(101, "Yard")})
        .Add(ATREE, OPERATOR_ADD, Relation(21, 101));
    TANDREL_UpdateNodeInfo(&b);
    Place(layout, 1, 100);
}

struct Case
{
    const char* name;
    std::function<bool()> change; // false: the builder refused
    std::set<unsigned int> ended; // the channels whose cells, groups and tasks end
};

// Deletions end the channels, however they were placed; changes of place end nothing.
inline std::vector<Case> Cases()
{
    using namespace tandrel_test;
    auto apply = [](PackBuilder& b) {
        TANDREL_UpdateNodeInfo(&b);
        return true;
    };
    return {
        {"device deleted", [] { return DeleteDevice(1); }, {11, 12}},
        {"one channel deleted",
         [apply] {
             // Its row first, where it has one, as the builders write it.
             PackBuilder b;
             b.Add(ATREE, OPERATOR_DELETE, Relation(12, 100)).Add(CH, OPERATOR_DELETE, Channel(1, 1, 12, "CH2"));
             return apply(b);
         },
         {12}},
        {"channel out of its area", [] { return ChangeArea(12, 0); }, {}},
        {"channel moved to another area", [] { return ChangeArea(12, 101); }, {}},
        {"every row of the device gone",
         [apply] {
             PackBuilder b;
             b.Add(ATREE, OPERATOR_DELETE,
                   std::vector<_ncfg_disptch_device_info>{Relation(1, 100), Relation(11, 100), Relation(12, 100)});
             return apply(b);
         },
         {}},
    };
}

// Runs the body once for every layout and case over a fresh node tree holding the scene; the body
// makes its page, calls `change` and checks.
inline void ForEachCase(const std::function<void(Layout, const Case&)>& body)
{
    for (Layout layout : {Layout::DeviceRow, Layout::ChannelRows}) {
        for (const Case& c : Cases()) {
            TANDREL_Initial(0x1201);
            BuildScene(layout);
            body(layout, c);
            TANDREL_Quit();
        }
    }
}

inline std::string Trace(Layout layout, const Case& c)
{
    return NameOf(layout) + ": " + c.name;
}

} // namespace channel_placement
