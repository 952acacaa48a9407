#include <gtest/gtest.h>

#include <cstring>

#include "platform/brasko/WireCodec.h"

namespace w = brasko_wire;

namespace {

std::vector<uint8_t> Frame(uint8_t kind, uint32_t command, uint32_t seq, const std::vector<uint8_t>& payload) {
    w::FrameHeader h;
    h.kind = kind;
    h.command = command;
    h.sequence = seq;
    h.status = 7;
    h.target = 0x11223344;
    for (int i = 0; i < 16; ++i) h.guid[i] = uint8_t(i + 1);
    std::vector<uint8_t> out;
    w::AppendFrame(out, h, payload.data(), uint32_t(payload.size()));
    return out;
}

}  // namespace

TEST(WireCodec, HeaderFieldsSitAtTheirOffsets) {
    auto f = Frame(w::kNotice, 0xA01, 9, {1, 2, 3});
    ASSERT_EQ(f.size(), 48u + 3u);
    EXPECT_EQ(0, std::memcmp(f.data(), "KVWP", 4));
    EXPECT_EQ(w::GetU16(&f[4]), 1);
    EXPECT_EQ(f[6], w::kNotice);
    EXPECT_EQ(w::GetU32(&f[8]), 0xA01u);
    EXPECT_EQ(w::GetU32(&f[12]), 9u);
    EXPECT_EQ(w::GetU32(&f[16]), 7u);
    EXPECT_EQ(w::GetU32(&f[20]), 0x11223344u);
    EXPECT_EQ(f[24], 1);
    EXPECT_EQ(f[39], 16);
    EXPECT_EQ(w::GetU32(&f[40]), 3u);
    EXPECT_EQ(f[48], 1);
}

TEST(WireCodec, ReaderSplitsAStreamFedByteByByte) {
    std::vector<uint8_t> stream;
    for (uint32_t i = 0; i < 5; ++i) {
        auto f = Frame(w::kData, 0x10001, i, std::vector<uint8_t>(i * 100, uint8_t(i)));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    w::FrameReader r;
    uint32_t seen = 0;
    for (uint8_t b : stream) {
        r.Feed(&b, 1);
        w::FrameView v;
        while (r.Next(v) == w::Decode::kOk) {
            EXPECT_EQ(v.header.sequence, seen);
            ASSERT_EQ(v.header.length, seen * 100);
            for (uint32_t k = 0; k < v.header.length; ++k) ASSERT_EQ(v.payload[k], seen);
            ++seen;
        }
    }
    EXPECT_EQ(seen, 5u);
    EXPECT_EQ(r.Buffered(), 0u);
}

TEST(WireCodec, MalformedHeadersAreBad) {
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"magic", 0, 'X'}, {"version", 4, 2}, {"kind", 6, 4}, {"flags", 7, 1}, {"reserved", 44, 1},
    };
    for (const Case& c : cases) {
        auto f = Frame(w::kRequest, 0x101, 1, {});
        f[c.offset] = c.value;
        w::FrameReader r;
        r.Feed(f.data(), f.size());
        w::FrameView v;
        EXPECT_EQ(r.Next(v), w::Decode::kBad) << c.what;
        EXPECT_EQ(r.Next(v), w::Decode::kBad) << c.what << ": the reader stays bad";
    }
}

TEST(WireCodec, PayloadAboveTheMaximumIsBadBeforeItArrives) {
    auto f = Frame(w::kData, 0x10001, 1, {});
    w::PutU32(&f[40], w::kMaxPayload + 1);
    w::FrameHeader h;
    EXPECT_EQ(w::DecodeHeader(f.data(), f.size(), h), w::Decode::kBad);
    w::PutU32(&f[40], w::kMaxPayload);
    EXPECT_EQ(w::DecodeHeader(f.data(), f.size(), h), w::Decode::kOk);
    w::FrameReader r;
    r.Feed(f.data(), f.size());
    w::FrameView v;
    EXPECT_EQ(r.Next(v), w::Decode::kNeedMore);
}

TEST(WireCodec, DeviceGreetingCheck) {
    struct Case {
        uint32_t magic;
        uint32_t kind;
        size_t length;
        uint32_t configured;
        uint32_t expected;
    } cases[] = {
        {w::kGreetingMagic, 0, 64, 0x102, 0x102}, {w::kGreetingMagic, 2, 64, 0x103, 0x103},
        {w::kGreetingMagic, 4, 64, 0x104, 0x104}, {w::kGreetingMagic, 4, 64, 0, 0x104},
        {w::kGreetingMagic, 2, 64, 0x102, 0},     {w::kGreetingMagic, 1, 64, 0, 0},
        {0x6C696174, 0, 64, 0x102, 0},            {w::kGreetingMagic, 0, 63, 0x102, 0},
    };
    for (const Case& c : cases) {
        w::Greeting g;
        g.magic = c.magic;
        g.kind = c.kind;
        uint8_t buf[64];
        w::EncodeGreeting(g, buf);
        EXPECT_EQ(w::CheckDeviceGreeting(buf, c.length, c.configured), c.expected)
            << "kind " << c.kind << " length " << c.length << " configured " << c.configured;
    }
}
