// The capture device over a host capture endpoint: the list of endpoint names, opening
// one by its name, and the recording thread that converts what the endpoint captures to
// 16-bit mono at 16000 Hz and writes it into the device's ring buffer.
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include "Files/Base/Thread.h"
#include "Files/Debug/Console.h"
#include "Files/Sound/DURavoRO/RingBuffer.h"
#include "Host/Audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kListBytes = 1024;
constexpr uint32_t kOutputFrequency = 16000;

// The names as alcGetString hands them out, and the host endpoint behind each position:
// an endpoint whose name cannot be read is left out, and the ones after it keep their own.
char g_list[kListBytes];
std::vector<int32_t> g_endpoints;

int16_t ToSample(float value)
{
    // Captured floats may stray past full scale.
    return int16_t(std::clamp(value * 32767.0f, -32768.0f, 32767.0f));
}

} // namespace

// ---- the endpoint list ----

const char* ALC_EnumerateCaptureDevices()
{
    std::memset(g_list, 0, sizeof g_list);
    g_endpoints.clear();
    std::vector<std::string> names;
    Host::AudioCapture_BackEnd()->list(&names);
    size_t used = 0;
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i].empty()) {
            DebugConsole->Output("capture device %d has no name\n", int32_t(i));
            continue;
        }
        // The name, its end byte and the list's final empty name must fit.
        if (used + names[i].size() + 2 > kListBytes) {
            DebugConsole->Output("out of space for device string %d\n", int32_t(i));
            break;
        }
        std::memcpy(g_list + used, names[i].c_str(), names[i].size() + 1);
        used += names[i].size() + 1;
        g_endpoints.push_back(int32_t(i));
    }
    return g_list;
}

// ---- the device ----

ALCdevice_capture_wasapi::ALCdevice_capture_wasapi(int32_t endpointIndex) : endpoint(endpointIndex), thread(new CThread())
{
}

ALCdevice_capture_wasapi::~ALCdevice_capture_wasapi()
{
    thread->RequestStop();
    thread->WaitForExit();
    delete thread;
    delete capture;
    delete ring;
}

void ALCdevice_capture_wasapi::OpenCapture(uint32_t frequency, uint32_t bufferSamples)
{
    Host::AudioFormat format;
    std::string whyNot;
    capture = Host::AudioCapture_BackEnd()->open(endpoint, frequency, &format, &whyNot);
    if (!capture) {
        DebugConsole->Output("capture device %d cannot open: %s\n", endpoint, whyNot.c_str());
        return;
    }
    captureFrequency = format.frequency;
    channels = format.channels;
    bitsPerSample = format.bitsPerSample;
    capture->Start();
    ring = new RingBuffer(bufferSamples * 2);
    thread->Start(RecordThread, this, "ALCdevice_capture_wasapi recording", 1);
}

void ALCdevice_capture_wasapi::CloseCapture()
{
    if (capture) capture->Stop();
    thread->RequestStop();
    thread->WaitForExit();
    delete capture;
    capture = nullptr;
}

void ALCdevice_capture_wasapi::StartCapture() { recording.store(true, std::memory_order_relaxed); }

void ALCdevice_capture_wasapi::StopCapture() { recording.store(false, std::memory_order_relaxed); }

void ALCdevice_capture_wasapi::CaptureSamples(void* destination, int32_t count)
{
    if (ring && count > 0) ring->Read(destination, uint32_t(count) * 2);
}

int32_t ALCdevice_capture_wasapi::AvailableSamples() { return ring ? int32_t(ring->Available() / 2) : 0; }

int32_t ALCdevice_capture_wasapi::RecordThread(CThread* thread)
{
    auto* device = static_cast<ALCdevice_capture_wasapi*>(thread->argument);
    while (!thread->stopRequested) {
        if (device->capture->PendingFrames() == 0) {
            // Nothing captured yet: a short wait, where a poll without one would keep a
            // processor busy for as long as the device is open.
            Thread_Sleep(1);
            continue;
        }
        device->TakePackets();
    }
    return 0;
}

void ALCdevice_capture_wasapi::TakePackets()
{
    const uint32_t frameBytes = uint32_t(std::max(channels, 1)) * uint32_t(std::max(bitsPerSample / 8, 1));
    // A packet larger than the packet or the output buffer is taken in pieces that fit both.
    const uint32_t piece = std::min<uint32_t>(sizeof packet / frameBytes, kOutputSamples);
    for (uint32_t waiting = capture->PendingFrames(); waiting > 0; waiting = capture->PendingFrames()) {
        const uint32_t frames = capture->Read(packet, std::min(waiting, piece));
        if (frames == 0) return;
        if (!recording.load(std::memory_order_relaxed)) std::memset(packet, 0, size_t(frames) * frameBytes);
        const int32_t samples = ALC_ConvertCapture(packet, frames, channels, bitsPerSample, captureFrequency, output);
        if (samples < 0) {
            DebugConsole->Output("Unhandled input format : %d channels, %d bits per sample\n", channels, bitsPerSample);
            continue;
        }
        ring->Write(output, uint32_t(samples) * 2, 2);
    }
}

// ---- conversion ----

int32_t ALC_ConvertCapture(const void* packet, uint32_t frames, int32_t channels, int32_t bitsPerSample,
                           uint32_t frequency, int16_t* out)
{
    const uint32_t most = ALCdevice_capture_wasapi::kOutputSamples;
    if (channels == 1 && bitsPerSample == 16) {
        const uint32_t n = std::min(frames, most);
        std::memcpy(out, packet, size_t(n) * 2);
        return int32_t(n);
    }
    if (bitsPerSample != 32 || (channels != 1 && channels != 2)) return -1;
    if (frames == 0) return 0;
    const auto* in = static_cast<const float*>(packet);
    // 14-bit fixed point: how many input frames one output sample moves on.
    const uint32_t step = std::max<uint32_t>(uint32_t(double(frequency) / kOutputFrequency * 16384.0), 1);
    uint32_t frame = 0, fraction = 0;
    int32_t count = 0;
    for (;;) {
        out[count] = channels == 1 ? ToSample(in[frame])
                                   : int16_t(std::clamp((in[2 * frame + 1] * 32767.0f + in[2 * frame] * 32767.0f) * 0.5f,
                                                        -32768.0f, 32767.0f));
        fraction += step;
        frame += fraction >> 14;
        fraction &= 0x3FFF;
        // The sample written from the last frame is not counted.
        if (frame >= frames) break;
        if (uint32_t(++count) >= most) break;
    }
    return count;
}

// ---- the interface ----

ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t, int32_t, int32_t)
{
    int32_t position = 0;
    const char* entry = g_list;
    for (; *entry && (!name || std::strcmp(entry, name) != 0); entry += std::strlen(entry) + 1) position++;
    if (!*entry) {
        DebugConsole->Output("could not find device %s\n", name ? name : "");
        return nullptr;
    }
    auto* device = new ALCdevice_capture_wasapi(g_endpoints[size_t(position)]);
    device->OpenCapture(kOutputFrequency, 32000);
    if (!device->capture) {
        delete device;
        return nullptr;
    }
    return device;
}

bool alcCaptureCloseDevice(ALCdevice_struct* device)
{
    if (!device) return true;
    device->StopCapture();
    device->CloseCapture();
    delete device;
    return true;
}

void alcCaptureStart(ALCdevice_struct* device)
{
    if (device) device->StartCapture();
}

void alcCaptureStop(ALCdevice_struct* device)
{
    if (device) device->StopCapture();
}

void alcCaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples)
{
    if (device && destination) device->CaptureSamples(destination, samples);
}
