// Input recording and playback ("-record" and "-playback"): one record of the raw
// step-side values per step, little-endian.
#include "Files/IO/IO_Internal.h"

#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/CommandLine.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {
std::FILE* g_file = nullptr;
bool g_recording = false;
bool g_playingBack = false;

// The record's fields in file order; both directions walk the same list.
template <typename Visit>
void ForEachField(Visit visit)
{
    IOStepState& s = g_IOStep;
    visit(&s.keys.lastChar, sizeof s.keys.lastChar);
    visit(s.keys.string, sizeof s.keys.string);
    visit(&s.keys.lastKey, sizeof s.keys.lastKey);
    visit(&s.keys.currentKey, sizeof s.keys.currentKey);
    visit(s.keys.down, sizeof s.keys.down);
    visit(s.keys.released, sizeof s.keys.released);
    visit(s.keys.pressed, sizeof s.keys.pressed);
    visit(s.mouseLastButton, sizeof s.mouseLastButton);
    visit(s.mouseButton, sizeof s.mouseButton);
    visit(s.mouseDown, sizeof s.mouseDown);
    visit(s.mouseReleased, sizeof s.mouseReleased);
    visit(s.mousePressed, sizeof s.mousePressed);
    visit(s.wheelUp, sizeof s.wheelUp);
    visit(s.wheelDown, sizeof s.wheelDown);
    visit(s.cursorScreen, sizeof s.cursorScreen);
    visit(s.lastMouse, sizeof s.lastMouse);
}

static_assert(std::endian::native == std::endian::little, "records are the raw little-endian values");
} // namespace

void IO_WriteRecordedStep(uint8_t record[IO_RECORD_SIZE])
{
    size_t at = 0;
    ForEachField([&](const void* field, size_t size) {
        std::memcpy(record + at, field, size);
        at += size;
    });
}

void IO_ApplyRecordedStep(const uint8_t record[IO_RECORD_SIZE])
{
    size_t at = 0;
    ForEachField([&](void* field, size_t size) {
        std::memcpy(field, record + at, size);
        at += size;
    });
    // A file is outside input: the text ends within its 1,024 characters.
    g_IOStep.keys.string[IO_KEYBOARD_STRING_MAX] = 0;
    // The recorded position is device 0's, so the played-back mouse moves.
    g_IOStep.mouseX[0] = g_IOStep.lastMouse[0];
    g_IOStep.mouseY[0] = g_IOStep.lastMouse[1];
}

void IO_OpenRecording()
{
    IO_CloseRecording();
    g_playingBack = g_PlaybackInput;
    g_recording = g_RecordInput && !g_PlaybackInput;
    if ((!g_playingBack && !g_recording) || g_InputRecordingFile.empty()) return;
    g_file = File_OpenUtf8(g_InputRecordingFile.c_str(), g_playingBack ? "rb" : "w+b");
    if (g_file) std::setvbuf(g_file, nullptr, _IONBF, 0);
}

void IO_CloseRecording()
{
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_recording = g_playingBack = false;
}

bool IO_IsPlayingBack() { return g_playingBack; }

void IO_PlaybackStep()
{
    uint8_t record[IO_RECORD_SIZE];
    // A short last record counts as the end of the file.
    if (!g_file || std::fread(record, 1, sizeof record, g_file) != sizeof record) return;
    IO_ApplyRecordedStep(record);
}

void IO_RecordStep()
{
    if (!g_recording || !g_file) return;
    uint8_t record[IO_RECORD_SIZE];
    IO_WriteRecordedStep(record);
    std::fwrite(record, 1, sizeof record, g_file);
    std::fflush(g_file);
}
