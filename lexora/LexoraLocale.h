#pragma once

#include <QLocale>

#include "lexora/LexoraExport.h"

// The locale of the chosen language, for the month and day names of calendars and date edits:
// that of the language identifier the index names (0x0409 English, 0x0804 Chinese), the system
// locale for any other language or before the first LANGUAGE_SRC_Initial.
LEXORA_API QLocale LANGUAGE_SRC_GetLocale();
