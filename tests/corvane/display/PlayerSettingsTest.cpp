// What the players read of the local settings: the keep-ratio flag and the state pictures' folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/BEX_FileStream.h"
#include "corvane/display/BEX_RealStreamPlay.h"
#include "tests/corvane/display/PlayerTestUtil.h"

using namespace pt;

TEST_F(PlayerTest, KeepRatioIsReadOnceWhenThePlayerIsMade)
{
    CBEX_RealStreamPlay noSettings;
    EXPECT_FALSE(noSettings.KeepsRatio()) << "no settings item";

    QTemporaryDir dir;
    CConfigPaths::SetProgramFolder(dir.path());
    CCfgItemFactory_MC items;
    auto writeProportion = [&](int value) {
        QFile ini(dir.filePath("AppBasicCfg.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[VIDEO_PARAMETER]\nVideo_Display_Proportion=%1\n").arg(value).toUtf8());
    };
    // No file: the item holds its default, 3, which fills the window.
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&items), 0);
    CLocalConfigManager::Instance()->LoadConfig();
    CBEX_FileStream_Intelligent fills;
    EXPECT_FALSE(fills.KeepsRatio());
    writeProportion(4);
    CLocalConfigManager::Instance()->LoadConfig();
    CBEX_RealStreamPlay keeps;
    EXPECT_TRUE(keeps.KeepsRatio());
    EXPECT_FALSE(fills.KeepsRatio()) << "a later change does not reach a made player";
    // Attach hands the flag to the library.
    keeps.Initial(0);
    keeps.Attach(100, handle, 0);
    const auto ratio = zorvan_fake::CallsOf("ZORVAN_OriginalRatioModel");
    ASSERT_EQ(ratio.size(), 1u);
    EXPECT_EQ(ratio[0].args[1], 1);
    keeps.Quit();
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    CConfigPaths::SetProgramFolder(QString());
}


TEST_F(PlayerTest, InitialRegistersTheFifteenStatePictures)
{
    QTemporaryDir dir;
    CConfigPaths::SetProgramFolder(dir.path());
    Manager();
    const auto calls = zorvan_fake::CallsOf("ZORVAN_SetStatePicture");
    ASSERT_EQ(calls.size(), 15u);
    const int ids[] = {0x100, 0x200, 0x201, 0x202, 0x203, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308, 0x309};
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(calls[i].args[0], ids[i]);
        EXPECT_EQ(calls[i].text.rfind((dir.path() + "/skin/").toStdString(), 0), 0u) << calls[i].text;
    }
    EXPECT_EQ(calls[4].text, (dir.path() + "/skin/ZoomState_16.ico").toStdString());
    EXPECT_EQ(calls[5].text, (dir.path() + "/skin/playSpeed_1-32.ico").toStdString());
    CConfigPaths::SetProgramFolder(QString());
}
