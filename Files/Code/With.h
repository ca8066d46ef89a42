// With-blocks of compiled code: the iterator that runs a block once per instance of a
// target, and the with-list that collects an object's instances for it.
#pragma once

#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* savedSelf;
    CInstance* savedOther;
    CInstance** list;   // starts with a null sentinel; null when nothing is collected
    CInstance** cursor; // just past the next instance to visit
};

// Sets self to the first instance to run the block with and other to the old self;
// the number of instances (0 skips the block; -1 for local, global and noone).
int32_t WithIterator_Begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target);
bool WithIterator_Next(WithIterator* it, CInstance** self);
void WithIterator_End(WithIterator* it, CInstance** self, CInstance** other);

// The with-list.
void WithList_Append(CInstance* instance);
// As WithList_Append; whether the instance was in the list before.
bool WithList_AppendReport(CInstance* instance);
int32_t WithList_Count();
// Fills `array` with a null and then all but the last instance in list order, makes the
// last one `*self`, empties the list and returns the end of the filled part. An empty
// list fills only the null.
CInstance** WithList_Drain(CInstance** array, CInstance** self);
