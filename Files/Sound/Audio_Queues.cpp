// Play queues and recording. Neither is built yet: no queue or recorder exists, so the
// tick's queue step finds no buffer to hand back and its recorder step nothing captured.
#include "Files/Sound/Audio_Records.h"

void Audio_ReapQueueBuffers(CAudioVoice*, int32_t, bool) {}

void Audio_TickRecorders() {}
