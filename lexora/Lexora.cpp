#include "lexora/Lexora.h"
#include "lexora/LexoraLocale.h"

#include "lexora/LanguageSrc.h"

namespace {

// Lives from the library's load to its unload.
CLanguageSrc g_languageSrc;

} // namespace

bool LANGUAGE_SRC_Initial(const char* programFolder, unsigned long languageId)
{
    return g_languageSrc.Initial(programFolder, languageId);
}

QString LANGUAGE_SRC_GetResourceString(const char* textId)
{
    return g_languageSrc.GetResourceString(textId);
}

QLocale LANGUAGE_SRC_GetLocale()
{
    return g_languageSrc.Locale();
}

void LANGUAGE_SRC_Quit()
{
    g_languageSrc.Quit();
}

int LANGUAGE_SRC_GetLastError()
{
    return 0;
}
