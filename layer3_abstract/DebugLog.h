// Debug log. Its operations write nothing; tests may install a sink that receives each text.
#pragma once

#include <functional>

class CDebugLog
{
public:
    enum Kind { Abnormal, Normal };
    // kind, UTF-8 text, source file, line.
    typedef std::function<void(Kind, const char*, const char*, int)> Sink;

    static void AbnormalLog(const char* text, const char* sourceFile, int line);
    static void NormalLog(const char* text, const char* sourceFile, int line);

    // Test hook: an empty sink removes it. The product never installs one.
    static void SetSink(Sink sink);
};
