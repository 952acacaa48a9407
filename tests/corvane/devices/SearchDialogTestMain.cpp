// Dialog tests run in one QApplication with a language file whose texts are their keys.
#include <gtest/gtest.h>

#include <QApplication>

#include "corvane/skin/SkinResources.h"
#include "lexora/Lexora.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyleSheet(SkinResources::StyleSheet());
    LANGUAGE_SRC_Initial(KORVEL_TEST_DATA_DIR, 0x409);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    LANGUAGE_SRC_Quit();
    return result;
}
