#pragma once

// What the real live control needs to open cells without a network: channels of one recorder in
// the node tree, the stream library with the tasks' runs taken by a recording fake, and players
// for the recorder's type. Set up after the view manager's fixture, torn down after it.
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "tests/corvane/live/LiveTestSupport.h"

class CLiveVideoOPCtrl;

class LiveStreams
{
public:
    static const unsigned int kDevice = 600;
    static unsigned int channel(unsigned int n) { return kDevice + 1 + n; }

    void SetUp(unsigned int channels);
    void TearDown();
    // Opens the channel's main stream in the cell; the cell shows no picture until reported open.
    static bool open(CLiveVideoOPCtrl* control, unsigned int channel, int cell);
    // The cell's stream reported open, as the stream library reports it.
    static void reportOpened(CLiveVideoOPCtrl* control, int cell);

private:
    FakeNetCalls m_net;
    CStreamCtrlConcreteFactory m_players;
};
