// Fixture of the internals tests: a fresh node manager per test, and after it the check that
// every node was released.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackFixture.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/Singleton.h"
#include "tandrel/DeviceManager.h"
#include "tandrel/Tandrel.h"

namespace tandrel_test {

class TreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CDebugLog::SetSink([this](CDebugLog::Kind, const char* text, const char*, int) { logs.push_back(text); });
        TANDREL_Initial(0x1201);
        TANDREL_AddNodeUpdateObserver(&observer);
    }

    void TearDown() override
    {
        TANDREL_DelNodeUpdateObserver(&observer);
        TANDREL_Quit();
        CDebugLog::SetSink(CDebugLog::Sink());
        CDeviceManager::m_LocalNodeRecLock.Lock();
        EXPECT_TRUE(CDeviceManager::m_LocalNodeResource.empty()) << "nodes left alive";
        CDeviceManager::m_LocalNodeRecLock.Unlock();
    }

    static CDeviceManager* Manager() { return CSingleton<CDeviceManager>::Instance(); }

    void Apply(PackBuilder& b) { TANDREL_UpdateNodeInfo(&b.Pack()); }

    RecordingObserver observer;
    std::vector<std::string> logs;
};

} // namespace tandrel_test
