// The garbage collector's entries that value copies call.
#pragma once

#include <cstdint>

class ZBObjectBase;

// The collector's context stack: the objects values are being copied into, so that the
// write barrier records what they now hold. Push stores nothing while the collector is
// off; pop and top work on whatever was pushed.
void ContextStack_Push(ZBObjectBase* object);
// The count left.
int32_t ContextStack_Pop();
// The object on top of the collector's context stack, or null.
ZBObjectBase* ContextStack_Top();
// Tells the collector that `stored` is now referenced from `owner`.
void GC_WriteBarrier(ZBObjectBase* owner, ZBObjectBase* stored);
