// Widget tests run in one QApplication with the skin's style sheet and a small language file.
#include <gtest/gtest.h>

#include <QApplication>

#include "corvane/skin/SkinResources.h"
#include "lexora/Lexora.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

void UseTestLanguage(unsigned long languageId)
{
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(KORVEL_TEST_DATA_DIR, languageId);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyleSheet(SkinResources::StyleSheet());
    UseTestLanguage(0x409);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    LANGUAGE_SRC_Quit();
    return result;
}
