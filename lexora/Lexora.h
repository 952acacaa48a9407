#pragma once

#include <QString>

#include "lexora/LexoraExport.h"

// Language resources: the texts of the IDCS_ identifiers in the chosen language.

// Opens "<programFolder>/language/<name>.ini", the name taken from LanguageIndex.ini
// (key "0x" + four hexadecimal digits of languageId) or, failing that, from the system locale.
// False only for a null folder, which changes nothing.
LEXORA_API bool LANGUAGE_SRC_Initial(const char* programFolder, unsigned long languageId);

// The text of a text identifier; empty for a null or empty identifier, an identifier without
// an entry, and whenever no language file is open.
LEXORA_API QString LANGUAGE_SRC_GetResourceString(const char* textId);

// Closes the language file; later lookups give empty texts.
LEXORA_API void LANGUAGE_SRC_Quit();

// Always 0.
LEXORA_API int LANGUAGE_SRC_GetLastError();
