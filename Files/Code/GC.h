// The garbage collector's entries that value copies call.
#pragma once

class ZBObjectBase;

// The object on top of the collector's context stack, or null.
ZBObjectBase* ContextStack_Top();
// Tells the collector that `stored` is now referenced from `owner`.
void GC_WriteBarrier(ZBObjectBase* owner, ZBObjectBase* stored);
