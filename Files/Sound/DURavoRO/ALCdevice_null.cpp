// The silent device: a thread that mixes every block when its time has come and throws
// the result away, so that sources advance in real time without any output.
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include "Files/Base/Clock.h"
#include "Files/Base/Thread.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "Platform/MemoryManager.h"

ALCdevice_null::ALCdevice_null() : thread(new CThread()) {}

ALCdevice_null::~ALCdevice_null()
{
    thread->RequestStop(); // already asked by a close; a bare delete must not wait forever
    thread->WaitForExit();
    delete thread;
    Memory_Free(mixBuffer);
}

void ALCdevice_null::StartPlayback() { thread->Start(MixThread, this, "ALCdevice_null thread", 1); }

void ALCdevice_null::StopPlayback() { thread->RequestStop(); }

int32_t ALCdevice_null::MixThread(CThread* thread)
{
    auto* device = static_cast<ALCdevice_null*>(thread->argument);
    const uint32_t block = device->updateSize;
    const int64_t frequency = device->frequency;
    uint32_t bytes = uint32_t(AL_FormatBytes(device->format)) * uint32_t(device->channelCount) * block;
    device->mixBuffer = Memory_Alloc(bytes, __FILE__, __LINE__, false);

    // A block falls due this many microseconds after the last one.
    const int64_t period = (int64_t(block) * 1000000 + frequency - 1) / frequency;
    int64_t start = Clock_GetMicroseconds();
    while (!thread->stopRequested) {
        const int64_t elapsed = Clock_GetMicroseconds() - start;
        int64_t due = elapsed * frequency / 1000000;
        if (due < int64_t(block)) {
            // Asleep until the block falls due, as a device asks once a period, rather
            // than looking every millisecond.
            Thread_Sleep(uint32_t((period - elapsed + 999) / 1000));
            continue;
        }
        // After a stall every owed block is mixed in a row.
        for (; due >= int64_t(block); due -= block) {
            ALu_Mix(device, device->mixBuffer, block);
            ALu_Advance(device, block);
            start += int64_t(uint64_t(block) * 1000000 / uint64_t(frequency));
        }
    }
    return 0;
}
