// Builds one-record blocks for notices and single-node answers (library-internal).
#pragma once

#include <cstddef>

#include "layer3_abstract/ConfigPack.h"

// Adds a block of one record: count 1, the operator, record size = data length = size,
// destination 0.
void TandrelAddBlock(CConfigPack& pack, unsigned int itemID, unsigned short op, const void* record, size_t size);
