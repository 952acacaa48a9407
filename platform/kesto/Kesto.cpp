#include "platform/kesto/Kesto.h"

bool NET_DEV_DVRSDK_Initial(unsigned short) { return true; }
void NET_DEV_DVRSDK_Quit() {}
