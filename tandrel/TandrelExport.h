// Export macro of libtandrel: only what carries it is visible outside the library.
#pragma once

#define TANDREL_API __attribute__((visibility("default")))
