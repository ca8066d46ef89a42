// A capture back end the test drives: endpoints with the names it gives (an empty name
// is one that cannot be read), opened in the format it chooses, and frames it hands to
// the open endpoint, which the recording thread then reads. Installed while alive.
#pragma once

#include "Host/Audio/Audio.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class FakeCapture {
public:
    FakeCapture()
    {
        s_current = this;
        Host::AudioCapture_SetBackEnd(&kBackEnd);
    }
    ~FakeCapture()
    {
        Host::AudioCapture_SetBackEnd(nullptr);
        s_current = nullptr;
    }
    FakeCapture(const FakeCapture&) = delete;
    FakeCapture& operator=(const FakeCapture&) = delete;

    // Frames for whichever endpoint is open, in its format.
    void Push(const void* data, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + bytes);
    }
    template <typename T> void Push(const std::vector<T>& samples) { Push(samples.data(), samples.size() * sizeof(T)); }

    size_t Waiting()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes.size();
    }

    std::vector<std::string> names;
    Host::AudioFormat format{16000, 1, 16, false};
    std::vector<int32_t> opened; // the endpoint of every open, in order
    std::set<int32_t> failing;   // endpoints that cannot open ("busy")
    // Frames at most per read: what one packet of the back end holds.
    uint32_t packetFrames = 100000;

private:
    class Endpoint final : public Host::IAudioCapture {
    public:
        explicit Endpoint(FakeCapture* owner) : m_owner(owner) {}
        bool Start() override { return true; }
        bool Stop() override { return true; }
        uint32_t PendingFrames() override
        {
            std::lock_guard<std::mutex> lock(m_owner->m_mutex);
            return uint32_t(m_owner->m_bytes.size() / FrameBytes());
        }
        uint32_t Read(void* out, uint32_t frames) override
        {
            std::lock_guard<std::mutex> lock(m_owner->m_mutex);
            const uint32_t n = std::min({frames, m_owner->packetFrames, uint32_t(m_owner->m_bytes.size() / FrameBytes())});
            const size_t bytes = size_t(n) * FrameBytes();
            std::copy(m_owner->m_bytes.begin(), m_owner->m_bytes.begin() + ptrdiff_t(bytes), static_cast<uint8_t*>(out));
            m_owner->m_bytes.erase(m_owner->m_bytes.begin(), m_owner->m_bytes.begin() + ptrdiff_t(bytes));
            return n;
        }

    private:
        size_t FrameBytes() const { return size_t(m_owner->format.channels) * size_t(m_owner->format.bitsPerSample / 8); }
        FakeCapture* m_owner;
    };

    static void List(std::vector<std::string>* out) { *out = s_current->names; }
    static Host::IAudioCapture* Open(int32_t endpoint, uint32_t, Host::AudioFormat* format, std::string* whyNot)
    {
        s_current->opened.push_back(endpoint);
        if (s_current->failing.count(endpoint)) {
            *whyNot = "busy";
            return nullptr;
        }
        *format = s_current->format;
        return new Endpoint(s_current);
    }

    static inline FakeCapture* s_current = nullptr;
    static inline const Host::AudioCaptureBackEnd kBackEnd = {"fake", List, Open};
    std::mutex m_mutex;
    std::deque<uint8_t> m_bytes;
};
