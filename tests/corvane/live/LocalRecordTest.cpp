// Manual recording handles: numbered from 67, kept per channel in the order given out.
#include <gtest/gtest.h>

#include "corvane/live/StreamLocalStorageManager.h"

TEST(LocalRecord, HandlesPerChannel)
{
    typedef CStreamLocalStorageManager::RecordTable Table;
    CStreamLocalStorageManager m;
    EXPECT_EQ(m.OpenManualRecord(10), 67u);
    EXPECT_EQ(m.OpenManualRecord(10), 68u); // a second cell on the same channel
    EXPECT_EQ(m.OpenManualRecord(5), 69u);
    EXPECT_EQ(m.ManualRecords(), (Table{{5, {69}}, {10, {67, 68}}}));

    m.CloseManualRecord(67);
    EXPECT_EQ(m.ManualRecords(), (Table{{5, {69}}, {10, {68}}}));
    for (unsigned never : {67u, 66u, 70u, 0u})
        m.CloseManualRecord(never);
    EXPECT_EQ(m.ManualRecords(), (Table{{5, {69}}, {10, {68}}}));
    m.CloseManualRecord(68);
    EXPECT_EQ(m.ManualRecords(), (Table{{5, {69}}}));
    EXPECT_EQ(m.OpenManualRecord(10), 70u); // never reused
    EXPECT_EQ(m.ManualRecords(), (Table{{5, {69}}, {10, {70}}}));
}
