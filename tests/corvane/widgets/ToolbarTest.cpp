/*
 * Drives a video toolbar, the floating bars of a tile area and a volume popup through clicks,
 * hand-made mouse events and direct calls, then reads back geometry, style sheets, action
 * visibility and signals. The floating bars take the abilities of a channel from a node tree that
 * the fixture loads once for its suite. The popup is checked against the volume that the media
 * library reports. Both fixtures therefore start their library before the first test of the suite
 * and quit it after the last.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <vector>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/widgets/AudioCtrlDlg.h"
#include "corvane/widgets/VideoToolbar.h"
#include "layer3_abstract/ConfigPack.h"
#include "platform/zorvan/zorvan.h"
#include "tandrel/Tandrel.h"

// ---- VideoToolbar

TEST(WidgetsVideoToolbar, GroupSelectionAndPlainButtons)
{
    VideoToolbar bar;
    // The numbers after the picture are ID, group and value. Buttons of one nonzero group exclude
    // each other; group 0 makes a plain button that is never selected.
    ToolbarButton* one = bar.addItem(":/skin/1-1.png", 1, 1, 1);
    ToolbarButton* four = bar.addItem(":/skin/1-4.png", 4, 1, 4);
    ToolbarButton* stop = bar.addItem(":/skin/PB_stop.png", 9, 0, 0);
    ToolbarButton* other = bar.addItem(":/skin/PB_play.png", 10, 2, 0);
    ToolbarButton* twin = bar.addItem(":/skin/1-16.png", 4, 1, 16);
    bar.addSpacer(20);
    QWidget* custom = new QWidget;
    bar.addItem(60, custom);
    EXPECT_EQ(bar.height(), 40);
    EXPECT_EQ(four->geometry(), QRect(43, 2, 43, 36));
    // Items are laid out from the left in the order they were added: five buttons of 43 pixels and
    // the spacer of 20 put the custom widget at x = 235.
    EXPECT_EQ(custom->geometry(), QRect(5 * 43 + 20, 2, 60, 36));
    // The spacer and the custom widget take up room but are not listed as buttons.
    EXPECT_EQ(bar.ItemAll().size(), 5);
    EXPECT_EQ(bar.itemAt(4), four);  // the first of a doubled ID
    EXPECT_EQ(bar.itemAt(77), nullptr);
    EXPECT_EQ(twin->value(), 16);
    bar.show();

    QSignalSpy clicked(&bar, &VideoToolbar::sig_clicked);
    QTest::mouseClick(one, Qt::LeftButton);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(one->isSelect());
    EXPECT_TRUE(other->isSelect());
    QTest::mouseClick(four, Qt::LeftButton);
    EXPECT_TRUE(four->isSelect());
    EXPECT_FALSE(one->isSelect());
    EXPECT_TRUE(other->isSelect());  // another group keeps its selection
    // The slices are top, right, bottom and left. Cutting 86 on the right and 43 on the left
    // leaves the second of four frames, each 43 wide, which is the selected look.
    EXPECT_TRUE(four->styleSheet().contains("0 86 0 43"));
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_FALSE(stop->isSelect());
    EXPECT_TRUE(stop->styleSheet().contains(":hover"));  // still its four-rule sheet
    EXPECT_TRUE(four->isSelect());
    // All four clicks are reported, also the one on the plain button, which changed no selection.
    ASSERT_EQ(clicked.size(), 4);
    EXPECT_EQ(clicked[3][0].value<ToolbarButton*>(), stop);

    // A null default clears the selection of every group: until here one button was selected in
    // group 1 and another in group 2.
    bar.setDefault(nullptr);
    for (ToolbarButton* b : bar.ItemAll())
        EXPECT_FALSE(b->isSelect());
}

TEST(WidgetsVideoToolbar, SheetsOfTheStates)
{
    ToolbarButton b(":/skin/1-4.png", 1, 1, 4);
    EXPECT_EQ(b.styleSheet(), QString("ToolbarButton{ border-image: url(:/skin/1-4.png) 0 43 0 86 }"));
    b.setEnabled(false);
    b.setSelect(true);
    EXPECT_TRUE(b.styleSheet().contains("0 86 0 43"));  // selected frame although disabled
    // Qt reports a change of the enabled state only when it really changes, so the button is
    // enabled first to make the next call count.
    b.setEnabled(true);
    b.setEnabled(false);
    EXPECT_TRUE(b.styleSheet().contains("0 0 0 129"));  // a change of the enabled state wins
    ToolbarButton plain(":/skin/PB_stop.png", 2, 0, 0);
    EXPECT_TRUE(plain.styleSheet().contains(":hover"));
    plain.setSelect(true);
    EXPECT_FALSE(plain.isSelect());
}

// ---- floating toolbars with the capability table and the node tree

namespace {

// Receives what the floating bar triggers. Only the close slot leaves a trace, a count that a test
// can read. Q_OBJECT in a source file is the reason for the .moc include at the end.
class TileArea : public QWidget
{
    Q_OBJECT
public:
    int closed = 0;
public slots:
    void slot_ClosePreview() { ++closed; }
    void slot_Snap() {}
    void slot_PTZCtrl() {}
    void slot_PTZTalkBack() {}
    void slot_CarmeraConfig() {}
    void slot_zoomOut() {}
    void slot_DispalyWithWindowSize() {}
};

// For plain structs only, since memset would destroy a class with members of its own. Character
// arrays start out as zero-terminated empty strings.
template <class T>
T zeroed()
{
    T r;
    std::memset(&r, 0, sizeof r);
    return r;
}

class WidgetsFloatingBars : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the tests share this node tree and must
    // leave it unchanged.
    static void SetUpTestSuite()
    {
        TANDREL_Initial(0x1201);
        // Device 5 with channels 51 (PTZ and audio) and 52 (neither); the device can talk.
        // Device 6 cannot talk; its channel 61 has the defaults (PTZ, no audio).
        std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> devices;
        std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
        for (unsigned int id : {5u, 6u}) {
            auto device = zeroed<CONFIGPACK_STRUCT::_ncfg_device_info>();
            device.nodeID = id;
            device.nodeType = 0x102;
            device.channelCount = id == 5 ? 2 : 1;
            devices.push_back(device);
            for (unsigned int n = 0; n < device.channelCount; ++n) {
                auto ch = zeroed<CONFIGPACK_STRUCT::_ncfg_device_ch_info>();
                ch.deviceID = id;
                ch.channelNumber = n;
                // Gives 51 and 52 for device 5 and 61 for device 6, the numbers the tests pass to
                // the bars.
                ch.nodeID = id * 10 + 1 + n;
                channels.push_back(ch);
            }
        }
        std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info> texts;
        auto text = [&texts](unsigned int nodeID, const char* info) {
            auto r = zeroed<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>();
            r.nodeID = nodeID;
            // Copies at most one byte less than the field holds, so the zero in the last byte
            // still ends a text that is too long.
            std::strncpy(r.streamInfo, info, sizeof(r.streamInfo) - 1);
            texts.push_back(r);
        };
        // Devices and channels share this list and are told apart by node ID: the last record
        // belongs to device 6. Channel 61 gets no record, which is how it comes to have the
        // defaults.
        text(51, "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>");
        text(52, "<PTZEnable>0</PTZEnable><AUDIO>0</AUDIO>");
        text(6, "<nofunc>t</nofunc>");
        CConfigPack pack;
        const unsigned int dest = 0;
        pack.AddListItemInfo(devices, 513, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        pack.AddListItemInfo(channels, 514, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        pack.AddListItemInfo(texts, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        TANDREL_UpdateNodeInfo(&pack);
    }
    static void TearDownTestSuite()
    {
        TANDREL_Quit();
    }
    TileArea area;
};

} // namespace

TEST_F(WidgetsFloatingBars, ButtonsFollowTheCapabilities)
{
    CTXBar bar(&area);
    // The bar stays hidden in these tests. The checks below still work because an action's
    // isVisible() is its own flag and does not depend on the bar being on screen.
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(bar.soundClosedAction()->isVisible());
    bar.UpdateButtonState(51);
    EXPECT_TRUE(bar.ptzAction()->isVisible());
    EXPECT_TRUE(bar.talkbackAction()->isVisible());
    EXPECT_TRUE(bar.audioAvailable());
    EXPECT_TRUE(bar.soundOpenedAction()->isVisible());
    EXPECT_FALSE(bar.soundClosedAction()->isVisible());
    // The result tells whether the channel has audio, not the state asked for: it is true here for
    // "off" and false for "on" with channel 52 below.
    EXPECT_TRUE(bar.SetAudioBtnState(false));
    EXPECT_FALSE(bar.soundOpenedAction()->isVisible());
    EXPECT_TRUE(bar.soundClosedAction()->isVisible());

    // The same bar is used again, so anything left over from channel 51 would show up here.
    bar.UpdateButtonState(52);
    EXPECT_FALSE(bar.ptzAction()->isVisible());
    EXPECT_TRUE(bar.talkbackAction()->isVisible());  // the device's talkback
    EXPECT_FALSE(bar.audioAvailable());
    EXPECT_FALSE(bar.SetAudioBtnState(true));
    EXPECT_FALSE(bar.soundOpenedAction()->isVisible());
    EXPECT_FALSE(bar.soundClosedAction()->isVisible());
    EXPECT_TRUE(bar.SetRecBtnState(true));

    bar.UpdateButtonState(61);
    EXPECT_TRUE(bar.ptzAction()->isVisible());
    EXPECT_FALSE(bar.talkbackAction()->isVisible());
    EXPECT_FALSE(bar.audioAvailable());
}

TEST_F(WidgetsFloatingBars, UnknownChannelHidesPtzTalkAndSound)
{
    CTXBar bar(&area);
    // Shows the actions first, so that the unknown channel has something to hide.
    bar.UpdateButtonState(51);
    bar.UpdateButtonState(99);
    EXPECT_FALSE(bar.ptzAction()->isVisible());
    EXPECT_FALSE(bar.talkbackAction()->isVisible());
    EXPECT_FALSE(bar.soundOpenedAction()->isVisible());
    EXPECT_FALSE(bar.soundClosedAction()->isVisible());
    EXPECT_FALSE(bar.SetAudioBtnState(true));
}

TEST_F(WidgetsFloatingBars, PopupSwitchesTheSoundButtons)
{
    CTXBar bar(&area);
    bar.UpdateButtonState(51);
    QSignalSpy forwarded(&bar, &CTXBar::sig_AudioStatuChange);
    // The click changes the popup, which tells the bar; the bar swaps its two sound actions and
    // passes the new state on through its own signal.
    bar.audioPopup()->soundButton()->click();  // sound off
    ASSERT_EQ(forwarded.size(), 1);
    EXPECT_FALSE(forwarded[0][0].toBool());
    EXPECT_TRUE(bar.soundClosedAction()->isVisible());
    EXPECT_FALSE(bar.soundOpenedAction()->isVisible());
    EXPECT_FALSE(bar.audioPopup()->slider()->isSoundOn());

    PlaybackTXBar playback;
    // The state asked for is "on", yet both actions stay hidden because channel 52 has no audio.
    playback.UpdateAudioState(52, true);
    EXPECT_FALSE(playback.soundOpenedAction()->isVisible());
    EXPECT_FALSE(playback.soundClosedAction()->isVisible());
    playback.UpdateAudioState(51, false);
    EXPECT_TRUE(playback.soundClosedAction()->isVisible());
    QSignalSpy closeSpy(&playback, &PlaybackTXBar::sig_Close);
    // Both bars must keep a push button for closing as their first action, because the cast does
    // not check the type.
    static_cast<QPushButton*>(playback.widgetForAction(playback.actions()[0]))->click();
    EXPECT_EQ(closeSpy.size(), 1);
    static_cast<QPushButton*>(bar.widgetForAction(bar.actions()[0]))->click();
    EXPECT_EQ(area.closed, 1);
}

// ---- volume popup against the media library's volume

namespace {

class WidgetsVolume : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZORVAN_Initial(); }
    static void TearDownTestSuite() { ZORVAN_Quit(); }
    // Asks the library itself, so a slider that only changed its own picture would not pass.
    static int libraryVolume()
    {
        unsigned short v = 0;
        ZORVAN_GetVolume(v);
        return v;
    }
    // Presses and releases at height y of the slider, where 0 is the top and so the full volume.
    void press(int y)
    {
        QTest::mousePress(popup.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(10, y));
        QTest::mouseRelease(popup.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(10, y));
    }
    CAudioCtrlDlg popup;
};

} // namespace

TEST_F(WidgetsVolume, PressesSetTheLibraryVolumeAndClamp)
{
    popup.show();
    ASSERT_EQ(popup.slider()->geometry(), QRect(10, 15, 20, 64));
    // The level is a distance from the top: 64 - 44.8 = 19.2, kept as 19.
    EXPECT_EQ(popup.slider()->level(), 19);  // volume 70 shown at H - 0.7 H
    // The volume is (64 - y) * 100 / 64, so y = 16 gives 48 * 100 / 64 = 75. Presses above or
    // below the bar end at 100 or 0.
    const struct { int y; int volume; } cases[] = {{0, 100}, {64, 0}, {32, 50}, {-40, 100}, {200, 0}, {16, 75}};
    for (const auto& c : cases) {
        press(c.y);
        EXPECT_EQ(libraryVolume(), c.volume) << "y " << c.y;
        EXPECT_EQ(popup.slider()->volume(), c.volume);
    }
    // A drag beyond the bar clamps too.
    QTest::mousePress(popup.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    // A move has no button that caused it, but it must carry the left button as held down to count
    // as a drag.
    QMouseEvent move(QEvent::MouseMove, QPoint(10, -100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup.slider(), &move);
    EXPECT_EQ(libraryVolume(), 100);
    EXPECT_EQ(popup.slider()->level(), 0);
}

TEST_F(WidgetsVolume, SoundOffIgnoresTheMouse)
{
    popup.show();
    press(0);
    ASSERT_EQ(libraryVolume(), 100);
    popup.soundButton()->click();
    EXPECT_FALSE(popup.isSoundOn());
    // With the sound on, a press at the bottom would set 0.
    press(64);
    EXPECT_EQ(libraryVolume(), 100);
    EXPECT_EQ(popup.slider()->level(), 0);
    popup.slider()->UpdateVolume(32);  // the direct call works also when off
    EXPECT_EQ(libraryVolume(), 50);
}

TEST_F(WidgetsVolume, LeavingTheBoundingRectangleCloses)
{
    popup.show();
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 5), popup.mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&popup, &move);  // a null rectangle: the first move closes it
    EXPECT_FALSE(popup.isVisible());

    // The rectangle is in screen coordinates. The event made above points 5 pixels inside its
    // corner, so sending it again now leaves the popup open.
    popup.setBoundingRect(QRect(popup.mapToGlobal(QPoint(0, 0)), QSize(100, 200)));
    popup.show();
    QApplication::sendEvent(&popup, &move);
    EXPECT_TRUE(popup.isVisible());
    // The local point is the same as before and only the screen position differs, 300 against a
    // width of 100. So it is the screen position that decides.
    QMouseEvent outside(QEvent::MouseMove, QPoint(5, 5), popup.mapToGlobal(QPoint(300, 5)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&popup, &outside);
    EXPECT_FALSE(popup.isVisible());
}

#include "ToolbarTest.moc"
