/*
 * Creates the input and output objects of alarm rules from numeric type and action codes. Inputs
 * and the record, preview and e-mail outputs are new objects on each call, while the audio action
 * hands out one instance shared through CAlarmOutToAudio::m_instance. The constructors set that
 * instance up and the destructor releases it, so outputs go back through DestroyAlarmOut(), which
 * tells the shared one from the rest.
 */
#include "corvane/Alarm/AlarmServerFactory.h"

#include <QThread>

#include "corvane/Alarm/AlarmIn.h"
#include "corvane/Alarm/AlarmOut.h"
#include "corvane/Alarm/AlarmOutToAudio.h"
#include "layer3_abstract/DebugLog.h"

CAlarmServerFactory::CAlarmServerFactory()
    : m_ownerThread(QThread::currentThread())
{
    if (!CAlarmOutToAudio::m_instance)
        CAlarmOutToAudio::Instance();
}

CAlarmServerFactory::CAlarmServerFactory(CAlarmSoundBackend* backend, const QString& soundFile)
    : m_ownerThread(QThread::currentThread())
{
    // The factory owns the backend from the call on. If a sound output already exists, that one
    // stays in use, the backend is deleted and the sound file is ignored.
    if (!CAlarmOutToAudio::m_instance)
        CAlarmOutToAudio::Install(new CAlarmOutToAudio(backend, soundFile));
    else
        delete backend;
}

CAlarmServerFactory::~CAlarmServerFactory()
{
    CAlarmOutToAudio::Release();
}

CAlarmIn* CAlarmServerFactory::CreateAlarmIn(unsigned long alarmType, unsigned int nodeID)
{
    switch (alarmType) {
    case OSSIC_ALARM_TYPE::ALARM_MOTION: return new CMotionAlarmIn(nodeID);
    case OSSIC_ALARM_TYPE::ALARM_SENSOR: return new CSensorAlarmIn(nodeID);
    case OSSIC_ALARM_TYPE::ALARM_VIDEO_LOSS: return new CVLossAlarmIn;
    // An unknown type gives null, so the caller must check before use.
    default: return nullptr;
    }
}

CAlarmOut* CAlarmServerFactory::CreateAlarmOut(unsigned char action, unsigned int targetNodeID, unsigned int)
{
    switch (action) {
    case VEYRA_DEFINE::TRIGGER_RECORD: return new CAlarmOutToRec(targetNodeID);
    case VEYRA_DEFINE::TRIGGER_PREVIEW: return new CAlarmOutToPreview(targetNodeID);
    case VEYRA_DEFINE::TRIGGER_EMAIL: return new CAlarmOutToEMail(targetNodeID);
    case VEYRA_DEFINE::TRIGGER_AUDIO:
        if (!CAlarmOutToAudio::m_instance) {
            // A QObject made off its owner thread would have no event loop to play on.
            if (QThread::currentThread() != m_ownerThread) {
                CDebugLog::AbnormalLog("alarm sound output missing off the GUI thread", __FILE__, __LINE__);
                return nullptr;
            }
            CAlarmOutToAudio::Instance();
        }
        return CAlarmOutToAudio::m_instance;
    default: return nullptr;
    }
}

void CAlarmServerFactory::DestroyAlarmOut(CAlarmOut*& out)
{
    // Deleting the shared output here would leave other audio rules with a dangling pointer. A
    // null pointer fails the cast too, and deleting null does nothing.
    if (!dynamic_cast<CAlarmOutToAudio*>(out))
        delete out;
    out = nullptr;
}
