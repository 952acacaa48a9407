// Test main of the alarm engine: one application object on the test's thread, which owns the
// sound output; the singletons are first made here, as the main window does.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/config/AppBasicConfig.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CAppBasicConfig::Instance();
    CAppNetTriggerCtrl::Instance();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CAppNetTriggerCtrl::Release();
    return result;
}
