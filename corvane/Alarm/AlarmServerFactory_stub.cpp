// Stand-in until alarm handling is built: creates nothing.
#include "corvane/Alarm/AlarmServerFactory.h"

CAlarmServerFactory::CAlarmServerFactory() = default;
CAlarmServerFactory::~CAlarmServerFactory() = default;
