// The paint's scaling pass on its own: the planar paths against libswscale, colours by range and
// matrix, the stores kept inside the target rectangle, and the choice between the two planar paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include "platform/zorvan/ZorvanScale.h"

using zorvan::Box;
using zorvan::Placement;
using zorvan::ScalePath;
using zorvan::Scaler;

namespace {

using Fill = std::function<int(int plane, int x, int y, int w, int h)>;

struct FrameHolder {
    AVFrame* f = nullptr;
    FrameHolder(int w, int h, AVPixelFormat format, const Fill& fill)
    {
        f = av_frame_alloc();
        f->width = w;
        f->height = h;
        f->format = format;
        av_frame_get_buffer(f, 32);
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
        for (int p = 0; p < 3; ++p) {
            const int pw = p ? AV_CEIL_RSHIFT(w, d->log2_chroma_w) : w;
            const int ph = p ? AV_CEIL_RSHIFT(h, d->log2_chroma_h) : h;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    const int v = fill(p, x, y, pw, ph);
                    if (d->comp[0].depth > 8)
                        reinterpret_cast<uint16_t*>(f->data[p] + y * f->linesize[p])[x] = uint16_t(v << 2);
                    else
                        f->data[p][y * f->linesize[p] + x] = uint8_t(v);
                }
        }
    }
    ~FrameHolder() { av_frame_free(&f); }
};

// A smooth picture inside the colours RGB can hold, each plane sloping both ways.
int Gradient(int plane, int x, int y, int w, int h)
{
    const double fx = (x + 0.5) / w, fy = (y + 0.5) / h;
    if (plane == 0)
        return int(70.5 + 90 * fx + 30 * fy);
    if (plane == 1)
        return int(108.5 + 24 * fx + 16 * fy);
    return int(148.5 - 16 * fx - 24 * fy);
}

// Red on the left half, blue on the right (limited-range BT.601).
int RedBlue(int plane, int x, int, int w, int)
{
    static const int red[3] = {81, 90, 240}, blue[3] = {41, 240, 110};
    return (x < w / 2 ? red : blue)[plane];
}

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> bgra;
    int At(int x, int y, int c) const { return bgra[(size_t(y) * w + x) * 4 + c]; }
};

Pixels ScaleInto(Scaler& s, const AVFrame* f, const Box& source, int w, int h, bool* ok = nullptr)
{
    Pixels p;
    p.w = w;
    p.h = h;
    p.bgra.assign(size_t(w) * h * 4 + 4096, 0x55); // tight rows, room after the last
    const bool done = s.Scale(f, source, p.bgra.data(), w * 4, w, h, p.bgra.size());
    if (ok)
        *ok = done;
    p.bgra.resize(size_t(w) * h * 4);
    return p;
}

Pixels RunPath(ScalePath path, const AVFrame* f, const Box& source, int w, int h)
{
    Scaler s;
    s.Force(path);
    bool ok = false;
    Pixels p = ScaleInto(s, f, source, w, h, &ok);
    EXPECT_TRUE(ok);
    return p;
}

// Largest difference of one channel, over the pixels `keep` accepts.
int MaxDiff(const Pixels& a, const Pixels& b, const std::function<bool(int, int)>& keep = nullptr)
{
    int worst = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (!keep || keep(x, y))
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(a.At(x, y, c) - b.At(x, y, c)));
    return worst;
}

// libyuv's conversion rounds differently from libswscale's (1:1 pictures differ by up to 3), its
// filters' 7-bit weights take up to 2 off a channel, and each places its samples its own way:
// close, never far. A misplaced plane or region, or a wrong matrix, is off by far more.
constexpr int kClose = 6;

const char* Name(ScalePath p)
{
    switch (p) {
    case ScalePath::Swscale:
        return "swscale";
    case ScalePath::PlanesFirst:
        return "planes first";
    case ScalePath::ArgbFirst:
        return "argb first";
    default:
        return "auto";
    }
}

struct SizeCase {
    const char* name;
    int sw, sh; // picture
    int cw, ch; // window
    bool region;
    tagRECT rect;
    bool keepRatio;
};

const SizeCase kSizes[] = {
    {"enlarging", 352, 288, 480, 270, false, {}, false},
    {"2:1", 1920, 1080, 960, 540, false, {}, false},
    {"4:1", 1920, 1080, 480, 270, false, {}, false},
    {"8:1", 1920, 1080, 240, 135, false, {}, false},
    {"odd cell", 704, 576, 241, 137, false, {}, false},
    {"odd cell, enlarging", 176, 144, 241, 137, false, {}, false},
    {"odd picture", 353, 289, 241, 137, false, {}, false},
    {"1:1", 352, 288, 352, 288, false, {}, false},
    {"region", 704, 576, 241, 137, true, {101, 51, 461, 333}, false},
    {"region 1:1", 704, 576, 161, 99, true, {63, 33, 224, 132}, false},
    {"keep ratio", 1920, 1080, 480, 400, false, {}, true},
    {"keep ratio, region", 704, 576, 241, 137, true, {11, 7, 301, 401}, true},
};

// Bytes a pass changed outside and inside a w x h target that has margins of 0xA5 on every side.
struct Margins {
    bool ok = false;
    size_t outside = 0, inside = 0;
};

Margins ScaleWithMargins(Scaler& s, const AVFrame* f, int w, int h, int left, int top, int right,
                         int below)
{
    const int stride = (left + w + right) * 4;
    std::vector<uint8_t> image(size_t(stride) * (top + h + below), 0xA5);
    uint8_t* dst = image.data() + size_t(top) * stride + left * 4;
    Margins m;
    m.ok = s.Scale(f, Box{0, 0, f->width, f->height}, dst, stride, w, h,
                   image.size() - size_t(dst - image.data()));
    for (int y = 0; y < top + h + below; ++y)
        for (int x = 0; x < (left + w + right) * 4; ++x) {
            const bool in = y >= top && y < top + h && x >= left * 4 && x < (left + w) * 4;
            const bool changed = image[size_t(y) * stride + x] != 0xA5;
            (in ? m.inside : m.outside) += changed ? 1 : 0;
        }
    return m;
}

// Where the case's picture lands in its window, as the paint places it.
Placement PlaceCase(const SizeCase& c, const AVFrame* frame)
{
    zorvan::View view;
    view.region = c.region;
    view.rect = c.rect;
    view.keepRatio = c.keepRatio;
    return zorvan::Place(frame, view, c.cw, c.ch);
}

} // namespace

// Each planar path gives what libswscale gives, and what the other gives, on a smooth picture:
// sizes up and down, odd sizes, a region at odd offsets, keep-ratio.
TEST(ZorvanScale, PlanarPathsMatchSwscaleOnAGradient)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        FrameHolder frame(c.sw, c.sh, AV_PIX_FMT_YUV420P, Gradient);
        const Placement pl = PlaceCase(c, frame.f);
        ASSERT_GT(pl.target.w, 0);
        const Pixels sws = RunPath(ScalePath::Swscale, frame.f, pl.source, pl.target.w, pl.target.h);
        const Pixels planes = RunPath(ScalePath::PlanesFirst, frame.f, pl.source, pl.target.w, pl.target.h);
        const Pixels argb = RunPath(ScalePath::ArgbFirst, frame.f, pl.source, pl.target.w, pl.target.h);
        {
            SCOPED_TRACE("planes first against swscale");
            EXPECT_LE(MaxDiff(sws, planes), kClose);
        }
        {
            SCOPED_TRACE("argb first against swscale");
            EXPECT_LE(MaxDiff(sws, argb), kClose);
        }
        {
            SCOPED_TRACE("planes first against argb first");
            EXPECT_LE(MaxDiff(planes, argb), kClose);
        }
    }
}

// At a hard edge the paths agree away from it, and the edge lies in the same place.
TEST(ZorvanScale, PlanarPathsMatchSwscaleOnRedAndBlue)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        FrameHolder frame(c.sw, c.sh, AV_PIX_FMT_YUV420P, RedBlue);
        const Placement pl = PlaceCase(c, frame.f);
        const int w = pl.target.w, h = pl.target.h;
        // Where the picture's middle column lands in the target.
        const double edge = (c.sw / 2 - pl.source.x) * double(w) / pl.source.w;
        const double margin = 2 + 2.0 * w / pl.source.w;
        const auto away = [&](int x, int) { return std::abs(x + 0.5 - edge) > margin; };
        const Pixels ref = RunPath(ScalePath::Swscale, frame.f, pl.source, w, h);
        for (ScalePath path : {ScalePath::PlanesFirst, ScalePath::ArgbFirst}) {
            SCOPED_TRACE(Name(path));
            const Pixels got = RunPath(path, frame.f, pl.source, w, h);
            EXPECT_LE(MaxDiff(ref, got, away), kClose);
            for (int x = 0; x < w; ++x) {
                if (!away(x, 0))
                    continue;
                const bool red = x + 0.5 < edge;
                // BGRA: red is channel 2, blue channel 0.
                EXPECT_GE(got.At(x, h / 2, red ? 2 : 0), 250) << x;
                EXPECT_LE(got.At(x, h / 2, red ? 0 : 2), 5) << x;
            }
        }
    }
}

// The conversion follows the frame's range and matrix, on every path; a frame that says nothing
// is limited-range BT.601.
TEST(ZorvanScale, ColoursFollowRangeAndMatrix)
{
    struct Case {
        const char* name;
        AVPixelFormat format;
        AVColorRange range;
        AVColorSpace space;
        int yuv[3]; // (208, 48, 48) in that range and matrix
    } cases[] = {
        {"unspecified", AV_PIX_FMT_YUV420P, AVCOL_RANGE_UNSPECIFIED, AVCOL_SPC_UNSPECIFIED, {98, 104, 198}},
        {"limited 601", AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG, AVCOL_SPC_SMPTE170M, {98, 104, 198}},
        {"full 601", AV_PIX_FMT_YUVJ420P, AVCOL_RANGE_JPEG, AVCOL_SPC_UNSPECIFIED, {96, 101, 208}},
        {"full flag only", AV_PIX_FMT_YUV420P, AVCOL_RANGE_JPEG, AVCOL_SPC_UNSPECIFIED, {96, 101, 208}},
        {"limited 709", AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG, AVCOL_SPC_BT709, {86, 112, 198}},
        {"full 709", AV_PIX_FMT_YUV420P, AVCOL_RANGE_JPEG, AVCOL_SPC_BT709, {82, 110, 208}},
        {"4:4:4 full 601", AV_PIX_FMT_YUVJ444P, AVCOL_RANGE_JPEG, AVCOL_SPC_UNSPECIFIED, {96, 101, 208}},
        {"4:4:4 limited 709", AV_PIX_FMT_YUV444P, AVCOL_RANGE_MPEG, AVCOL_SPC_BT709, {86, 112, 198}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameHolder frame(64, 48, c.format, [&](int p, int, int, int, int) { return c.yuv[p]; });
        frame.f->color_range = c.range;
        frame.f->colorspace = c.space;
        for (ScalePath path : {ScalePath::Swscale, ScalePath::PlanesFirst, ScalePath::ArgbFirst}) {
            SCOPED_TRACE(Name(path));
            for (const int w : {64, 40}) {
                const Pixels got = RunPath(path, frame.f, Box{0, 0, 64, 48}, w, 30);
                EXPECT_NEAR(got.At(w / 2, 15, 2), 208, 4);
                EXPECT_NEAR(got.At(w / 2, 15, 1), 48, 4);
                EXPECT_NEAR(got.At(w / 2, 15, 0), 48, 4);
                EXPECT_EQ(got.At(w / 2, 15, 3), 255) << "opaque";
            }
        }
    }
}

// Whatever a path stores past a row's end is put back: written at an offset inside a larger
// image, the pass changes the target rectangle and nothing else, and refuses a buffer too short
// for its stores without writing.
TEST(ZorvanScale, NothingOutsideTheTargetChanges)
{
    FrameHolder frame(704, 576, AV_PIX_FMT_YUV420P, Gradient);
    FrameHolder deep(160, 120, AV_PIX_FMT_YUV420P10LE, Gradient);
    const int sizes[][2] = {{241, 137}, {97, 61}, {480, 270}, {704, 576}, {1001, 3}, {3, 5}};
    for (ScalePath path : {ScalePath::Swscale, ScalePath::PlanesFirst, ScalePath::ArgbFirst}) {
        for (const AVFrame* f : {frame.f, deep.f}) {
            for (const auto& size : sizes) {
                const int w = size[0], h = size[1];
                SCOPED_TRACE(testing::Message() << Name(path) << " " << f->width << " -> " << w << "x" << h);
                Scaler s;
                s.Force(path);
                const Margins m = ScaleWithMargins(s, f, w, h, 13, 5, 7, 3);
                ASSERT_TRUE(m.ok);
                EXPECT_EQ(m.outside, 0u);
                EXPECT_GT(m.inside, size_t(w) * h) << "the picture was written";

                // The buffer ends with the last row: a pass storing past it must refuse.
                std::vector<uint8_t> tight(size_t(w) * 4 * h, 0xA5);
                Scaler t;
                t.Force(path);
                if (!t.Scale(f, Box{0, 0, f->width, f->height}, tight.data(), w * 4, w, h, tight.size())) {
                    EXPECT_EQ(std::count(tight.begin(), tight.end(), uint8_t(0xA5)), std::ptrdiff_t(tight.size()));
                }
            }
        }
    }
}

// The stores' reach is measured once for the process per sizes and path: scalers made later for
// the same sizes (a split screen's other cells) take it as it is and still change nothing outside
// their target, whatever its margins; other sizes, or the same sizes with another path, are
// measured anew.
TEST(ZorvanScale, OvershootIsMeasuredOncePerSizesAndPath)
{
    FrameHolder frame(704, 576, AV_PIX_FMT_YUV420P, Gradient);
    FrameHolder deep(160, 120, AV_PIX_FMT_YUV420P10LE, Gradient);
    struct Case {
        ScalePath path;
        const AVFrame* f;
        int w, h;
    };
    const Case cases[] = {
        {ScalePath::Swscale, frame.f, 233, 131},     {ScalePath::PlanesFirst, frame.f, 233, 131},
        {ScalePath::ArgbFirst, frame.f, 233, 131},   {ScalePath::Swscale, deep.f, 233, 131},
        {ScalePath::PlanesFirst, frame.f, 1003, 7},  {ScalePath::ArgbFirst, frame.f, 5, 3},
    };
    const int margins[][4] = {{13, 5, 7, 3}, {0, 0, 1, 1}, {1, 2, 64, 0}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.path) << " " << c.f->width << " -> " << c.w << "x" << c.h);
        Scaler::ForgetShared();
        const uint64_t before = Scaler::Measurements();
        for (const auto& m : margins) {
            Scaler s;
            s.Force(c.path);
            const Margins got = ScaleWithMargins(s, c.f, c.w, c.h, m[0], m[1], m[2], m[3]);
            if (&m == &margins[0]) {
                EXPECT_TRUE(got.ok);
            }
            EXPECT_EQ(got.outside, 0u) << "margins " << m[0] << " " << m[1] << " " << m[2] << " " << m[3];
            if (got.ok) {
                EXPECT_GT(got.inside, size_t(c.w) * c.h);
            }
        }
        EXPECT_EQ(Scaler::Measurements() - before, 1u) << "one measurement for the four scalers";
    }
}

// Left alone, the scaler times both planar paths on the first frames at a size, then keeps one;
// a scaler made later takes that choice at once; a new size starts again, a picture that needs
// no scaling is converted straight away, and other formats always take libswscale.
TEST(ZorvanScale, ChoosesOnePlanarPathPerSize)
{
    Scaler::ForgetShared();
    FrameHolder frame(704, 576, AV_PIX_FMT_YUV420P, Gradient);
    const Box whole{0, 0, 704, 576};
    Scaler s;
    std::vector<ScalePath> taken;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.Chosen(), ScalePath::Auto) << i;
        ScaleInto(s, frame.f, whole, 241, 137);
        taken.push_back(s.LastPath());
    }
    EXPECT_EQ(std::count(taken.begin(), taken.end(), ScalePath::PlanesFirst), 3);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), ScalePath::ArgbFirst), 3);
    const ScalePath chosen = s.Chosen();
    ASSERT_TRUE(chosen == ScalePath::PlanesFirst || chosen == ScalePath::ArgbFirst);
    for (int i = 0; i < 5; ++i) {
        ScaleInto(s, frame.f, whole, 241, 137);
        EXPECT_EQ(s.LastPath(), chosen);
    }
    Scaler later;
    for (int i = 0; i < 3; ++i) {
        ScaleInto(later, frame.f, whole, 241, 137);
        EXPECT_EQ(later.LastPath(), chosen) << "a later scaler times nothing";
        EXPECT_EQ(later.Chosen(), chosen);
    }

    ScaleInto(s, frame.f, whole, 480, 270);
    EXPECT_EQ(s.Chosen(), ScalePath::Auto) << "a new size is timed again";

    ScaleInto(s, frame.f, whole, 704, 576);
    EXPECT_EQ(s.Chosen(), ScalePath::PlanesFirst) << "1:1 is the conversion alone";

    FrameHolder other(176, 144, AV_PIX_FMT_YUV444P, Gradient);
    s.Force(ScalePath::PlanesFirst);
    bool ok = false;
    ScaleInto(s, other.f, Box{0, 0, 176, 144}, 241, 137, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.LastPath(), ScalePath::Swscale);
}
