// Test main of the device pages: one application object, the language texts of the tree.
#include <gtest/gtest.h>

#include <QApplication>

#include "lexora/Lexora.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
