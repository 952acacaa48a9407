// libpingwen: finds recorders and IP cameras on the local networks by UDP multicast, and answers
// searches as a device. Every function works on the one process-wide engine.
#pragma once

#include "pingwen/PingwenExport.h"

// Search report: mac "xx:xx:xx:xx:xx:xx", dotted addresses, node type 0x102/0x103/0x104, data
// port, firmware version text, event 1 found, 2 lost, 3 changed, and the answering interface of
// the device. The texts live only for the call. Reports are delivered one at a time, in order; the
// callback must not call the search functions.
typedef void (*PINGWEN_SEARCH_CALLBACK)(const char* mac, const char* ip, const char* mask, const char* gateway,
                                        const char* ip5, const char* ip6, unsigned int nodeType,
                                        unsigned int port, const char* version, int event,
                                        const char* nicName);
// Device side: writes up to 14 device records (pingwen/PingwenRecords.h) into buffer and sets *count.
typedef void (*PINGWEN_FILL_CALLBACK)(char* buffer, int size, int* count);
// Device side: a set-address notice; addresses as stored (network order), text terminated.
typedef void (*PINGWEN_SETIP_CALLBACK)(const unsigned char* mac, unsigned int ip, unsigned int mask,
                                       unsigned int gateway, unsigned int ip5, unsigned int ip6,
                                       const char* text);

extern "C" {
// Opens the multicast sockets and receive threads on every usable interface; true also when none is.
PINGWEN_API bool PINGWEN_Initial();
// Closes every socket and ends the receive threads.
PINGWEN_API bool PINGWEN_Quit();
// Starts the search thread (a running search is stopped first).
PINGWEN_API bool PINGWEN_Search_Start(PINGWEN_SEARCH_CALLBACK callback);
// Ends the search and forgets every device; no report runs after it returns.
PINGWEN_API void PINGWEN_Search_Stop();
PINGWEN_API bool PINGWEN_Notify_Start(PINGWEN_FILL_CALLBACK fill, PINGWEN_SETIP_CALLBACK setIP);
PINGWEN_API void PINGWEN_Notify_Stop();
// Sends nothing; false.
PINGWEN_API bool PINGWEN_Set_DevIP(const char* mac, const char* ip, const char* mask, const char* gateway,
                                   const char* ip5, const char* ip6, const char* text);
}
