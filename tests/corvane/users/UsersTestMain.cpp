// The users and schedules tests run in one QApplication with the skin and the English texts.
#include <gtest/gtest.h>

#include <QApplication>

#include "corvane/skin/SkinResources.h"
#include "lexora/Lexora.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyleSheet(SkinResources::StyleSheet());
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    LANGUAGE_SRC_Quit();
    return result;
}
