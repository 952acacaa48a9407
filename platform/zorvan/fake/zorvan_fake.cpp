/*
 * Stands in for the ZORVAN_ playback API by writing down calls instead of decoding or drawing.
 * Each ZORVAN_ function appends a Call to one process-wide log, then answers from the same shared
 * State, which the Fail, Refuse and Set functions prepare beforehand. Functions that register a
 * callback store it under its port, and the Fire functions later invoke it by hand on the calling
 * thread. Calls, Names and CallsOf read the log back as copies. State outlives any single use, so
 * Reset has to run between independent uses, or logs, failures and port numbers carry over.
 */
#include "platform/zorvan/fake/zorvan_fake.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace zorvan_fake {
namespace {

// Callbacks held for one port, each paired with the pointer handed back to it. A null function
// means nothing is registered.
struct Callbacks {
    ZORVAN_DisplayCB display = nullptr;
    void* displayUser = nullptr;
    ZORVAN_DrawCB draw = nullptr;
    void* drawUser = nullptr;
    ZORVAN_WriteFileCB write = nullptr;
    void* writeCtx = nullptr;
    ZORVAN_CaptureCB capture = nullptr;
    void* captureUser = nullptr;
};

struct State {
    // Recursive because functions such as ZORVAN_CreatePort hold it while calling Log, which locks
    // it again; a plain mutex would deadlock there.
    std::recursive_mutex mutex;
    std::vector<Call> calls;
    std::map<int, Callbacks> callbacks;
    int nextPort = 1;
    // The two group counters start far above the port counter and apart from each other, so a port
    // number, a start group and a play group are easy to tell apart in the log.
    int nextStart = 0x40000000;
    int nextPlay = 0x50000000;
    int refuse = 0;
    bool failCreate = false;
    bool failSound = false;
    bool failSize = false;
    bool failCapture = false;
    int recordError = 0;
    // Failures still to deliver: a positive count runs down to 0, while a negative one never
    // changes and so fails without end.
    int recordFailures = 0;
    int width = 704;
    int height = 576;
    unsigned short volume = 70;
};

State& S()
{
    // Built on first use, so callers running during static initialisation still find it ready.
    static State s;
    return s;
}

// Builds the entry before locking, so the lock covers only the append. The bytes are copied, so
// the caller may reuse its buffer afterwards; null data or a length of 0 or less leaves the
// entry's data empty.
void Log(const char* name, std::vector<int64_t> args, std::string text = std::string(),
         const void* data = nullptr, int length = 0)
{
    Call c;
    c.name = name;
    c.args = std::move(args);
    c.text = std::move(text);
    if (data && length > 0)
        c.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().calls.push_back(std::move(c));
}

// Turns a pointer into a number so that it fits in Call::args and can be compared there. Only the
// address is kept, not what it points to.
int64_t P(const void* p)
{
    return int64_t(reinterpret_cast<intptr_t>(p));
}

// Constructing a std::string from null is undefined, so null becomes an empty string; the log
// therefore can't tell a null text from an empty one.
std::string Str(const char* s)
{
    return s ? std::string(s) : std::string();
}

} // namespace

// Restores the fields one by one because the mutex makes State unassignable. The values repeat
// State's initialisers, so a new or changed field must be updated in both places.
void Reset()
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    s.calls.clear();
    s.callbacks.clear();
    s.nextPort = 1;
    s.nextStart = 0x40000000;
    s.nextPlay = 0x50000000;
    s.refuse = 0;
    s.failCreate = s.failSound = s.failSize = s.failCapture = false;
    s.recordError = 0;
    s.recordFailures = 0;
    s.width = 704;
    s.height = 576;
    s.volume = 70;
}

// The copy is made while the lock is held, so the result is a snapshot that later calls don't
// alter.
std::vector<Call> Calls()
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    return S().calls;
}

std::vector<std::string> Names()
{
    std::vector<std::string> out;
    for (const Call& c : Calls())
        out.push_back(c.name);
    return out;
}

std::vector<Call> CallsOf(const std::string& name)
{
    std::vector<Call> out;
    for (const Call& c : Calls())
        if (c.name == name)
            out.push_back(c);
    return out;
}

// Makes the next calls to ZORVAN_InputData fail, counted across ports: with 2, two calls return
// false and the third returns true. Zero or less refuses nothing.
void RefuseInputData(int times)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().refuse = times;
}

// An error of 0 switches the failure off whatever the count. Otherwise a count of 1 fails one
// start and then lets the next succeed, and a negative count fails until this is called again or
// Reset runs.
void FailStartDataRecord(int error, int times)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().recordError = error;
    S().recordFailures = error ? times : 0;
}

// Stays in force until switched off or Reset, unlike the counted failures.
void FailCreatePort(bool fail)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().failCreate = fail;
}

void FailPlaySound(bool fail)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().failSound = fail;
}

void FailGetPictureSize(bool fail)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().failSize = fail;
}

// One size serves every port, and it is reported as given, without a range check.
void SetPictureSize(int width, int height)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().width = width;
    S().height = height;
}

void FailStartAudioCapture(bool fail)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().failCapture = fail;
}

// The callbacks run without the double's lock, so they may call the double again.
namespace {
// Returns a copy, so a callback that replaces its own registration or destroys its port doesn't
// disturb the call in progress. Uses find rather than indexing so that asking about an unknown
// port adds no entry.
Callbacks CallbacksOf(int port)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    auto it = S().callbacks.find(port);
    return it == S().callbacks.end() ? Callbacks() : it->second;
}
} // namespace

// The result says whether a callback was registered, not how it fared. The callback has finished
// by the time this returns.
bool FireDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info)
{
    const Callbacks cb = CallbacksOf(port);
    if (cb.display)
        cb.display(port, frame, info, cb.displayUser);
    return cb.display != nullptr;
}

bool FireDraw(int port, void* dc)
{
    const Callbacks cb = CallbacksOf(port);
    if (cb.draw)
        cb.draw(port, dc, cb.drawUser);
    return cb.draw != nullptr;
}

bool FireWrite(int port, const FRAME_TYPE& frame, const _file_time& time)
{
    const Callbacks cb = CallbacksOf(port);
    if (cb.write)
        cb.write(port, frame, time, cb.writeCtx);
    return cb.write != nullptr;
}

bool FireCapture(int port, const void* pcm, int length)
{
    const Callbacks cb = CallbacksOf(port);
    if (cb.capture)
        cb.capture(port, pcm, length, cb.captureUser);
    return cb.capture != nullptr;
}

} // namespace zorvan_fake

using namespace zorvan_fake;

bool ZORVAN_Initial() { Log("ZORVAN_Initial", {}); return true; }
bool ZORVAN_Quit() { Log("ZORVAN_Quit", {}); return true; }

bool ZORVAN_SetStatePicture(int id, const char* path)
{
    Log("ZORVAN_SetStatePicture", {id}, Str(path));
    return true;
}

// The lock spans both taking the number and logging it, so ports created from several threads
// appear in the log in number order. A failure sets port to 0, a number that is never handed out
// since counting starts at 1, and uses up no number.
bool ZORVAN_CreatePort(int& port)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    if (S().failCreate) {
        port = 0;
        Log("ZORVAN_CreatePort", {0});
        return false;
    }
    port = S().nextPort++;
    Log("ZORVAN_CreatePort", {port});
    return true;
}

// Dropping the callbacks makes later Fire calls for this port return false. An unknown port also
// succeeds, and the number isn't reused before Reset.
bool ZORVAN_DestroyPort(int port)
{
    Log("ZORVAN_DestroyPort", {port});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().callbacks.erase(port);
    return true;
}

bool ZORVAN_SetStreamOpenMode(int port, int mode) { Log("ZORVAN_SetStreamOpenMode", {port, mode}); return true; }
bool ZORVAN_OpenStream(int port, int option) { Log("ZORVAN_OpenStream", {port, option}); return true; }

bool ZORVAN_OpenSyncStartStream(int port, int option, int group)
{
    Log("ZORVAN_OpenSyncStartStream", {port, option, group});
    return true;
}

bool ZORVAN_InputData(int port, const void* data, int length)
{
    // Logged before the refusal is decided, so refused input appears in the log with its bytes,
    // and a retry shows up as a second entry.
    Log("ZORVAN_InputData", {port, length}, std::string(), data, length);
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    if (S().refuse > 0) {
        S().refuse--;
        return false;
    }
    return true;
}

bool ZORVAN_Play(int port, void* window) { Log("ZORVAN_Play", {port, P(window)}); return true; }
bool ZORVAN_Stop(int port) { Log("ZORVAN_Stop", {port}); return true; }
bool ZORVAN_Pause(int id) { Log("ZORVAN_Pause", {id}); return true; }
bool ZORVAN_Fast(int id) { Log("ZORVAN_Fast", {id}); return true; }
bool ZORVAN_Slow(int id) { Log("ZORVAN_Slow", {id}); return true; }
bool ZORVAN_OneByOneForward(int port) { Log("ZORVAN_OneByOneForward", {port}); return true; }
bool ZORVAN_RefreshPlay(int port) { Log("ZORVAN_RefreshPlay", {port}); return true; }

bool ZORVAN_SetDisplayCBFun(int port, ZORVAN_DisplayCB cb, void* user)
{
    Log("ZORVAN_SetDisplayCBFun", {port, P(reinterpret_cast<void*>(cb)), P(user)});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    // Indexing creates the port's entry if needed, so a callback can be registered for a number
    // that ZORVAN_CreatePort never gave out. Passing null unregisters it.
    S().callbacks[port].display = cb;
    S().callbacks[port].displayUser = user;
    return true;
}

bool ZORVAN_SetDisplayPixels(int port, bool pixels)
{
    Log("ZORVAN_SetDisplayPixels", {port, pixels ? 1 : 0});
    return true;
}

bool ZORVAN_SetDrawFun(int port, ZORVAN_DrawCB cb, void* user)
{
    Log("ZORVAN_SetDrawFun", {port, P(reinterpret_cast<void*>(cb)), P(user)});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().callbacks[port].draw = cb;
    S().callbacks[port].drawUser = user;
    return true;
}

bool ZORVAN_SetLineWidth(int width) { Log("ZORVAN_SetLineWidth", {width}); return true; }
bool ZORVAN_SetColor(int r, int g, int b) { Log("ZORVAN_SetColor", {r, g, b}); return true; }

bool ZORVAN_DrawRect(int left, int top, int right, int bottom)
{
    Log("ZORVAN_DrawRect", {left, top, right, bottom});
    return true;
}

bool ZORVAN_OriginalRatioModel(int port, bool keep) { Log("ZORVAN_OriginalRatioModel", {port, keep}); return true; }

bool ZORVAN_GetPictureSize(int port, int& width, int& height)
{
    Log("ZORVAN_GetPictureSize", {port});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    // On failure width and height keep whatever the caller had in them.
    if (S().failSize)
        return false;
    width = S().width;
    height = S().height;
    return true;
}

bool ZORVAN_Resize(int port, int width, int height) { Log("ZORVAN_Resize", {port, width, height}); return true; }

bool ZORVAN_SetDisplayRegion(int port, unsigned int region, const tagRECT* rect, void* window,
                             bool enable)
{
    // The argument count depends on the rectangle: with one there are eight entries (port, region,
    // four edges, window, enable), without one there are five, a single 0 taking the place of the
    // edges.
    std::vector<int64_t> args{port, region};
    if (rect)
        args.insert(args.end(), {rect->left, rect->top, rect->right, rect->bottom});
    else
        args.push_back(0);
    args.push_back(P(window));
    args.push_back(enable);
    Log("ZORVAN_SetDisplayRegion", args);
    return true;
}

bool ZORVAN_ShowText(int port, const char* utf8) { Log("ZORVAN_ShowText", {port}, Str(utf8)); return true; }
bool ZORVAN_ShowStatePicture(int port, int id) { Log("ZORVAN_ShowStatePicture", {port, id}); return true; }
bool ZORVAN_HideStatePicture(int port, int id) { Log("ZORVAN_HideStatePicture", {port, id}); return true; }

bool ZORVAN_PlaySound(int port)
{
    Log("ZORVAN_PlaySound", {port});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    return !S().failSound;
}

bool ZORVAN_StopSound() { Log("ZORVAN_StopSound", {}); return true; }

bool ZORVAN_SetVolume(unsigned short volume)
{
    // The log keeps the requested volume while State keeps the limited one: a request for 150 is
    // logged as 150, and ZORVAN_GetVolume then gives 100.
    Log("ZORVAN_SetVolume", {volume});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().volume = volume > 100 ? 100 : volume;
    return true;
}

bool ZORVAN_GetVolume(unsigned short& volume)
{
    Log("ZORVAN_GetVolume", {volume});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    volume = S().volume;
    return true;
}

bool ZORVAN_ConvertToBMPFile(const unsigned char* data, int length, const FRAME_INFO& info,
                             const char* utf8Path)
{
    // No file is written. The picture is logged by address only, so its bytes can't be checked
    // from the log.
    Log("ZORVAN_ConvertToBMPFile",
        {P(data), length, info.nWidth, info.nHeight, int64_t(info.nStamp), info.nFormat},
        Str(utf8Path));
    return true;
}

bool ZORVAN_CreateSyncPlay(int& group)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    group = S().nextPlay++;
    Log("ZORVAN_CreateSyncPlay", {group});
    return true;
}

bool ZORVAN_DestroySyncPlay(int group) { Log("ZORVAN_DestroySyncPlay", {group}); return true; }

bool ZORVAN_CreateSyncStartPlay(int& group)
{
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    group = S().nextStart++;
    Log("ZORVAN_CreateSyncStartPlay", {group});
    return true;
}

bool ZORVAN_DestroySyncStartPlay(int group) { Log("ZORVAN_DestroySyncStartPlay", {group}); return true; }

bool ZORVAN_StartAudioCapture(int port, ZORVAN_CaptureCB cb, void* user, int option,
                              tWAVEFORMATEX& format)
{
    Log("ZORVAN_StartAudioCapture", {port, P(reinterpret_cast<void*>(cb)), P(user), option});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    if (S().failCapture) {
        // A failed start clears the format but leaves a capture callback from an earlier
        // successful start registered.
        format = tWAVEFORMATEX{0, 0, 0, 0, 0, 0, 0};
        return false;
    }
    S().callbacks[port].capture = cb;
    S().callbacks[port].captureUser = user;
    // PCM, mono, 8000 samples a second at 16 bits: 2 bytes a sample, hence 16000 bytes a second.
    format = tWAVEFORMATEX{1, 1, 8000, 16000, 2, 16, 0};
    return true;
}

bool ZORVAN_StartAudioEncode(int port, unsigned short type, tWAVEFORMATEX& format)
{
    Log("ZORVAN_StartAudioEncode", {port, type});
    // Type 1 is 16-bit PCM; 6 and 7 are the G.711 A-law and mu-law tags, with 1 byte a sample and
    // so 8000 bytes a second. Other types fail and leave format untouched.
    if (type == 1)
        format = tWAVEFORMATEX{1, 1, 8000, 16000, 2, 16, 0};
    else if (type == 6 || type == 7)
        format = tWAVEFORMATEX{type, 1, 8000, 8000, 1, 8, 0};
    else
        return false;
    return true;
}

bool ZORVAN_AudioEncode(int port, const void* pcm, int length, void* out, int outCapacity,
                        int& outLength)
{
    Log("ZORVAN_AudioEncode", {port, length, outCapacity}, std::string(), pcm, length);
    // Half the bytes, as G.711 gives; zeros stand for the coded samples.
    const int n = length / 2;
    // Input must be whole 16-bit samples, so an odd length is refused. For example, 320 bytes give
    // 160 and need an outCapacity of at least 160. A refusal leaves out and outLength unchanged.
    if (!pcm || !out || length <= 0 || (length & 1) || n > outCapacity)
        return false;
    std::memset(out, 0, size_t(n));
    outLength = n;
    return true;
}

bool ZORVAN_StartDataRecord(int port, const char* utf8Path, int option)
{
    Log("ZORVAN_StartDataRecord", {port, option}, Str(utf8Path));
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    State& s = S();
    if (s.recordError == 0 || s.recordFailures == 0)
        return true;
    if (s.recordFailures > 0)
        --s.recordFailures;
    // Set last, after the logging and locking, so that nothing they do can overwrite the value the
    // caller reads once this returns false.
    errno = s.recordError;
    return false;
}

bool ZORVAN_SetWriteFileCBFun(int port, ZORVAN_WriteFileCB cb, void* context)
{
    Log("ZORVAN_SetWriteFileCBFun", {port, P(reinterpret_cast<void*>(cb)), P(context)});
    std::lock_guard<std::recursive_mutex> guard(S().mutex);
    S().callbacks[port].write = cb;
    S().callbacks[port].writeCtx = context;
    return true;
}
