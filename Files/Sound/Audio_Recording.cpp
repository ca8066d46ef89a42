// Recording: recorders on the capture devices the last listing found, and the capture
// step of the audio tick, which hands what each recorder captured to the scripts as
// event 73 with a fresh buffer of 16-bit mono samples, a tenth of a second or more at
// a time.
#include "Files/Sound/Audio_Main.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>

namespace {

constexpr int32_t kRecordFrequency = 16000;
constexpr int32_t kRingSamples = 32000;

struct CAudioRecorder {
    int32_t frequency = kRecordFrequency;
    int32_t format = AL_FORMAT_MONO16;
    std::string deviceName;
    bool recording = false;
    ALCdevice_struct* device = nullptr;
};

// A recorder index is its slot; a stopped recorder's slot is empty until the next start.
std::vector<std::unique_ptr<CAudioRecorder>> Audio_Recorders;

CAudioRecorder* GetRecorder(int32_t slot)
{
    return slot >= 0 && size_t(slot) < Audio_Recorders.size() ? Audio_Recorders[size_t(slot)].get() : nullptr;
}

int32_t FindRecorder(const std::string& name)
{
    for (size_t slot = 0; slot < Audio_Recorders.size(); slot++)
        if (Audio_Recorders[slot] && Audio_Recorders[slot]->deviceName == name) return int32_t(slot);
    return -1;
}

// The device's name, or null when the index is past the list or its entry is empty; an
// index above the list's end is logged as `beyond`, the end itself and an empty entry as
// `gone`.
const std::string* DeviceName(int32_t index, const char* beyond, const char* gone)
{
    const int32_t count = int32_t(Audio_RecorderNames.size());
    if (index < 0 || index > count) {
        DebugConsole->Output(beyond, index);
        return nullptr;
    }
    if (index == count || Audio_RecorderNames[size_t(index)].empty()) {
        DebugConsole->Output(gone, index);
        return nullptr;
    }
    return &Audio_RecorderNames[size_t(index)];
}

} // namespace

int32_t Audio_GetRecorderInfo(int32_t index)
{
    const std::string* name = DeviceName(index, "audio_get_recorder_info: device %d not available\n",
                                         "audio_get_recorder_info: device %d no longer attached\n");
    if (!name) return -1;
    const char* none = nullptr;
    return DS_MapCreateWithEntries(5, "name", 0.0, name->c_str(), "index", double(index), none, "data_format",
                                   double(buffer_s16), none, "sample_rate", double(kRecordFrequency), none,
                                   "channels", 0.0, none);
}

int32_t Audio_StartRecording(int32_t index)
{
    const std::string* name = DeviceName(index, "audio_start_recording: device %d out of range\n",
                                         "audio_start_recording: device %d not available\n");
    if (!name) return -1;
    int32_t slot = FindRecorder(*name);
    if (slot < 0) {
        auto empty = std::find(Audio_Recorders.begin(), Audio_Recorders.end(), nullptr);
        if (empty == Audio_Recorders.end()) empty = Audio_Recorders.emplace(Audio_Recorders.end());
        ALCdevice_struct* device = alcCaptureOpenDevice(name->c_str(), kRecordFrequency, AL_FORMAT_MONO16, kRingSamples);
        Audio_CheckError("alcCaptureOpenDevice");
        if (!device) {
            DebugConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name->c_str());
            return -1;
        }
        auto recorder = std::make_unique<CAudioRecorder>();
        recorder->deviceName = *name;
        recorder->device = device;
        *empty = std::move(recorder);
    } else if (Audio_Recorders[size_t(slot)]->recording) {
        DebugConsole->Output("audio_start_recording: device %d already recording\n", index);
        return -1;
    }
    slot = FindRecorder(*name);
    if (slot < 0) {
        DebugConsole->Output("audio_start_recording: error finding recording device\n");
        return -1;
    }
    CAudioRecorder& recorder = *Audio_Recorders[size_t(slot)];
    alcCaptureStart(recorder.device);
    Audio_CheckError("alcCaptureStart");
    recorder.recording = true;
    return slot;
}

int32_t Audio_StopRecording(int32_t slot)
{
    CAudioRecorder* recorder = GetRecorder(slot);
    if (!recorder || !recorder->recording) {
        DebugConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", slot);
        return -1;
    }
    alcCaptureStop(recorder->device);
    alcCaptureCloseDevice(recorder->device);
    Audio_Recorders[size_t(slot)].reset();
    return 0;
}

void Audio_StopAllRecorders()
{
    for (size_t slot = 0; slot < Audio_Recorders.size(); slot++) Audio_StopRecording(int32_t(slot));
    Audio_Recorders.clear();
}

void Audio_TickRecorders()
{
    for (size_t slot = 0; slot < Audio_Recorders.size(); slot++) {
        CAudioRecorder* recorder = Audio_Recorders[slot].get();
        if (!recorder || !recorder->recording) continue;
        int32_t samples = -1;
        alcGetIntegerv(recorder->device, ALC_CAPTURE_SAMPLES, 1, &samples);
        // What is not yet a tenth of a second waits in the device for a later tick.
        if (!(float(samples) / float(recorder->frequency) > 0.1f)) continue;
        const int32_t bytes = samples * 2;
        const int32_t id = Buffer_Create(bytes, buffer_fast, 0);
        IBuffer* buffer = Buffer_Get(id);
        if (!buffer) continue;
        alcCaptureSamples(recorder->device, buffer->m_data, samples);
        buffer->m_usedSize = std::min(bytes, buffer->m_size);
        const char* none = nullptr;
        const int32_t map = DS_MapCreateWithEntries(3, "buffer_id", double(id), none, "channel_index", double(slot),
                                                    none, "data_len", double(bytes), none);
        // The buffer goes with the event, once no buffer sound plays it any more.
        Async_PostEventWithBuffer(map, id, ASYNC_EVENT_AUDIO_RECORDING);
    }
}
