// Output devices of the mixer: the common device record with its format and panning
// table, the silent device that mixes on its own clock, and the playback device over
// the host's default audio output.
#pragma once

#include "Files/Sound/DURavoRO/AL.h"

#include <atomic>
#include <cstdint>

class CThread;
class RingBuffer;
namespace Host { class IAudioOutput; class IAudioCapture; }

// Speaker channel ids, the columns of the panning table.
enum : int32_t {
    SPEAKER_FRONT_LEFT = 0,
    SPEAKER_FRONT_RIGHT = 1,
    SPEAKER_FRONT_CENTRE = 2,
    SPEAKER_LOW_FREQUENCY = 3,
    SPEAKER_BACK_LEFT = 4,
    SPEAKER_BACK_RIGHT = 5,
    SPEAKER_BACK_CENTRE = 6,
    SPEAKER_SIDE_LEFT = 7,
    SPEAKER_SIDE_RIGHT = 8,
};

constexpr int ALU_PANNING_ROWS = 512;

struct ALCdevice_struct {
    virtual ~ALCdevice_struct() = default;
    // Playback; a failure sets AL_INVALID_VALUE in the mixer's error word.
    virtual void OpenPlayback(const char* name) { (void)name; }
    virtual void StopStream() {}
    virtual void StartStream() {}
    virtual void StartPlayback() {}
    virtual void StopPlayback() {}
    // Capture (16-bit mono samples).
    virtual void OpenCapture(uint32_t frequency, uint32_t bufferSamples) { (void)frequency, (void)bufferSamples; }
    virtual void CloseCapture() {}
    virtual void StartCapture() {}
    virtual void StopCapture() {}
    virtual void CaptureSamples(void* destination, int32_t count) { (void)destination, (void)count; }
    virtual int32_t AvailableSamples() { return 0; }

    int32_t error = 0;
    int32_t format = AL_FORMAT_STEREO16; // what the mixer writes
    uint32_t frequency = 48000;
    uint32_t updateSize = 1600;          // frames per block of the silent device
    uint32_t listenerMask = 1;
    int32_t channelCount = 2;
    int32_t speakerOrder[9] = {};        // output slot -> speaker channel id
    float panning[ALU_PANNING_ROWS][9] = {};
};

// Mixes in real time into a scratch block that nobody hears, so that sources advance,
// stop and report their positions as they would on hardware.
struct ALCdevice_null final : ALCdevice_struct {
    ALCdevice_null();
    // Waits for the mixing thread to end.
    ~ALCdevice_null() override;
    void StartPlayback() override;
    void StopPlayback() override;

    static int32_t MixThread(CThread* thread);

    CThread* thread = nullptr;
    void* mixBuffer = nullptr;
};

// The default output of the host (Host/Audio), rendered in its mix format: the host's
// callback asks for frames, and the device mixes them straight into its memory.
struct ALCdevice_wasapi final : ALCdevice_struct {
    ALCdevice_wasapi() = default;
    // Stops and closes the host output: no callback runs afterwards.
    ~ALCdevice_wasapi() override;
    void OpenPlayback(const char* name) override;
    void StopStream() override;
    void StartStream() override;
    void StartPlayback() override;
    void StopPlayback() override;

    Host::IAudioOutput* output = nullptr;
    std::atomic<bool> playing{false};
};

// A capture endpoint of the host, recorded on its own thread: each packet is converted
// to 16-bit mono at 16000 Hz and written into a ring buffer that the main thread reads.
struct ALCdevice_capture_wasapi final : ALCdevice_struct {
    static constexpr uint32_t kPacketFloats = 2048;
    static constexpr uint32_t kOutputSamples = 2048;

    explicit ALCdevice_capture_wasapi(int32_t endpoint);
    // Waits for the recording thread; frees the ring buffer.
    ~ALCdevice_capture_wasapi() override;
    void OpenCapture(uint32_t frequency, uint32_t bufferSamples) override;
    void CloseCapture() override;
    void StartCapture() override;
    void StopCapture() override;
    void CaptureSamples(void* destination, int32_t count) override;
    int32_t AvailableSamples() override;

    static int32_t RecordThread(CThread* thread);
    // One pass over the packets waiting: each converted and written into the ring.
    void TakePackets();

    int32_t endpoint;
    CThread* thread;
    RingBuffer* ring = nullptr;
    Host::IAudioCapture* capture = nullptr;
    // What the endpoint delivers.
    uint32_t captureFrequency = 16000;
    int32_t channels = 1;
    int32_t bitsPerSample = 32;
    // Off: what arrives is recorded as silence.
    std::atomic<bool> recording{false};
    float packet[kPacketFloats] = {};
    int16_t output[kOutputSamples] = {};
};

// The samples of one packet of `frames` frames as 16-bit mono at 16000 Hz, at most 2048:
// 16-bit mono is taken as it is, 32-bit float mono or stereo (averaged) is stepped
// through at the rate's ratio. -1 for any other format.
int32_t ALC_ConvertCapture(const void* packet, uint32_t frames, int32_t channels, int32_t bitsPerSample,
                           uint32_t frequency, int16_t* out);
// Lists the host's capture endpoints again: names one after another, each ended by a
// zero byte, the list by an empty name.
const char* ALC_EnumerateCaptureDevices();

// The device format for a host mix format: float, 16 or 8 bits by channel count.
int32_t ALC_FormatForMix(bool isFloat, int32_t bitsPerSample, int32_t channels);
