// libkesto: the recorder protocol library. The device protocol is carried by libbrasko, so there is
// nothing to set up: these calls initialise and quit nothing.
#pragma once

bool NET_DEV_DVRSDK_Initial(unsigned short port);
void NET_DEV_DVRSDK_Quit();
