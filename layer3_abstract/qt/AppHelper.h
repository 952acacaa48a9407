// Paths in the program folder and text cutting (QtCore part of the core, program only).
#pragma once

#include <QString>

class CAppHelper
{
public:
    // The program folder joined with fileName, as zero-terminated UTF-8. False when the joined
    // path is empty or longer than bufferSize - 1 bytes (then an empty string is written), or the
    // buffer holds no byte (nothing written).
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
