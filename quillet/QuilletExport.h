// Export macro of libquillet: only what carries it is visible outside the library.
#pragma once

#define QUILLET_API __attribute__((visibility("default")))
