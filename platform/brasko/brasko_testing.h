// Testing entry points of libbrasko, for tests only.
#pragma once

#include "platform/brasko/BraskoExport.h"

class CCmdProcParameter;

// Called on the I/O thread between taking a reply's request out of the outstanding list and
// delivering the reply, with the request's result holder (null for none). Null: no hook.
typedef void (*BraskoReplyHook)(CCmdProcParameter* holder);
BRASKO_API void BRASKO_SetReplyHookForTests(BraskoReplyHook hook);
