// Drawing into the cell widget on the GUI thread (offscreen platform), overlays and sound with Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>

#include "tests/platform/zorvan/ZorvanTestUtil.h"

using namespace zt;
using zorvan_testing::ScalePath;

namespace {

// Stands for the cell's picture widget: counts its own paints and, like the cell, asks for a
// video redraw after each of them.
class Cell : public QLabel {
public:
    explicit Cell(QWidget* parent) : QLabel(parent) {}
    int ownPaints = 0;
    // Zero stands for no port yet; the cell then asks for no redraw.
    int port = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++ownPaints;
        QLabel::paintEvent(e);
        // The request is queued, so it runs from the event loop after this paint has returned.
        // With the cell as context object, Qt drops it if the cell is deleted first.
        QTimer::singleShot(0, this, [this] {
            if (port)
                ZORVAN_RefreshPlay(port);
        });
    }
};

// Paints and queued calls are handled on this thread, so the events must be processed before each
// look at the condition; waiting without that would block the very work being waited for.
bool GuiWait(const std::function<bool()>& cond, int limitMs = 5000)
{
    return WaitFor([&] {
        QCoreApplication::processEvents();
        return cond();
    }, limitMs);
}

// The condition is false each time, so events are handled for the whole period. The result says
// nothing and is dropped.
void Spin(int ms)
{
    GuiWait([] { return false; }, ms);
}

bool Dark(QRgb c)
{
    return qRed(c) < 20 && qGreen(c) < 20 && qBlue(c) < 20;
}

// The margins are wide because the colours have been through video coding, conversion and scaling:
// 208, 48, 48 still passes as red.
bool Red(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool Blue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

class ZorvanGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is chosen before ZORVAN_Initial; the sound test quits first in order to
        // choose another.
        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
        ASSERT_TRUE(ZORVAN_Initial());
        top = new QWidget;
        top->resize(340, 260);
        cell = new Cell(top);
        // The cell has the size of the 320 x 240 clips, so unless a test resizes it, a pixel of
        // Shot() has the same coordinates as in the picture.
        cell->setGeometry(10, 10, 320, 240);
        cell->winId(); // a native child, as the display cells are
        top->show();
        // A window that is not yet exposed gets no ordinary paints, so the tests must not start
        // before this.
        ASSERT_TRUE(GuiWait([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
        ASSERT_TRUE(ZORVAN_CreatePort(port));
        cell->port = port;
        ZORVAN_SetStreamOpenMode(port, ZORVAN_MODE_LIVE);
        ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    }
    void TearDown() override
    {
        // The forced path is a global setting and would otherwise carry over into the next test.
        zorvan_testing::ForceScalePath(ScalePath::Auto);
        ZORVAN_Quit();
        // Deletes the cell too, as its child. It comes after ZORVAN_Quit, so the widget is still
        // there while the ports are shut down.
        delete top;
    }
    void *Handle() { return reinterpret_cast<void*>(cell->winId()); }
    // The assertions here end only this helper and not the test that called it.
    void PlayClip(const char* clip = "h264_alaw.mkv")
    {
        ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
        ASSERT_TRUE(ZORVAN_Play(port, Handle()));
        FeedAll(port, VideoOnly(clip));
        // The log counts from the start of the test, so waiting for exactly 50 works only for the
        // first clip of a test. Fifty callbacks mean that the pictures were presented, not that
        // they were painted; tests that read pixels therefore also wait for the painted counter.
        ASSERT_TRUE(GuiWait([&] { return log.Count() == 50; }));
    }
    // grab() makes the cell paint itself into a pixmap, so taking a shot runs the painting code,
    // and with it the scaling and the draw callback, on the spot.
    QImage Shot() { return cell->grab().toImage(); }
    void LandOnlyInsideTheCell(zorvan_testing::ScalePath path);

    QWidget* top = nullptr;
    Cell* cell = nullptr;
    int port = 0;
    FrameLog log;
};

} // namespace

TEST_F(ZorvanGuiTest, PlayFindsTheWidgetByItsNativeHandle)
{
    // A handle that belongs to no widget is refused, whereas no handle at all is accepted.
    EXPECT_FALSE(ZORVAN_Play(port, reinterpret_cast<void*>(uintptr_t(0x7FFFFFF0))));
    EXPECT_TRUE(ZORVAN_Play(port, nullptr)) << "no window is no error";
    EXPECT_TRUE(ZORVAN_Play(port, Handle()));
}

TEST_F(ZorvanGuiTest, PicturesArePaintedScaledWithoutTheWidgetsOwnPaint)
{
    cell->resize(200, 150); // the picture is scaled to the widget, not shown at 320 x 240
    Spin(20);
    // Read after the paints caused by the resize have been handled; from here on the widget's own
    // count must stand still.
    const int own = cell->ownPaints;
    PlayClip();
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > 0; }));
    const QImage shot = Shot();
    EXPECT_EQ(shot.size(), QSize(200, 150));
    EXPECT_FALSE(Dark(shot.pixel(100, 75)));
    EXPECT_FALSE(Dark(shot.pixel(2, 2))) << "filled: no bars";
    EXPECT_EQ(cell->ownPaints, own) << "the widget's paintEvent never runs while the layer paints";
    EXPECT_GT(Counters(port).scaled, 0u);
    const auto latencies = zorvan_testing::TakePaintLatencies(port);
    EXPECT_FALSE(latencies.empty());
}

TEST_F(ZorvanGuiTest, IdleWindowGetsNoPaintsAndRefreshRedrawsWithoutCallback)
{
    PlayClip();
    Spin(50);
    // The cell asks for a redraw after each of its own paints. If painting a picture also ran the
    // cell's paintEvent, each paint would bring the next; a count that stands still over the
    // second Spin shows that this circle does not arise.
    const auto settled = Counters(port);
    Spin(100);
    EXPECT_EQ(Counters(port).painted, settled.painted) << "no refresh loop";
    ASSERT_TRUE(ZORVAN_RefreshPlay(port));
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted == settled.painted + 1; }));
    // The same picture is scaled again for the redraw, once.
    EXPECT_EQ(Counters(port).scaled, settled.scaled + 1);
    EXPECT_EQ(log.Count(), 50u) << "a redraw calls no frame callback";
}

TEST_F(ZorvanGuiTest, HiddenWindowCostsNoScalingAndShowsTheLastPictureWhenShown)
{
    cell->hide();
    PlayClip();
    Spin(30);
    auto c = Counters(port);
    EXPECT_EQ(c.presented, 50u) << "frames still reach the callback";
    EXPECT_EQ(c.scaled, 0u);
    EXPECT_EQ(c.painted, 0u);
    cell->show();
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted == 1; }));
    // Fifty pictures passed while the cell was hidden, but only the last one is scaled when it
    // appears.
    EXPECT_EQ(Counters(port).scaled, 1u);
    EXPECT_FALSE(Dark(Shot().pixel(160, 120)));

    // A minimised top level is not seen either.
    top->showMinimized();
    Spin(30);
    // Showing the cell and taking the shot have moved the counters, so the baseline is taken
    // again.
    c = Counters(port);
    FeedAll(port, VideoOnly("h264_small.mkv", 500));
    ASSERT_TRUE(GuiWait([&] { return log.Count() == 100; }));
    EXPECT_EQ(Counters(port).scaled, c.scaled);
}

TEST_F(ZorvanGuiTest, ParkedOnePixelCellCostsNothingAndShowsThePictureWhenItLeaves)
{
    int draws = 0;
    ZORVAN_SetDrawFun(port, [](int, void*, void* user) { ++*static_cast<int*>(user); }, &draws);
    PlayClip();
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > 0; }));

    // Parked as a split screen parks a cell: shown, 1 x 1 at the origin.
    cell->setGeometry(0, 0, 1, 1);
    Spin(30);
    // The Spin before this lets paints queued for the full-sized cell finish, so that they are not
    // charged to the parked one.
    const auto parked = Counters(port);
    const int drawsParked = draws;
    FeedAll(port, VideoOnly("h264_small.mkv", 500));
    ASSERT_TRUE(GuiWait([&] { return log.Count() == 100; })) << "frames still reach the callback";
    cell->update(); // a repaint, as a move of the cell asks for
    Spin(30);
    const auto c = Counters(port);
    EXPECT_EQ(c.presented, parked.presented + 50);
    EXPECT_EQ(c.scaled, parked.scaled);
    EXPECT_EQ(c.painted, parked.painted);
    EXPECT_EQ(draws, drawsParked) << "no draw callback for a cell nobody sees";

    cell->setGeometry(10, 10, 320, 240);
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > c.painted; }));
    // One scaling only: the pictures passed over while the cell was parked are not made up for.
    EXPECT_EQ(Counters(port).scaled, c.scaled + 1);
    EXPECT_FALSE(Dark(Shot().pixel(160, 120))) << "the latest picture at once";
    EXPECT_GT(draws, drawsParked);
}

TEST_F(ZorvanGuiTest, KeepRatioLeavesBlackBarsAndFillDoesNot)
{
    // In a cell of 320 x 120 a 320 x 240 picture that keeps its ratio is 160 wide and covers
    // columns 80 to 239. Columns 5 and 314 therefore lie in the bars and column 160 in the
    // picture.
    cell->resize(320, 120);
    ASSERT_TRUE(ZORVAN_OriginalRatioModel(port, true));
    PlayClip();
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > 0; }));
    QImage shot = Shot();
    EXPECT_TRUE(Dark(shot.pixel(5, 60))) << "bar on the left";
    EXPECT_TRUE(Dark(shot.pixel(314, 60))) << "bar on the right";
    EXPECT_FALSE(Dark(shot.pixel(160, 60)));
    ASSERT_TRUE(ZORVAN_OriginalRatioModel(port, false));
    // No frame is fed after the switch, so it is the last picture that must be drawn again, now
    // over the full width.
    ASSERT_TRUE(GuiWait([&] { return !Dark(Shot().pixel(5, 60)); }));
}

TEST_F(ZorvanGuiTest, DisplayRegionIsCheckedAndClamped)
{
    PlayClip();
    // The sides are left, top, right, bottom. The first has its left equal to its right and the
    // second has them swapped, so neither has an area and both are refused. The last reaches
    // beyond all four edges and is cut back to the picture.
    const tagRECT empty{100, 100, 100, 200}, inverted{200, 10, 100, 20}, half{0, 0, 160, 120},
        past{-50, -50, 5000, 5000};
    EXPECT_FALSE(ZORVAN_SetDisplayRegion(port, 0, &empty, nullptr, true));
    EXPECT_FALSE(ZORVAN_SetDisplayRegion(port, 0, &inverted, nullptr, true));
    EXPECT_TRUE(ZORVAN_SetDisplayRegion(port, 0, &half, nullptr, true));
    EXPECT_TRUE(ZORVAN_SetDisplayRegion(port, 0, &past, nullptr, true)) << "clamped to the picture";
    // Starts at 400, 300, beyond the 320 x 240 picture, so nothing is left of it after clamping.
    const tagRECT outside{400, 300, 500, 400};
    EXPECT_FALSE(ZORVAN_SetDisplayRegion(port, 0, &outside, nullptr, true)) << "empty once clamped";
    // A null rectangle with the last argument false goes back to the whole picture.
    EXPECT_TRUE(ZORVAN_SetDisplayRegion(port, 0, nullptr, nullptr, false));
    const auto before = Counters(port).scaled;
    ASSERT_TRUE(GuiWait([&] { return Counters(port).scaled > before; })) << "the region redraws";
}

TEST_F(ZorvanGuiTest, FillShowsBothHalvesAndARegionOfTheRightHalfShowsOnlyBlue)
{
    PlayClip("redblue.mkv"); // 320 x 240: red left, blue right
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > 0; }));
    QImage shot = Shot();
    // The columns keep about ten pixels away from the seam at 160, where coding and scaling blend
    // the two colours.
    for (int x : {4, 80, 150})
        EXPECT_TRUE(Red(shot.pixel(x, 120))) << x;
    for (int x : {170, 240, 315})
        EXPECT_TRUE(Blue(shot.pixel(x, 120))) << x;
    // The right half is stretched over the whole cell, so column 8, red until now, turns blue.
    // That makes it the sign that the new region has been drawn.
    const tagRECT right{160, 0, 320, 240};
    ASSERT_TRUE(ZORVAN_SetDisplayRegion(port, 0, &right, nullptr, true));
    ASSERT_TRUE(GuiWait([&] { return Blue(Shot().pixel(8, 120)); }));
    shot = Shot();
    for (int x : {8, 80, 160, 240, 316})
        for (int y : {4, 120, 236})
            EXPECT_TRUE(Blue(shot.pixel(x, y))) << x << "," << y;
}

namespace {
// Marks pixels that nothing has painted; the red and the blue of the clips are far from it.
const QRgb kMagenta = qRgb(255, 0, 255);

// Rows y0..y1 and columns x0..x1 (exclusive) that are not magenta.
int Changed(const QImage& image, int x0, int y0, int x1, int y1)
{
    // The bounds are clipped to the image, since pixel() must not be asked for a point outside it.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x)
            n += image.pixel(x, y) != kMagenta ? 1 : 0;
    return n;
}

const char* PathName(ScalePath p)
{
    return p == ScalePath::Swscale ? "swscale" : p == ScalePath::PlanesFirst ? "planes first" : "argb first";
}

// Auto is left out, because each path here is forced and then compared with the path reported as
// used.
const ScalePath kPaths[] = {ScalePath::PlanesFirst, ScalePath::ArgbFirst, ScalePath::Swscale};
} // namespace

// The picture is scaled straight into whatever the cell paints on: it must land in the cell's
// rectangle and nowhere else (the scalers' vector stores may reach past a row's end), and follow
// the clip of a partial paint, on each way of scaling. Widths that are not multiples of 16 make
// vector code store past the row; the region rows make the scale 1:1, which takes other code.
TEST_F(ZorvanGuiTest, PicturesLandOnlyInsideTheCell)
{
    PlayClip("redblue.mkv"); // 320 x 240: red left, blue right
    for (const ScalePath path : kPaths) {
        SCOPED_TRACE(PathName(path));
        zorvan_testing::ForceScalePath(path);
        LandOnlyInsideTheCell(path);
    }
}

// Expects the clip to have been played and the path to be forced. It leaves the cell at 150 x 100
// with the region switched off, and it adds 50 frames to the log on each call.
void ZorvanGuiTest::LandOnlyInsideTheCell(ScalePath path)
{
    struct Case {
        int w;
        bool region; // the left w x 100 picture pixels, shown 1:1
    } cases[] = {{97, false}, {150, false}, {161, false}, {203, false}, {97, true}, {150, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << (c.region ? " 1:1" : " scaled"));
        // Showing w x 100 picture pixels in a cell of w x 100 needs no scaling; without the region
        // the whole 320 x 240 picture is squeezed into the same cell.
        const tagRECT left{0, 0, c.w, 100};
        ASSERT_TRUE(ZORVAN_SetDisplayRegion(port, 0, c.region ? &left : nullptr, nullptr, c.region));
        cell->resize(c.w, 100);
        const auto before = Counters(port).painted;
        ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > before; }));
        EXPECT_EQ(Counters(port).lastScalePath, path);
        // Into an image at an offset: the picture at the offset, the magenta around it kept.
        QImage canvas(c.w + 120, 180, QImage::Format_RGB32);
        canvas.fill(kMagenta);
        // For w = 97 the canvas is 217 wide and the cell covers columns 37 to 133 and rows 21 to
        // 120. That leaves 83 magenta columns on the right to catch anything written past the end
        // of a row.
        cell->render(&canvas, QPoint(37, 21));
        EXPECT_EQ(Changed(canvas, 37, 21, 37 + c.w, 121), c.w * 100) << "the whole cell";
        EXPECT_EQ(Changed(canvas, 37 + c.w, 0, canvas.width(), canvas.height()), 0) << "right";
        EXPECT_EQ(Changed(canvas, 0, 121, canvas.width(), canvas.height()), 0) << "below";
        // The strip to the left and the strip above share a corner that is counted twice, which
        // does no harm when the sum must be 0.
        EXPECT_EQ(Changed(canvas, 0, 0, 37, canvas.height()) + Changed(canvas, 0, 0, canvas.width(), 21), 0);
        EXPECT_TRUE(Red(canvas.pixel(37 + 2, 21 + 50)));
        // The regions are at most 150 wide and red reaches to column 160, so blue is in sight only
        // when the whole picture is shown.
        if (!c.region) {
            EXPECT_TRUE(Blue(canvas.pixel(37 + c.w - 2, 21 + 50)));
        }

        // A partial paint changes only what it was asked to.
        canvas.fill(kMagenta);
        cell->render(&canvas, QPoint(0, 0), QRegion(0, 0, c.w / 2, 50));
        // For w = 97 this is 48 x 50, or 2400 pixels. The count over the whole canvas must be the
        // same number, so the requested part is filled and nothing else is touched.
        EXPECT_EQ(Changed(canvas, 0, 0, c.w / 2, 50), (c.w / 2) * 50);
        EXPECT_EQ(Changed(canvas, 0, 0, canvas.width(), canvas.height()), (c.w / 2) * 50);
    }

    // In the window: a neighbour to the right and one below that only Qt paints.
    const int w = 150;
    cell->resize(w, 100);
    // Both neighbours touch the cell, so a write past its right or lower edge would land in them.
    // Being local, they are destroyed and leave their parent when this method returns, before the
    // fixture deletes that parent.
    QWidget right(top), below(top);
    for (QWidget* w : {&right, &below}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(kMagenta));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    right.setGeometry(cell->x() + w, cell->y(), 60, 100);
    below.setGeometry(cell->x(), cell->y() + 100, w, 40);
    right.show();
    below.show();
    Spin(30);
    ASSERT_TRUE(ZORVAN_SetDisplayRegion(port, 0, nullptr, nullptr, false));
    // The log has already grown by an amount that depends on how many paths have run, so the wait
    // is relative to it.
    const size_t seen = log.Count();
    FeedAll(port, VideoOnly("redblue.mkv", uint32_t(seen + 100)));
    ASSERT_TRUE(GuiWait([&] { return log.Count() == seen + 50; }));
    Spin(30);
    EXPECT_EQ(Counters(port).lastScalePath, path);
    // This takes the window with all its children, where Shot() would render the cell alone and
    // miss its neighbours.
    const QImage window = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Changed(window, right.x(), right.y(), right.x() + right.width(), right.y() + right.height()), 0);
    EXPECT_EQ(Changed(window, below.x(), below.y(), below.x() + below.width(), below.y() + below.height()), 0);
    EXPECT_TRUE(Red(window.pixel(cell->x() + 5, cell->y() + 50)));
    EXPECT_TRUE(Blue(window.pixel(cell->x() + w - 4, cell->y() + 50)));
}

// A full-range and a BT.709 camera show the colours they sent, as a limited-range BT.601 one
// does, whichever way the picture is scaled. Read with the wrong range or matrix, the red patch
// is off by 10 or more in some channel. libyuv's vector conversion caps the blue weight at 2.0
// where limited-range BT.709 wants 2.112: a strong blue of such a camera reads a little darker.
TEST_F(ZorvanGuiTest, ColoursFollowTheStreamsRangeAndMatrix)
{
    ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    ASSERT_TRUE(ZORVAN_Play(port, Handle()));
    // Odd in both directions. The seam lies near column 120, so the red samples stop at 100 and
    // the blue ones begin at 140.
    cell->resize(241, 137);
    struct Case {
        const char* clip;
        int blueOfBlue; // tolerance of the blue patch's blue channel
    } cases[] = {{"redblue_601.mkv", 7}, {"redblue_full.mkv", 7}, {"redblue_709.mkv", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const size_t seen = log.Count();
        // The three clips go one after another into the same open stream, so range and matrix have
        // to be followed when they change on the way.
        FeedAll(port, VideoOnly(c.clip, uint32_t(seen + 1)));
        ASSERT_TRUE(GuiWait([&] { return log.Count() == seen + 50; }));
        for (const ScalePath path : kPaths) {
            SCOPED_TRACE(PathName(path));
            // No new frame is needed for a path: the shot below paints the last picture again, and
            // that paint uses the forced path.
            zorvan_testing::ForceScalePath(path);
            const QImage shot = Shot();
            EXPECT_EQ(Counters(port).lastScalePath, path);
            for (int y : {20, 68, 116}) {
                for (int x : {20, 60, 100}) {
                    const QRgb px = shot.pixel(x, y);
                    // A tolerance of 7 allows for coding and rounding and stays below the error of
                    // 10 or more that a wrong range or matrix brings.
                    EXPECT_NEAR(qRed(px), 208, 7) << x << "," << y;
                    EXPECT_NEAR(qGreen(px), 48, 7) << x << "," << y;
                    EXPECT_NEAR(qBlue(px), 48, 7) << x << "," << y;
                }
                for (int x : {140, 180, 220}) {
                    const QRgb px = shot.pixel(x, y);
                    EXPECT_NEAR(qRed(px), 48, 7) << x << "," << y;
                    EXPECT_NEAR(qGreen(px), 48, 7) << x << "," << y;
                    EXPECT_NEAR(qBlue(px), 208, c.blueOfBlue) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ZorvanGuiTest, TextShowsOverTheBlackWindowBeforeTheFirstPicture)
{
    // The stream is not opened and nothing is fed, so the text is drawn with no picture beneath
    // it.
    ASSERT_TRUE(ZORVAN_Play(port, Handle()));
    ASSERT_TRUE(ZORVAN_ShowText(port, "<b>WAITING WAITING</b>"));
    Spin(20);
    QImage shot = Shot();
    // Lit pixels are counted over the whole middle row, because which pixel a letter covers
    // depends on the font.
    int lit = 0;
    for (int x = 0; x < 320; ++x)
        lit += Dark(shot.pixel(x, 120)) ? 0 : 1;
    EXPECT_GT(lit, 10) << "text across the middle row";
    EXPECT_TRUE(Dark(shot.pixel(5, 5)));
    ASSERT_TRUE(ZORVAN_ShowText(port, ""));
    Spin(20);
    shot = Shot();
    lit = 0;
    for (int x = 0; x < 320; ++x)
        lit += Dark(shot.pixel(x, 120)) ? 0 : 1;
    EXPECT_EQ(lit, 0) << "empty clears";
}

TEST_F(ZorvanGuiTest, StatePicturesSitTopRightOnePerGroup)
{
    QTemporaryDir dir;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QString redPath = dir.filePath("red.ico"), bluePath = dir.filePath("blue.ico");
    ASSERT_TRUE(red.save(redPath, "ICO"));
    ASSERT_TRUE(blue.save(bluePath, "ICO"));
    // The file is good, so it is the number 0x204 that is refused; in the next call the number is
    // good and the file is missing.
    EXPECT_FALSE(ZORVAN_SetStatePicture(0x204, redPath.toUtf8().constData()));
    EXPECT_FALSE(ZORVAN_SetStatePicture(0x100, dir.filePath("none.ico").toUtf8().constData()));
    ASSERT_TRUE(ZORVAN_SetStatePicture(0x100, redPath.toUtf8().constData()));
    ASSERT_TRUE(ZORVAN_SetStatePicture(0x305, redPath.toUtf8().constData()));
    ASSERT_TRUE(ZORVAN_SetStatePicture(0x306, bluePath.toUtf8().constData()));
    ASSERT_TRUE(ZORVAN_Play(port, Handle()));
    // No picture was set for 0x30A, so there is nothing to show, although others of its group have
    // one.
    EXPECT_FALSE(ZORVAN_ShowStatePicture(port, 0x30A));

    ASSERT_TRUE(ZORVAN_ShowStatePicture(port, 0x100));
    // The pictures are 16 x 16 and start at the right edge of the 320 wide cell: the first covers
    // columns 304 to 319 with its middle at 312, the one beside it 288 to 303 with its middle at
    // 296.
    ASSERT_TRUE(GuiWait([&] { return Shot().pixel(312, 8) == qRgb(255, 0, 0); }));
    ASSERT_TRUE(ZORVAN_ShowStatePicture(port, 0x305));
    ASSERT_TRUE(ZORVAN_ShowStatePicture(port, 0x306)); // replaces 0x305 in its group
    ASSERT_TRUE(GuiWait([&] { return Shot().pixel(312, 8) == qRgb(0, 0, 255); }));
    // The picture of group 0x300 has taken the corner and moved that of 0x100 one place to the
    // left.
    EXPECT_EQ(Shot().pixel(296, 8), qRgb(255, 0, 0)) << "groups side by side";
    ASSERT_TRUE(ZORVAN_HideStatePicture(port, 0x300)); // clears the speed group
    // With the other group gone, the picture of 0x100 moves back into the corner.
    ASSERT_TRUE(GuiWait([&] { return Shot().pixel(312, 8) == qRgb(255, 0, 0); }));
    ASSERT_TRUE(ZORVAN_HideStatePicture(port, 0x100));
    ASSERT_TRUE(GuiWait([&] { return Dark(Shot().pixel(312, 8)); }));
}

namespace {
struct Drawer {
    int calls = 0;
    void* dc = nullptr;
    bool offGui = false;
    static void Callback(int, void* dc, void* user)
    {
        auto* self = static_cast<Drawer*>(user);
        self->calls++;
        self->dc = dc;
        // Combined with or, so a single call on another thread stays on record whatever the later
        // calls do.
        self->offGui |= QThread::currentThread() != QCoreApplication::instance()->thread();
        ZORVAN_SetLineWidth(1);
        ZORVAN_SetColor(0, 255, 0);
        // y counted from the bottom: a rectangle 10 ... 30 pixels below the top edge.
        ZORVAN_DrawRect(10, 240 - 10, 50, 240 - 30);
    }
};
} // namespace

TEST_F(ZorvanGuiTest, DrawCallbackDrawsInWindowPixelsWithYFromTheBottom)
{
    EXPECT_FALSE(ZORVAN_DrawRect(0, 0, 1, 1)) << "only inside the draw callback";
    EXPECT_FALSE(ZORVAN_SetColor(1, 2, 3));
    Drawer d;
    ASSERT_TRUE(ZORVAN_SetDrawFun(port, &Drawer::Callback, &d));
    PlayClip();
    const QImage shot = Shot();
    EXPECT_GT(d.calls, 0);
    EXPECT_NE(d.dc, nullptr);
    EXPECT_FALSE(d.offGui) << "the draw callback runs on the GUI thread";
    EXPECT_GE(d.calls, int(Counters(port).painted)) << "once in each paint";
    // The cell is 240 high, so y = 230 from the bottom is row 10 from the top and y = 210 is row
    // 30. The edges thus lie at rows 10 and 30, with the left one at column 10.
    EXPECT_EQ(shot.pixel(10, 20), qRgb(0, 255, 0)) << "left edge";
    EXPECT_EQ(shot.pixel(30, 10), qRgb(0, 255, 0)) << "top edge";
    EXPECT_EQ(shot.pixel(30, 30), qRgb(0, 255, 0)) << "bottom edge";
    ASSERT_TRUE(ZORVAN_SetDrawFun(port, nullptr, nullptr));
    const int calls = d.calls;
    // This paint would raise the count if the callback were still registered.
    Shot();
    EXPECT_EQ(d.calls, calls);
}

TEST_F(ZorvanGuiTest, StopHandsTheWindowBackAndADestroyedWidgetStopsOnlyTheDrawing)
{
    PlayClip();
    ASSERT_TRUE(ZORVAN_Stop(port));
    const int own = cell->ownPaints;
    cell->update();
    ASSERT_TRUE(GuiWait([&] { return cell->ownPaints > own; })) << "its own background again";
    // The attribute tells Qt that a widget paints all of its area itself; left on, the cell's
    // background would not be cleared before its own paint.
    EXPECT_FALSE(cell->testAttribute(Qt::WA_OpaquePaintEvent)) << "its own paint setting again";

    ZORVAN_OpenStream(port, 0);
    ASSERT_TRUE(ZORVAN_Play(port, Handle()));
    FeedAll(port, VideoOnly("h264_small.mkv", 100));
    ASSERT_TRUE(GuiWait([&] { return log.Count() == 100; }));
    delete cell; // as cleanVideoDisplayWnd re-creates the window
    // Qt has already taken the deleted cell out of its parent, so TearDown can still delete the
    // parent without reaching the cell twice.
    cell = nullptr;
    Spin(20); // a scale already under way when the widget went may still finish
    const auto scaled = Counters(port).scaled;
    FeedAll(port, VideoOnly("h264_small.mkv", 200));
    // Frames still reach the callback with the widget gone; only the scaling must stand still.
    ASSERT_TRUE(GuiWait([&] { return log.Count() == 150; }));
    Spin(20);
    EXPECT_EQ(Counters(port).scaled, scaled) << "nothing is scaled for a widget that is gone";
    EXPECT_TRUE(ZORVAN_Stop(port));
}

// A stopped port's cell played into again for another channel (the same native window, as a
// live cell keeps it over a close) shows nothing of the channel before it: the background until
// the new channel's first picture.
TEST_F(ZorvanGuiTest, ACellPlayedIntoAgainShowsNothingOfItsPreviousChannel)
{
    PlayClip("redblue.mkv"); // red left, blue right
    ASSERT_TRUE(GuiWait([&] { return Counters(port).painted > 0; }));
    const QImage previous = Shot();
    // If red were not there before the stop, the dark pixels checked below would prove nothing.
    ASSERT_TRUE(Red(previous.pixel(40, 120)));
    ASSERT_TRUE(ZORVAN_Stop(port));

    ZORVAN_OpenStream(port, 0);
    ASSERT_TRUE(ZORVAN_Play(port, Handle()));
    // Asks for a redraw while the new stream has no picture yet; one kept from the old stream
    // would come up here.
    ASSERT_TRUE(ZORVAN_RefreshPlay(port));
    Spin(30);
    QImage shot = Shot();
    for (int x : {40, 160, 280})
        EXPECT_TRUE(Dark(shot.pixel(x, 120))) << x << ": the background until a picture comes";
    FeedAll(port, VideoOnly("h264_small.mkv", 100));
    ASSERT_TRUE(GuiWait([&] { return log.Count() == 100; }));
    Spin(30);
    shot = Shot();
    EXPECT_FALSE(Dark(shot.pixel(160, 120))) << "the new channel's picture";
    int differing = 0;
    // Samples 40 columns and wants more than half of them to differ, since a few may match by
    // chance.
    for (int x = 0; x < 320; x += 8)
        differing += shot.pixel(x, 120) != previous.pixel(x, 120) ? 1 : 0;
    EXPECT_GT(differing, 20);
}

TEST_F(ZorvanGuiTest, QtSoundAnswersTrueOnlyWithAWorkingDevice)
{
    // The backend is changed between Quit and Initial, and a port is created anew for it.
    ZORVAN_Quit();
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::Qt);
    ASSERT_TRUE(ZORVAN_Initial());
    int p = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(p));
    const bool heard = ZORVAN_PlaySound(p);
    // The machine may or may not have a sound device. Either answer is accepted as long as it
    // agrees with the output actually in use.
    EXPECT_EQ(heard, zorvan_testing::OutputBackendInUse() == zorvan_testing::OutputInUse::Qt);
    EXPECT_NE(zorvan_testing::OutputBackendInUse(), zorvan_testing::OutputInUse::None);
    tWAVEFORMATEX f{};
    auto cb = [](int, const void*, int, void*) {};
    if (!ZORVAN_StartAudioCapture(p, cb, nullptr, 0, f)) {
        // When capture cannot start, the format must be all zero, so that no caller takes it for a
        // usable one.
        const tWAVEFORMATEX zero{};
        EXPECT_EQ(std::memcmp(&f, &zero, sizeof f), 0);
    }
    EXPECT_TRUE(ZORVAN_DestroyPort(p));
}

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which picks the platform at that point. The
    // application object in turn must exist before a test creates its first widget, hence a main
    // of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
