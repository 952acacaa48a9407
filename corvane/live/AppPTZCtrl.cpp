/*
 * Turns camera-control calls into numeric commands for libquillet and handles the answers to
 * preset and cruise queries. Movements and lens commands go through Move, the rest through
 * Control, and some also report their outcome to a helper for logging. A query is first queued and
 * then run. Its answer reaches OnWaitForResult, which keeps the document in m_replies just while
 * observers are notified, so they must fetch it during that notification.
 */
#include "corvane/live/AppPTZCtrl.h"

#include <cstdint>

#include "corvane/live/PTZListDocument.h"
#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/HelperBase.h"
#include "quillet/QuilletRequest.h"

namespace {

// These numbers go to the library unchanged, so they must not be renumbered. Codes 1 to 14 are
// used with Move, those from 100 with Control. For iris the add code comes before the dec code,
// the reverse of focus and zoom.
enum : unsigned int {
    MOVE_TOP = 1,
    MOVE_BOTTOM = 2,
    MOVE_LEFT = 3,
    MOVE_RIGHT = 4,
    MOVE_LEFT_TOP = 5,
    MOVE_LEFT_BOTTOM = 6,
    MOVE_RIGHT_TOP = 7,
    MOVE_RIGHT_BOTTOM = 8,
    MOVE_FOCUS_DEC = 9,
    MOVE_FOCUS_ADD = 10,
    MOVE_ZOOM_DEC = 11,
    MOVE_ZOOM_ADD = 12,
    MOVE_IRIS_ADD = 13,
    MOVE_IRIS_DEC = 14,
    CTRL_STOP = 100,
    CTRL_PRESET_GO = 101,
    CTRL_CRUISE_GO = 102,
    CTRL_PRESET_SET = 103,
    CTRL_CRUISE_STOP = 104,
    CTRL_TRACK_START = 105,
    CTRL_TRACK_STOP = 106,
    CTRL_TRACK_SCAN_START = 108,
    CTRL_TRACK_SCAN_STOP = 109,
    CTRL_AUTO_SCAN_START = 110,
    CTRL_AUTO_SCAN_STOP = 111,
    CTRL_LIGHT_ON = 112,
    CTRL_LIGHT_OFF = 113,
    CTRL_WIPER_ON = 114,
    CTRL_WIPER_OFF = 115
};

} // namespace

CAppPTZCtrl::CAppPTZCtrl() = default;
CAppPTZCtrl::~CAppPTZCtrl() = default;

bool CAppPTZCtrl::SetHelper(CHelperBase* helper)
{
    // The pointer is atomic, and each command loads it once and tests that same copy, so a change
    // made meanwhile cannot put a null between the test and the call. Null turns logging off.
    m_helper.store(helper);
    return true;
}

bool CAppPTZCtrl::Move(unsigned int channel, unsigned int code, int speed)
{
    // The speed is converted to unsigned without a range check, so it must not be negative: -1
    // would arrive as 4294967295.
    return QUILLET_PTZMove(channel, code, static_cast<unsigned int>(speed));
}

bool CAppPTZCtrl::Control(unsigned int channel, unsigned int code, unsigned int first, unsigned int second)
{
    // The meaning of the two values depends on the code: speed goes in the first and a preset or
    // cruise number in the second. Commands that lack one pass 0 in its place.
    return QUILLET_PTZControl(channel, code, first, second);
}

// Makes the eight direction methods, which differ just in name and code. They return nothing; the
// outcome of the send goes to the log as 1 or 0, and without a helper it is dropped.
#define KORVEL_PTZ_DIRECT(name, code)                                                                                  \
    void CAppPTZCtrl::name(unsigned int channel, int speed)                                                            \
    {                                                                                                                  \
        const bool sent = Move(channel, code, speed);                                                                  \
        if (CHelperBase* helper = m_helper.load())                                                                     \
            helper->AddLogPTZCtrlDirect(channel, sent ? 1 : 0);                                                        \
    }
KORVEL_PTZ_DIRECT(PTZControlTop, MOVE_TOP)
KORVEL_PTZ_DIRECT(PTZControlBottom, MOVE_BOTTOM)
KORVEL_PTZ_DIRECT(PTZControlLeft, MOVE_LEFT)
KORVEL_PTZ_DIRECT(PTZControlRight, MOVE_RIGHT)
KORVEL_PTZ_DIRECT(PTZControlLeftTop, MOVE_LEFT_TOP)
KORVEL_PTZ_DIRECT(PTZControlLeftBottom, MOVE_LEFT_BOTTOM)
KORVEL_PTZ_DIRECT(PTZControlRightTop, MOVE_RIGHT_TOP)
KORVEL_PTZ_DIRECT(PTZControlRightBottom, MOVE_RIGHT_BOTTOM)
#undef KORVEL_PTZ_DIRECT

bool CAppPTZCtrl::PTZControlFocusDec(unsigned int channel, int speed)
{
    // Focus, zoom and iris commands hand the outcome back to the caller and write no log entry,
    // unlike the directions.
    return Move(channel, MOVE_FOCUS_DEC, speed);
}
bool CAppPTZCtrl::PTZControlFocusAdd(unsigned int channel, int speed)
{
    return Move(channel, MOVE_FOCUS_ADD, speed);
}
bool CAppPTZCtrl::PTZControlZoomDec(unsigned int channel, int speed)
{
    return Move(channel, MOVE_ZOOM_DEC, speed);
}
bool CAppPTZCtrl::PTZControlZoomAdd(unsigned int channel, int speed)
{
    return Move(channel, MOVE_ZOOM_ADD, speed);
}
bool CAppPTZCtrl::PTZControlIrisAdd(unsigned int channel, int speed)
{
    return Move(channel, MOVE_IRIS_ADD, speed);
}
bool CAppPTZCtrl::PTZControlIrisDec(unsigned int channel, int speed)
{
    return Move(channel, MOVE_IRIS_DEC, speed);
}

bool CAppPTZCtrl::PTZControlStop(unsigned int channel)
{
    // Stopping is a Control command, although the movements themselves are sent through Move.
    return Control(channel, CTRL_STOP, 0, 0);
}

void CAppPTZCtrl::PTZControlPresetGo(unsigned int channel, int speed, unsigned int preset)
{
    // Logged whether or not the send worked, with 0 for a failure. The caller gets no result.
    const bool sent = Control(channel, CTRL_PRESET_GO, static_cast<unsigned int>(speed), preset);
    if (CHelperBase* helper = m_helper.load())
        helper->AddLogPTZPreset(channel, sent ? 1 : 0);
}

void CAppPTZCtrl::PTZControlCruiseGo(unsigned int channel, int speed, unsigned int cruise)
{
    const bool sent = Control(channel, CTRL_CRUISE_GO, static_cast<unsigned int>(speed), cruise);
    if (CHelperBase* helper = m_helper.load())
        helper->AddLogPTZCruiseStart(channel, sent ? 1 : 0);
}

bool CAppPTZCtrl::PTZControlPresetSet(unsigned int channel, int speed, unsigned int preset)
{
    // Storing a preset returns the outcome and is not logged, whereas going to one is logged and
    // returns nothing.
    return Control(channel, CTRL_PRESET_SET, static_cast<unsigned int>(speed), preset);
}

void CAppPTZCtrl::PTZControlCruiseStop(unsigned int channel)
{
    // Needs no cruise number: the command carries the channel alone, with both values 0.
    const bool sent = Control(channel, CTRL_CRUISE_STOP, 0, 0);
    if (CHelperBase* helper = m_helper.load())
        helper->AddLogPTZCruiseStop(channel, sent ? 1 : 0);
}

bool CAppPTZCtrl::PTZControlTrackStart(unsigned int channel)
{
    return Control(channel, CTRL_TRACK_START, 0, 0);
}
bool CAppPTZCtrl::PTZControlTrackStop(unsigned int channel)
{
    return Control(channel, CTRL_TRACK_STOP, 0, 0);
}

bool CAppPTZCtrl::PTZControlTrackScanStart(unsigned int channel, int speed)
{
    // The scan starts carry a speed, while their stops and the plain track commands pass 0 for
    // both values.
    return Control(channel, CTRL_TRACK_SCAN_START, static_cast<unsigned int>(speed), 0);
}

bool CAppPTZCtrl::PTZControlTrackScanStop(unsigned int channel)
{
    return Control(channel, CTRL_TRACK_SCAN_STOP, 0, 0);
}

bool CAppPTZCtrl::PTZControlAutoScanStart(unsigned int channel, int speed)
{
    return Control(channel, CTRL_AUTO_SCAN_START, static_cast<unsigned int>(speed), 0);
}

bool CAppPTZCtrl::PTZControlAutoScanStop(unsigned int channel)
{
    return Control(channel, CTRL_AUTO_SCAN_STOP, 0, 0);
}
bool CAppPTZCtrl::PTZControlLightOn(unsigned int channel)
{
    return Control(channel, CTRL_LIGHT_ON, 0, 0);
}
bool CAppPTZCtrl::PTZControlLightOff(unsigned int channel)
{
    return Control(channel, CTRL_LIGHT_OFF, 0, 0);
}
bool CAppPTZCtrl::PTZControlWindshieldWiperOn(unsigned int channel)
{
    return Control(channel, CTRL_WIPER_ON, 0, 0);
}
bool CAppPTZCtrl::PTZControlWindshieldWiperOff(unsigned int channel)
{
    return Control(channel, CTRL_WIPER_OFF, 0, 0);
}

unsigned int CAppPTZCtrl::QueuePTZPreset(unsigned int channel)
{
    // The user parameter is a small number in pointer form. It comes back with the answer and
    // tells OnWaitForResult which kind of query it was; it is compared and never read through.
    return QUILLET_PTZGetPresetInfo(channel, reinterpret_cast<void*>(uintptr_t(USER_PARAM_PRESET)), this);
}

unsigned int CAppPTZCtrl::QueuePTZCruise(unsigned int channel)
{
    return QUILLET_PTZGetCruiseInfo(channel, reinterpret_cast<void*>(uintptr_t(USER_PARAM_CRUISE)), this);
}

void CAppPTZCtrl::RunPTZQuery(unsigned int operationID)
{
    // An ID of 0 means that no query was created, so there is nothing to run.
    if (operationID != 0)
        QUILLET_Run(operationID);
}

// Queues and runs in one step, so the answer may arrive before the caller has stored the returned
// ID. A caller that must know the ID first uses QueuePTZPreset and then RunPTZQuery.
unsigned int CAppPTZCtrl::GetPTZPreset(unsigned int channel)
{
    const unsigned int id = QueuePTZPreset(channel);
    RunPTZQuery(id);
    return id;
}

unsigned int CAppPTZCtrl::GetPTZCruise(unsigned int channel)
{
    const unsigned int id = QueuePTZCruise(channel);
    RunPTZQuery(id);
    return id;
}

bool CAppPTZCtrl::Lookup(unsigned int operationID, CMarkupSTL& document)
{
    m_dataLock.Lock();
    const auto found = m_replies.find(operationID);
    const bool known = found != m_replies.end();
    // The document is copied out under the lock, so the caller's copy outlasts the entry that
    // OnWaitForResult erases. For an unknown ID the caller's document is left as it was.
    if (known)
        document = found->second;
    m_dataLock.Unlock();
    return known;
}

bool CAppPTZCtrl::GetPTZPresetInfo(unsigned int operationID, CMarkupSTL& document)
{
    // Presets and cruises share one table, so the operation ID alone decides which document comes
    // back.
    return Lookup(operationID, document);
}

bool CAppPTZCtrl::GetPTZCruiseInfo(unsigned int operationID, CMarkupSTL& document)
{
    return Lookup(operationID, document);
}

void CAppPTZCtrl::OnWaitForResult(unsigned int operationID, unsigned int, signed char ok, CBufferData* reply,
                                  void* userParameter)
{
    // Any user parameter other than the preset one is treated as a cruise query.
    const bool presets = reinterpret_cast<uintptr_t>(userParameter) == USER_PARAM_PRESET;
    unsigned int code = presets ? EVENT_PRESET_FAILED : EVENT_CRUISE_FAILED;
    if (ok) {
        code = presets ? EVENT_PRESET_RECEIVED : EVENT_CRUISE_RECEIVED;
        // A successful answer without data still publishes the received event but stores no
        // document, so a lookup for it returns false.
        if (reply && reply->GetBufferDataLen() >= 1) {
            // Built outside the lock; only the table is guarded.
            CMarkupSTL document;
            PTZListDocument::Build(reply->GetBufferData(), size_t(reply->GetBufferDataLen()), presets, document);
            m_dataLock.Lock();
            // emplace keeps a document already stored under the same ID rather than replacing it.
            m_replies.emplace(operationID, document);
            m_dataLock.Unlock();
        }
    }
    MV_INTERACTION_DEF::event_notify_param event;
    event.words[0] = code;
    event.words[2] = operationID;
    // Called without m_dataLock, because observers fetch the document through Lookup, which takes
    // that lock.
    NotifyObserver(event);
    m_dataLock.Lock();
    // Erased after the observers have run, so that the table does not grow with every query. For a
    // failed query there is no entry and this does nothing.
    m_replies.erase(operationID);
    m_dataLock.Unlock();
}
