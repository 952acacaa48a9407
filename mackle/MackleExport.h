#pragma once

// Symbols of libmackle that other modules may use; everything else stays hidden.
#define MACKLE_API __attribute__((visibility("default")))
