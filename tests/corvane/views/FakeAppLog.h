#pragma once

// The operation log linked in place of the stub: it keeps the results of saved configurations.
#include <mutex>
#include <vector>

struct SavedConfigLog
{
    std::mutex lock;
    std::vector<int> results;
    std::vector<int> take()
    {
        std::lock_guard<std::mutex> g(lock);
        std::vector<int> out;
        out.swap(results);
        return out;
    }
};

SavedConfigLog& savedConfigLog();
