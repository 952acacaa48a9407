// Writes a port's packets unchanged into a Matroska file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/zorvan/ZorvanCore.h"
#include "platform/zorvan/zorvan.h"

struct AVFormatContext;
struct AVPacket;

namespace zorvan {

class Recorder {
public:
    // Called after each written frame (data set) and once at the end (data null).
    using Report = std::function<void(const FRAME_TYPE&, uint64_t time)>;

    // Creates the file at once, exclusively and not through a final symbolic link; nullptr with
    // errno set when it cannot. The muxer writes through that descriptor.
    static Recorder* Create(std::string path, Report report);
    ~Recorder();
    // Takes one usable packet; after an error packets are discarded.
    void Take(const PacketView& packet);
    // Writes the trailer and reports the normal end (once).
    void Finish();

private:
    Recorder(std::string path, int fd, Report report);
    static int WritePacket(void* opaque, uint8_t* buf, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    struct Held {
        std::vector<uint8_t> bytes;
        PacketView view;
    };
    bool OpenFile();
    // Opens the file and writes the packets held back until now; false after an error.
    bool OpenAndWriteHeld();
    bool WriteOne(const PacketView& packet);
    void Fail(int length);
    void Close();

    std::string m_path;
    Report m_report;
    bool m_started = false; // first key frame seen
    bool m_open = false;    // header written
    bool m_ended = false;   // end reported
    std::vector<Held> m_held;
    uint64_t m_firstTime = 0;
    uint16_t m_videoType = 0;
    uint16_t m_audioType = 0;
    AVFormatContext* m_fmt = nullptr;
    int m_videoStream = -1;
    int m_audioStream = -1;
    int64_t m_lastTs[2] = {-1, -1};
    int64_t m_lastMs = 0;
    AVPacket* m_packet = nullptr;
    int m_fd = -1;
    int64_t m_bytes = 0;     // written to the file so far
    uint64_t m_frames = 0;   // frames written
};

} // namespace zorvan
