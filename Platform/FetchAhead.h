// Functions whose only effect is to ask the processor for lines ahead of their use.
#pragma once

// Such a function changes nothing the compiler can see, so optimising across units at link
// time would drop every call of it from another unit; GCC keeps the calls of a function it
// leaves out of that analysis.
#if defined(__GNUC__) && !defined(__clang__)
#define QV_FETCH_AHEAD [[gnu::noipa]]
#else
#define QV_FETCH_AHEAD
#endif
