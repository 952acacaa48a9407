#pragma once

#include <QString>

class CAlarmIn;
class CAlarmOut;
class CAlarmSoundBackend;
class QThread;

// Creates the inputs and outputs of the alarm manager's rules.
class CAlarmAbstractFactory
{
public:
    virtual ~CAlarmAbstractFactory() {}
    virtual CAlarmIn* CreateAlarmIn(unsigned long alarmType, unsigned int nodeID) = 0;
    virtual CAlarmOut* CreateAlarmOut(unsigned char action, unsigned int targetNodeID, unsigned int parameter) = 0;
    virtual void DestroyAlarmOut(CAlarmOut*& out) = 0;
};

class CAlarmServerFactory : public CAlarmAbstractFactory
{
public:
    // Makes the shared sound output on the calling thread (the GUI thread), with the program's
    // sound backend and alarm_audio.wav of the program folder.
    CAlarmServerFactory();
    // The same with a given backend (owned) and sound file.
    CAlarmServerFactory(CAlarmSoundBackend* backend, const QString& soundFile);
    // Deletes the shared sound output.
    ~CAlarmServerFactory() override;
    CAlarmServerFactory(const CAlarmServerFactory&) = delete;
    CAlarmServerFactory& operator=(const CAlarmServerFactory&) = delete;

    CAlarmIn* CreateAlarmIn(unsigned long alarmType, unsigned int nodeID) override;
    CAlarmOut* CreateAlarmOut(unsigned char action, unsigned int targetNodeID, unsigned int parameter) override;
    // Deletes the output and clears the pointer; the shared sound output stays.
    void DestroyAlarmOut(CAlarmOut*& out) override;

private:
    QThread* m_ownerThread;
};
