// libglimmer: TCP connects, listening ports and immediate send and receive on Linux sockets.
// Every socket it creates or accepts is kept in a table of owned handles; closing a handle that is
// not (or no longer) in the table does nothing, so a reused descriptor number is never closed by
// mistake.
#pragma once

#include <cstdint>

class CListenSocketObserver {
public:
    virtual ~CListenSocketObserver() {}
    // One call per accepted socket, on the listening thread. `address` is the peer's IPv4 address
    // in network byte order. The observer now owns the socket (close it through glimmer).
    virtual void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) = 0;
};

bool GLIMMER_Initial();
// Closes what glimmer owns and joins every name-lookup thread (waiting for lookups still running).
void GLIMMER_Quit();

// Starts a non-blocking connect to address:port (dotted IPv4 or a host name, resolved off the
// caller's thread). Returns the handle (the socket), 0 on failure. `type` is not used. No call
// waits for a lookup: one that outlives its connect's time-out or close finishes by itself and
// its result is dropped.
int GLIMMER_AddConnect(int type, const char* address, unsigned short port);
// False while the connect is pending; then true with result 1 (connected) or another value
// (2 refused or unreachable, 3 timed out, 4 name not resolved).
bool GLIMMER_PopConnectResult(int handle, int& result);
// The connect time-out, 5000 ms unless changed (tests).
void GLIMMER_SetConnectTimeout(unsigned int milliseconds);
// Tests: looks host names up in place of the system's resolver, on the lookup thread; true with
// the IPv4 address (network byte order), false for a name that does not resolve. nullptr: the
// system's resolver.
typedef bool (*GLIMMER_ResolveHook)(const char* host, unsigned int* address);
void GLIMMER_SetResolveHook(GLIMMER_ResolveHook hook);

// Sends up to `length` bytes (waiting at most a short bound for room); returns the count sent, or -1.
int GLIMMER_Send_Immediate(int socket, const void* buffer, int length);
// wait 0: returns what is there now; wait 1: waits at most a short bound for `length` bytes.
// Returns the count received, 0 when nothing came (or the peer closed), -1 on error.
int GLIMMER_Recv_Immediate(int socket, void* buffer, int length, int wait);

// Local and peer address of a socket; `address` is a sockaddr_in (port and address in network order).
bool GLIMMER_GetLocalIP(int socket, void* address);
bool GLIMMER_GetRemoteIP(int socket, void* address);
// MAC address of the local interface that carries `ipv4` (network byte order); zeros for loopback.
bool GLIMMER_GetHostMAC(unsigned int ipv4, unsigned char* out, int length);

// Close what they name when glimmer owns it.
void GLIMMER_UnRegisterNode(int socket);
void GLIMMER_DelConnect(int handle);
void GLIMMER_DestroyHNetCommunication(int socket);
// Forgets an owned socket without closing it: its new owner (libbrasko) closes it.
bool GLIMMER_DetachSocket(int socket);
// Whether glimmer owns the socket.
bool GLIMMER_OwnsSocket(int socket);

// Listen address used by GLIMMER_StartListen: dotted IPv4, default "0.0.0.0" (all interfaces).
void GLIMMER_SetListenAddress(const char* address);
// Listens on `port` (0: the system picks one, see GLIMMER_GetListenPort); false when the port
// cannot be opened. `type` and `count` are not used.
bool GLIMMER_StartListen(unsigned short port, CListenSocketObserver* observer, int type, int count);
void GLIMMER_StopListen(unsigned short port);
// The port actually bound by the last GLIMMER_StartListen (differs from the requested one for 0).
unsigned short GLIMMER_GetListenPort();
