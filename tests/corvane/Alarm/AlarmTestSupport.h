// Helpers of the alarm engine's tests: rules, users, a recording output and factory, a notice
// recorder and a fake sound backend.
#pragma once

#include <QAudioFormat>
#include <QThread>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvane/Alarm/AlarmIn.h"
#include "corvane/Alarm/AlarmOut.h"
#include "corvane/Alarm/AlarmOutToAudio.h"
#include "corvane/Alarm/AlarmServerFactory.h"
#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "platform/halvard/Halvard.h"

namespace alarm_test {

CTriggerNode Rule(uint32_t source, uint8_t alarmType, uint8_t action, uint32_t target, uint32_t parameter = 0,
                  uint32_t ruleID = 1);

// Replaces every account of libospry by one account (when id is not 0) with the given rights.
void SetUser(uint32_t id, bool locked, const std::map<uint32_t, uint64_t>& rights, uint8_t level = 2);
void ClearUsers();
void LoginAs(uint32_t id);

struct Notice {
    _net_alarm_state_info state;
    unsigned int action;
    unsigned int target;
    unsigned int parameter;
    int on;
};
std::string Describe(const Notice& n);

class NoticeRecorder : public CAlarmTriggerObserver
{
public:
    void Update(_net_alarm_state_info state, unsigned int action, unsigned int target, unsigned int parameter,
                signed char on) override;
    std::vector<Notice> Take();
    size_t Count();

private:
    std::mutex m_mutex;
    std::vector<Notice> m_notices;
};

// Delivers every queued notice of the notifier through the observers, one pass each.
int DrainNotifier();

// An output that records its calls.
class RecordingOut : public CAlarmOut
{
public:
    bool OpenAlarmOut(const _net_alarm_state_info& state) override;
    void CloseAlarmOut() override;
    std::vector<uint32_t> opens; // the value of each opening state
    int closes = 0;
    std::string log;             // "o<value> " per open, "c " per close
    int actions = 0;
    bool Action() override;
};

// An input whose schedule answer the test sets.
class ScriptedIn : public CAlarmIn
{
public:
    bool IsInSchedule(const AlarmClockTime&) override { return inSchedule; }
    bool inSchedule = true;
};

// Makes ScriptedIn and RecordingOut for every alarm type 1 to 3 and action 1 to 5 except 4.
class ScriptedFactory : public CAlarmAbstractFactory
{
public:
    CAlarmIn* CreateAlarmIn(unsigned long alarmType, unsigned int nodeID) override;
    CAlarmOut* CreateAlarmOut(unsigned char action, unsigned int target, unsigned int parameter) override;
    void DestroyAlarmOut(CAlarmOut*& out) override;
    ScriptedIn* lastIn = nullptr;
    RecordingOut* lastOut = nullptr;
    int destroyed = 0;
    std::string logAtDestroy; // the output's calls when it was destroyed
};

// A sound device that records what it is asked, on which thread.
class FakeSoundBackend : public CAlarmSoundBackend
{
public:
    bool Open(const QAudioFormat& format) override;
    bool Start(QIODevice* source) override;
    void Stop() override;
    void Reset() override;
    // The end of the data, or a device error, as the device reports it.
    void ReportIdle() { emit stateChanged(QAudio::IdleState, QAudio::UnderrunError); }
    void ReportError() { emit stateChanged(QAudio::StoppedState, QAudio::FatalError); }

    bool takesFormat = true;
    bool startWorks = true;
    QAudioFormat format;
    std::vector<std::string> calls;
    // The same calls, kept beyond the backend's life.
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::vector<QThread*> threads;
    qint64 lastStartPos = -1;
};

// Captures qWarning lines while it lives.
class WarningCapture
{
public:
    WarningCapture();
    ~WarningCapture();
    std::vector<std::string> Lines();
    int CountContaining(const std::string& text);
};

} // namespace alarm_test
