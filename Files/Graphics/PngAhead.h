// PNG images decoded on a worker thread ahead of their first use, in the order queued,
// with a bound on the decoded pixels held that no one has taken yet. The image bytes
// must stay valid until the image is taken or forgotten, or everything is cleared.
#pragma once

#include <cstddef>
#include <cstdint>

// Queues the bytes when they begin with a PNG header whose pixels fit within the bound.
void PngAhead_Queue(const uint8_t* data, uint32_t size);
// The image's unscaled pixels (a block for Memory_Free), waiting while its decode is under
// way; null when it was never queued, failed, or is still waiting its turn (then it is
// dropped, and the caller decodes it itself).
uint8_t* PngAhead_Take(const uint8_t* data, int32_t* width, int32_t* height);
// Drops the image, waiting while its decode is under way.
void PngAhead_Forget(const uint8_t* data);
// Drops every image and waits for the worker to stop reading.
void PngAhead_Clear();
// For tests: images queued or decoded and not yet taken.
size_t PngAhead_Count();
// For tests: waits until the worker has decoded all it may hold.
void PngAhead_WaitForWorker();
