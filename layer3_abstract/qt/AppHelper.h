// Paths in the program folder and text cutting (QtCore part of the core, program only).
#pragma once

#include <QString>

class CAppHelper
{
public:
    // The program folder joined with fileName, as zero-terminated UTF-8 cut to bufferSize - 1
    // bytes. False (nothing written) when the joined path is empty or the buffer holds no byte.
    static bool GetExePath(char* buffer, unsigned int bufferSize, const char* fileName);
    // "<program folder>/Korvel.ini".
    static QString GetAppBasicConfigFile();
    // Cuts text in place so that its UTF-8 form has at most n bytes; returns true.
    static bool StringCutBytesByUTF8(QString& text, int n);
    // "XX:XX:XX:XX:XX:XX" from six bytes (upper-case hexadecimal); empty for null.
    static QString MACAddressToString(const unsigned char* address);

private:
    // The folder of the running program; taken from /proc/self/exe when there is no
    // QCoreApplication.
    static QString GetProgramFolder();
};
