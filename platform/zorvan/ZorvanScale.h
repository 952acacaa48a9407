// Where a decoded picture goes in a window, and the one scaling pass that puts it there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

private:
    bool Prepare(const AVFrame* frame, const Box& source, int w, int h);
    void Run(const AVFrame* frame, const Box& source, uint8_t* dst, int stride);

    SwsContext* m_sws = nullptr;
    int m_key[5] = {0, 0, 0, 0, 0};
    // Bytes the scaler stores past the end of each row (its vector stores) at these sizes; -1
    // when it also stores below the last row (then it scales nothing).
    int m_over = 0;
    std::vector<uint8_t> m_saved;
};

} // namespace zorvan
