#pragma once

// Wave output and input wrappers; nothing in the program uses them.
class CMyWaveOut
{
public:
    bool Start() { return false; }
    void Stop() {}
};

class CWaveIn
{
public:
    bool Start() { return false; }
    void Stop() {}
};
