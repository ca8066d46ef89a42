// The decode-ahead queue: one worker, started when images are queued and ending when none
// waits. The lock guards the queue; the worker decodes outside it.
#include "Files/Graphics/PngAhead.h"

#include "Files/Base/Thread.h"
#include "Files/Graphics/FileImage.h"
#include "Files/Graphics/Image.h"
#include "Platform/MemoryManager.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

namespace {

// Decoded pixels held for first uses still to come: eight 1024 x 1024 pages.
constexpr uint64_t kHeldLimit = uint64_t(32) << 20;

enum class JobState { Waiting, Decoding, Done };

struct Job {
    const uint8_t* data;
    uint32_t size;
    uint64_t bytes; // of the pixels, as the header tells
    JobState state = JobState::Waiting;
    uint8_t* pixels = nullptr; // null when done means the decode failed
    int32_t width = 0, height = 0;
};

struct Queue {
    std::mutex lock;
    std::condition_variable changed;
    std::list<Job> jobs; // the worker holds an iterator into it while it decodes
    uint64_t held = 0;
    bool working = false;
    std::unique_ptr<CThread> worker;

    ~Queue() { PngAhead_Clear(); }

    std::list<Job>::iterator Find(const uint8_t* data)
    {
        for (auto it = jobs.begin(); it != jobs.end(); ++it)
            if (it->data == data) return it;
        return jobs.end();
    }
    // The first job still waiting its turn, or the end.
    std::list<Job>::iterator NextWaiting()
    {
        auto it = jobs.begin();
        while (it != jobs.end() && it->state != JobState::Waiting) ++it;
        return it;
    }
    bool Fits(const Job& job) const { return held + job.bytes <= kHeldLimit; }
    // Waits out a decode of the job, then removes it, giving back what it held.
    void Drop(std::unique_lock<std::mutex>& guard, std::list<Job>::iterator it, bool freePixels)
    {
        changed.wait(guard, [&] { return it->state != JobState::Decoding; });
        if (it->state == JobState::Done && it->pixels) held -= it->bytes;
        if (freePixels) Memory_Free(it->pixels);
        jobs.erase(it);
        changed.notify_all();
    }
};

Queue g_queue;

int32_t DecodeAhead(CThread*)
{
    Queue& q = g_queue;
    std::unique_lock<std::mutex> guard(q.lock);
    for (;;) {
        auto next = q.jobs.end();
        q.changed.wait(guard, [&] {
            next = q.NextWaiting();
            return next == q.jobs.end() || q.Fits(*next);
        });
        if (next == q.jobs.end()) break;
        next->state = JobState::Decoding;
        const uint8_t* data = next->data;
        const uint32_t size = next->size;
        guard.unlock();
        int32_t width = 0, height = 0;
        uint8_t* pixels = Image_DecodePngAlone(data, size, &width, &height);
        guard.lock();
        // The header's size is what the decode gives, or the decode fails.
        next->pixels = uint64_t(width) * uint64_t(height) * 4 == next->bytes ? pixels : nullptr;
        if (!next->pixels) Memory_Free(pixels);
        next->width = width;
        next->height = height;
        next->state = JobState::Done;
        if (next->pixels) q.held += next->bytes;
        q.changed.notify_all();
    }
    q.working = false;
    return 0;
}

} // namespace

void PngAhead_Queue(const uint8_t* data, uint32_t size)
{
    const FileImageInfo image = FileImage_ReadHeader(data, size);
    const uint64_t bytes = uint64_t(image.width) * uint64_t(image.height) * 4;
    // An image that would not fit the bound on its own is decoded at its first use only.
    if (image.kind != FileImageKind::Png || bytes > kHeldLimit) return;
    Queue& q = g_queue;
    std::lock_guard<std::mutex> guard(q.lock);
    q.jobs.push_back({data, size, bytes});
    q.changed.notify_all();
    if (q.working) return;
    // The last worker has left its loop; it is only joined now.
    if (!q.worker) q.worker = std::make_unique<CThread>();
    q.worker->WaitForExit();
    q.working = q.worker->Start(DecodeAhead, nullptr, "PNG decode-ahead thread", 1);
    if (!q.working) q.jobs.pop_back();
}

uint8_t* PngAhead_Take(const uint8_t* data, int32_t* width, int32_t* height)
{
    Queue& q = g_queue;
    std::unique_lock<std::mutex> guard(q.lock);
    auto it = q.Find(data);
    if (it == q.jobs.end()) return nullptr;
    q.changed.wait(guard, [&] { return it->state != JobState::Decoding; });
    uint8_t* pixels = it->state == JobState::Done ? it->pixels : nullptr;
    *width = it->width;
    *height = it->height;
    q.Drop(guard, it, false);
    return pixels;
}

void PngAhead_Forget(const uint8_t* data)
{
    Queue& q = g_queue;
    std::unique_lock<std::mutex> guard(q.lock);
    if (auto it = q.Find(data); it != q.jobs.end()) q.Drop(guard, it, true);
}

void PngAhead_Clear()
{
    Queue& q = g_queue;
    std::unique_lock<std::mutex> guard(q.lock);
    while (!q.jobs.empty()) q.Drop(guard, q.jobs.begin(), true);
    guard.unlock();
    if (q.worker) q.worker->WaitForExit();
}

size_t PngAhead_Count()
{
    std::lock_guard<std::mutex> guard(g_queue.lock);
    return g_queue.jobs.size();
}

void PngAhead_WaitForWorker()
{
    Queue& q = g_queue;
    std::unique_lock<std::mutex> guard(q.lock);
    q.changed.wait(guard, [&] {
        for (const Job& job : q.jobs)
            if (job.state == JobState::Decoding) return false;
        const auto next = q.NextWaiting();
        return next == q.jobs.end() || !q.Fits(*next);
    });
}
