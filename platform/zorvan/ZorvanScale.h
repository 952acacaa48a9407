// Where a decoded picture goes in a window, and the scaling pass that puts it there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zorvan/ZorvanCore.h"
#include "platform/zorvan/zorvan.h"

struct AVFrame;
struct SwsContext;

namespace zorvan {

// How a port shows its picture: whole or one rectangle of it, filling or keeping the ratio.
struct View {
    bool keepRatio = false;
    bool region = false;
    tagRECT rect{0, 0, 0, 0}; // picture pixels: left, top, right, bottom
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Placement {
    Box source; // picture pixels, on whole chroma samples
    Box target; // window device pixels
};

// The part of the picture shown and where it lands in a window of w x h device pixels.
Placement Place(const AVFrame* frame, const View& view, int w, int h);

// The ways a picture becomes window pixels. 8-bit 4:2:0 pictures take one of the two planar
// ways (bilinear both); every other format goes through libswscale.
enum class ScalePath {
    Auto,        // the scaler decides (the only value Scale() uses unless forced)
    Swscale,     // one libswscale pass, fast bilinear
    PlanesFirst, // scale the planes to the cell, then convert
    ArgbFirst,   // convert at the picture's size, then scale the 32-bit pixels
};

// A path every scaler takes, for tests and the benchmark (Auto: each decides).
void SetForcedScalePath(ScalePath path);
ScalePath ForcedScalePath();

class Scaler {
public:
    Scaler() = default;
    Scaler(const Scaler&) = delete;
    Scaler& operator=(const Scaler&) = delete;
    ~Scaler();

    // Scales `source` of the frame to w x h BGRA pixels at dst, rows `stride` bytes apart, with
    // `room` bytes from dst to the end of the buffer. No pixel outside the w x h rectangle changes.
    // False (nothing written) when the buffer leaves no room for the scaler's stores or the
    // scaler cannot be made.
    bool Scale(const AVFrame* frame, const Box& source, uint8_t* dst, int stride, int w, int h,
               size_t room);

    // Always this path where the frame's format allows it (Auto: the scaler's own choice).
    void Force(ScalePath path) { m_forced = path; }
    // The path of the last Scale() that wrote.
    ScalePath LastPath() const { return m_last; }
    // For 4:2:0 pictures at the current sizes: the planar path decided on, Auto while both are
    // still being timed. Decided once for the process per sizes: a scaler at sizes another has
    // decided on takes that path without timing.
    ScalePath Chosen() const { return m_chosen; }
    // Overshoot measurements made in the process so far.
    static uint64_t Measurements();
    // Every size is measured and timed anew (tests).
    static void ForgetShared();

private:
    enum { kSws, kPlanes, kArgb, kPaths };
    struct Key {
        int sw = 0, sh = 0, format = -1, w = 0, h = 0, range = 0, space = 0;
        bool operator==(const Key& o) const;
        std::array<int, 7> Sizes() const;
    };

    void Reset(const Key& key, const AVFrame* frame);
    int PathFor();
    bool Run(int path, const AVFrame* frame, const Box& source, uint8_t* dst, int stride);
    // Bytes the path stores past the end of each row (its vector stores) at these sizes; -1 when
    // it also stores below the last row (then it scales nothing). Measured once per size for the
    // process (shared by every scaler).
    int Over(int path, const AVFrame* frame, const Box& source);
    // Runs the path into scratch images; `ran` false when the pass could not run at all.
    int Measure(int path, const AVFrame* frame, const Box& source, bool& ran);
    void Timed(int path, int64_t ns);

    Key m_key;
    bool m_planar = false; // 8-bit 4:2:0: the planar paths take it
    ScalePath m_forced = ScalePath::Auto;
    ScalePath m_last = ScalePath::Auto;
    ScalePath m_chosen = ScalePath::Auto;
    bool m_askedShared = false; // the process's choice for the sizes looked up
    SwsContext* m_sws = nullptr;
    bool m_swsFailed = false;
    int m_over[kPaths] = {0, 0, 0};
    bool m_measured[kPaths] = {false, false, false};
    // Timing of the two planar paths on the first frames at these sizes.
    int m_trials[kPaths] = {0, 0, 0};
    int64_t m_bestNs[kPaths] = {0, 0, 0};
    std::vector<uint8_t> m_opaque; // one row of alpha
    std::vector<uint8_t> m_saved;
};

} // namespace zorvan
