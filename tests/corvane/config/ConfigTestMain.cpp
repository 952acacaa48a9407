// One application object for the whole program: notices, queued slots and message boxes need it.
#include <QApplication>

#include <gtest/gtest.h>

#include "lexora/Lexora.h"
#include "platform/pwhash/PwHash.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    PwHash::SetCostForTests(1, 1);
    return RUN_ALL_TESTS();
}
