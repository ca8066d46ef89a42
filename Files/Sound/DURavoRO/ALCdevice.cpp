// Opening and closing the output device, with the fall-back to the silent device, and
// the device queries of the interface.
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include "Files/Debug/Console.h"
#include "Files/Sound/DURavoRO/ALu.h"

// Brings an output device up in a fixed order (open, panning table, stream, playback) and reads
// the mixer's error word after each step, since the steps return nothing. The first failure drops
// the playback device and runs the same order on the silent one, whose outcome is not checked.
// Closing undoes the order from the end. The remaining functions answer queries and turn a host
// mix format into a format value.
ALCdevice_struct* alcOpenDevice(const char*)
{
    // Each step reads the error word, so an error left pending before counts as a failure.
    ALCdevice_struct* device = new ALCdevice_wasapi();
    device->OpenPlayback("null");
    bool failed = alGetError() != AL_NO_ERROR;
    if (!failed) {
        ALu_InitPanning(device);
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        device->StartStream();
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        device->StartPlayback();
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) return device;

    delete device;
    OutputConsole->Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
    device = new ALCdevice_null();
    // ALCdevice_null overrides neither OpenPlayback nor StartStream, so those two calls do nothing
    // here; its work begins in StartPlayback.
    device->OpenPlayback("null");
    // The panning table is part of the device, so it has to be filled again for the new one,
    // before playback starts.
    ALu_InitPanning(device);
    device->StartStream();
    device->StartPlayback();
    return device;
}

bool alcCloseDevice(ALCdevice_struct* device)
{
    if (!device) return true;
    device->StopPlayback();
    device->StopStream();
    delete device;
    return true;
}

// Unlike alGetError, reading does not clear the value.
int32_t alcGetError(ALCdevice_struct* device) { return device ? device->error : ALC_NO_ERROR; }

const char* alcGetString(ALCdevice_struct* device, int32_t parameter)
{
    switch (parameter) {
    case ALC_CAPTURE_DEVICE_SPECIFIER:
        if (device) {
            DebugConsole->Output("DURavoRo alcGetString currently does not support getting the name of a device\n");
            return nullptr;
        }
        // Each call rebuilds the list in the same static block, so text from an earlier call is
        // overwritten.
        return ALC_EnumerateCaptureDevices();
    case ALC_DEVICE_SPECIFIER:
        return device ? "DURavoRO Device" : nullptr;
    default:
        return nullptr;
    }
}

void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t size, int32_t* destination)
{
    if (parameter != ALC_CAPTURE_SAMPLES) {
        DebugConsole->Output("DURavoRo alcGetIntegerv currently does not support parameter %d\n", parameter);
        return;
    }
    // Writes a single integer, whatever the size. Devices that do not capture report 0, and
    // without a device the destination keeps its old value.
    if (device && destination && size > 0) *destination = device->AvailableSamples();
}

int32_t ALC_FormatForMix(bool isFloat, int32_t bitsPerSample, int32_t channels)
{
    struct Row {
        int32_t byChannels[6]; // 1, 2, 4, 6, 7, 8 channels
    };
    static const Row kFloat = {{AL_FORMAT_MONO_FLOAT32, AL_FORMAT_STEREO_FLOAT32, AL_FORMAT_QUAD32,
                                AL_FORMAT_51CHN32, AL_FORMAT_61CHN32, AL_FORMAT_71CHN32}};
    static const Row k16 = {{AL_FORMAT_MONO16, AL_FORMAT_STEREO16, AL_FORMAT_QUAD16, AL_FORMAT_51CHN16,
                             AL_FORMAT_61CHN16, AL_FORMAT_71CHN16}};
    static const Row k8 = {{AL_FORMAT_MONO8, AL_FORMAT_STEREO8, AL_FORMAT_QUAD8, AL_FORMAT_51CHN8,
                            AL_FORMAT_61CHN8, AL_FORMAT_71CHN8}};
    // isFloat outranks the bit count. Integer samples of another width, such as 24 bits, have no
    // row and get stereo float whatever their channel count.
    const Row* row = isFloat ? &kFloat : bitsPerSample == 16 ? &k16 : bitsPerSample == 8 ? &k8 : nullptr;
    if (!row) return AL_FORMAT_STEREO_FLOAT32;
    switch (channels) {
    case 2: return row->byChannels[1];
    case 4: return row->byChannels[2];
    case 6: return row->byChannels[3];
    case 7: return row->byChannels[4];
    case 8: return row->byChannels[5];
    // One channel, and counts without a column such as 3 or 5, take the mono entry.
    default: return row->byChannels[0];
    }
}
