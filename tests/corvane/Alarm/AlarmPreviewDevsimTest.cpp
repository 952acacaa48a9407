// The alarm-preview view against the simulated recorder: a preview notice pops the hidden view
// up and plays the channel in window 0; a snapshot of five saves five pictures; a picture of the
// view in both languages goes to build/screenshots/ for review.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>

#include <atomic>
#include <cstdio>

#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tests/corvane/Alarm/AlarmViewFixture.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tools/devsim/DevSim.h"

using namespace alarm_view_test;
using Iterator = CAlarmPreviewOPCtrl::CAlarmPreviewIterator;
using live_view_test::FrameCounter;

namespace {

// The parameter is the language, so the whole path from notice to saved picture runs once in
// English and once in Chinese.
class AlarmPreviewDevsimTest : public AlarmViewTest, public ::testing::WithParamInterface<const char*>
{
protected:
    unsigned Channels() override { return 4; }
    std::vector<std::string> StreamNames() override { return {"D1", "CIF"}; }
    // Real decoded frames are needed below, so the streams are not faked here but come from the
    // simulated recorder.
    bool FakeNet() override { return false; }
    bool Simulated() override { return true; }

    void SetUp() override
    {
        // Language and style are set before the base fixture comes up, so that texts looked up
        // from then on are in the chosen language. 0x804 is simplified Chinese, 0x409 US English.
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", std::string(GetParam()) == "zh" ? 0x804 : 0x409);
        qApp->setStyleSheet(SkinResources::StyleSheet());
        AlarmViewTest::SetUp();
        ASSERT_TRUE(ConnectRecorder());
    }
    void Release() override
    {
        AlarmViewTest::Release();
        // The language is global to the process; without this a test that runs later would inherit
        // Chinese texts.
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    }
};

} // namespace

TEST_P(AlarmPreviewDevsimTest, APreviewNoticePopsTheViewUpAndPlaysTheChannel)
{
    SetPreview(1, 0, 4);
    CMonitorViewManager::Instance()->SwitchViewMode(kView, CViewElement::MODE_TAB);
    CMonitorViewManager::Instance()->HideView(kView);
    Notice(Ch(2));
    // A notice only waits in the pending list. The tick brings the view forward and opens the
    // stream, and calling it directly avoids waiting for the timer.
    tiles->slot_OnTimer();
    ASSERT_TRUE(Element()->IsFloatingMode());
    ASSERT_TRUE(Element()->IsShowView());
    ASSERT_EQ(Shown(4), (std::vector<unsigned>{Ch(2), 0, 0, 0}));
    FrameCounter counter;
    CPlayerManager::Instance()->AddObserver(op->PortOf(0), &counter);
    // The iterator answers from a copy taken when it is built, so each round needs a new one to
    // see the picture arrive. GetNext must come before the first question.
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        Iterator it(op, 0);
        it.GetNext();
        return it.IsHasImage(0) && counter.frames >= 10;
    }, 15000));
    // The counter lives on the stack and must be off the port before the test ends.
    CPlayerManager::Instance()->DeleteObserver(op->PortOf(0), &counter);

    // The view's floating window, for review.
    QWidget* shown = tiles->window();
    shown->resize(1024, 768);
    // The resize and the repaint need a few rounds of events before the window is grabbed.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(KORVEL_SCREENSHOT_DIR);
    // The language in the name keeps the second run from overwriting the first picture.
    const QString shot = QString(KORVEL_SCREENSHOT_DIR "/alarm-preview_%1.png").arg(GetParam());
    EXPECT_TRUE(shown->grab().save(shot)) << shot.toStdString();

    // A snapshot of five: five files, each with its alert.
    QTemporaryDir pictures;
    _tagSnap_Frame_Num count{5};
    _tagPath_Info paths{};
    std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s", pictures.path().toUtf8().constData());
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_SNAP_FRAME_COUNT, CONFIGPACK_STRUCT::OPERATOR_MODIFY, count);
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, paths);
    CLocalConfigManager::Instance()->Update(&pack);
    // Alerts left from earlier would otherwise be counted with the five expected below.
    AlertMessageBox::clear();
    op->GetDisplayWndManager()->SetCurSel(0);
    tiles->slot_Snap();
    auto files = [&] { return QDir(pictures.path()).entryList({"*.bmp"}, QDir::Files); };
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return files().size() >= 5;
    }, 15000));
    // The wait above ends at the fifth file. These extra rounds let late alerts arrive and would
    // let a sixth file show up, so the exact counts mean something.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(files().size(), 5);
    // No alert box exists until something is reported; the empty text then fails the count instead
    // of crashing.
    const QString alerts = AlertMessageBox::instance() ? AlertMessageBox::instance()->textArea()->toPlainText() : QString();
    EXPECT_EQ(alerts.count(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_SUCCESS_AND_PATH")), 5) << alerts.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, AlarmPreviewDevsimTest, ::testing::Values("en", "zh"));
