// The garbage collector. Until script objects exist the collector is off: the
// context stack stays empty and the write barrier has nothing to record.
#include "Files/Code/GC.h"

ZBObjectBase* ContextStack_Top() { return nullptr; }

void GC_WriteBarrier(ZBObjectBase* owner, ZBObjectBase* stored)
{
    (void)owner;
    (void)stored;
}
