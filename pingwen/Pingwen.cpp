// The exported functions: each works on the one engine of the process.
#include "pingwen/Pingwen.h"

#include "pingwen/PingwenEngine.h"

bool PINGWEN_Initial()
{
    return g_Pingwen.Initial();
}

bool PINGWEN_Quit()
{
    return g_Pingwen.Quit();
}

bool PINGWEN_Search_Start(PINGWEN_SEARCH_CALLBACK callback)
{
    return g_Pingwen.SearchStart(callback);
}

void PINGWEN_Search_Stop()
{
    g_Pingwen.SearchStop();
}

bool PINGWEN_Notify_Start(PINGWEN_FILL_CALLBACK fill, PINGWEN_SETIP_CALLBACK setIP)
{
    return g_Pingwen.NotifyStart(fill, setIP);
}

void PINGWEN_Notify_Stop()
{
    g_Pingwen.NotifyStop();
}

bool PINGWEN_Set_DevIP(const char*, const char*, const char*, const char*, const char*, const char*, const char*)
{
    return false;
}
