// Where a datum held by an R-tree can keep the leaf that holds it, so that its removal
// starts at that leaf instead of searching the tree for it.
#pragma once

#include <cstdint>

struct RTreeLeafSlot {
    uint64_t tree = 0; // the serial of the tree that holds the datum; 0 for none
    void* leaf = nullptr;
};
