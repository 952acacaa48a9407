// Export macro of libzorvan: only the ZORVAN_* operations and the testing entry points leave it.
#pragma once

#define ZORVAN_API __attribute__((visibility("default")))
