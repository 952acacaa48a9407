#pragma once

// Symbols of liblexora that other modules may use; everything else stays hidden.
#define LEXORA_API __attribute__((visibility("default")))
