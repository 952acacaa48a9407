// Stands in for the search library under the dialog: records the calls, keeps the callback.
#pragma once

#include "corvane/devices/DeviceSearchOnLiveDlg.h"

#include <string>
#include <vector>

class SearchBackendFake
{
public:
    SearchBackendFake()
    {
        s_calls.clear();
        s_callback = nullptr;
        DeviceSearchOnLiveDlg::SetSearchBackend(&s_backend);
    }
    ~SearchBackendFake() { DeviceSearchOnLiveDlg::SetSearchBackend(nullptr); }

    static std::vector<std::string> Calls() { return s_calls; }
    static void ClearCalls() { s_calls.clear(); }
    static PINGWEN_SEARCH_CALLBACK Callback() { return s_callback; }

private:
    static bool Initial()
    {
        s_calls.push_back("initial");
        return true;
    }
    static bool Quit()
    {
        s_calls.push_back("quit");
        return true;
    }
    static bool Start(PINGWEN_SEARCH_CALLBACK callback)
    {
        s_calls.push_back("start");
        s_callback = callback;
        return true;
    }
    static void Stop()
    {
        s_calls.push_back(DeviceSearchOnLiveDlg::m_pInstance ? "stop" : "stop without dialog");
        s_callback = nullptr;
    }

    static inline std::vector<std::string> s_calls;
    static inline PINGWEN_SEARCH_CALLBACK s_callback = nullptr;
    static inline const DeviceSearchOnLiveDlg::SearchBackend s_backend = {&Initial, &Quit, &Start, &Stop};
};
