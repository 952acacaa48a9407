// Test main of the alarm list: one widget application, the language texts of the tree.
#include <gtest/gtest.h>

#include <QApplication>

#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "lexora/Lexora.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    CAppBasicConfig::Instance();
    CAppNetTriggerCtrl::Instance();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CAppNetTriggerCtrl::Release();
    return result;
}
