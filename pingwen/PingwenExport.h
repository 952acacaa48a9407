// Export macro of libpingwen: only what carries it is visible outside the library.
#pragma once

#define PINGWEN_API __attribute__((visibility("default")))
