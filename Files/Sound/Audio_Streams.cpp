// Audio streams (Ogg Vorbis files that play like any sound that decodes while playing)
// and the front end of the sync groups.
#include "Files/Sound/Audio_Main.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Option/Options.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"

namespace {
// A stream's public index is this base plus its slot in Audio_Streams, so slot 2 is known to
// callers as 300002. Audio_DestroyStream subtracts it again.
constexpr int32_t kStreamBase = 300000;
constexpr int32_t kOverlaySyncGroup = 0x20;
} // namespace

int32_t Audio_CreateStream(const char* name)
{
    if (Audio_IsOff()) return -1;
    // Both resolvers keep the name inside their folder, so a stream opens nothing else.
    char path[2048] = "";
    // The save area is asked first, so a file there wins over a bundle file of the same name. If
    // neither has it, `path` stays empty, which is the only sign of failure tested below.
    if (name && File_ExistsInSaveArea(name)) File_ResolveSavePath(path, sizeof path, name);
    else if (name && File_ExistsInBundle(name)) File_ResolveBundlePath(path, sizeof path, name);
    if (!path[0]) {
        DebugConsole->Output("audio_create_stream : could not file file '%s'\n", name ? name : "");
        return -1;
    }
    // The first empty slot is used again, so the index of a stream that has been freed can later
    // name a different one. Only when no slot is empty does the table grow.
    size_t slot = 0;
    while (slot < Audio_Streams.size() && Audio_Streams[slot]) slot++;
    // Stream indexes end where voice ids begin.
    if (slot >= size_t(g_VoiceIdBase - kStreamBase)) {
        DebugConsole->Output("audio_create_stream : too many streams for '%s'\n", name);
        return -1;
    }
    if (slot == Audio_Streams.size()) Audio_Streams.emplace_back();
    auto stream = std::make_unique<CSoundAsset>();
    stream->mixerBuffer = 0;
    stream->channels = 1;
    stream->length = 0.0f;
    stream->streamed = true;
    // With these flags set DecodesWhilePlaying() holds, which sends the stream to an Ogg channel
    // and keeps it off the mixer buffer path of Audio_StartVoice.
    stream->compressed = true;
    stream->fileName = std::string(path);
    stream->resolvedPath = std::string(path);
    Audio_Streams[slot] = std::move(stream);
    const int32_t id = kStreamBase + int32_t(slot);
    DebugConsole->Output("create stream %d\n", id);
    return id;
}

// Only marks the stream: the slot stays taken until the record is freed, and a second call before
// then gets -1. Success is 1.
int32_t Audio_DestroyStream(int32_t index)
{
    if (Audio_IsOff()) return -1;
    if (!Audio_IsStreamIndex(index)) {
        DebugConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", index);
        return -1;
    }
    const size_t slot = size_t(index - kStreamBase);
    CSoundAsset* stream = slot < Audio_Streams.size() ? Audio_Streams[slot].get() : nullptr;
    if (!stream || stream->destroyed) return -1;
    // Stopped while the stream is still found, so that each stop goes to its channel.
    for (auto& voice : Audio_Voices)
        if (voice->sound == index) Audio_StopVoice(voice.get(), true);
    // Freed by the Ogg tick once no channel reads it.
    stream->destroyed = true;
    return 1;
}

int32_t Audio_CreateSyncGroup(bool looping)
{
    if (Audio_IsOff()) return -1;
    int32_t id = COggAudio::CreateSyncGroup(looping);
    Audio_CheckError("Audio_CreateSyncGroup");
    return id;
}

void Audio_DestroySyncGroup(int32_t id)
{
    if (!Audio_IsOff()) COggAudio::DestroySyncGroup(id);
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t sound)
{
    if (Audio_IsOff()) return -1;
    CSoundAsset* asset = Audio_GetSound(sound);
    if (!asset) {
        DebugConsole->Output("Error: no sound exists for soundid %d\n", sound);
        return -1;
    }
    if (!asset->DecodesWhilePlaying()) {
        DebugConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!g_AudioGroups.IsLoaded(asset->group)) {
        DebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(sound), asset->group);
        return -1;
    }
    // Only streamed sounds play from a file of their own; the other compressed ones already hold
    // their bytes in memory.
    if (asset->streamed) Ogg_ResolveStreamedFile(asset);
    // The mirror of the call in Audio_StartVoice: here the voice slot is -1 and the group is real.
    // The sound therefore has no CAudioVoice, and the stops and pauses that walk Audio_Voices
    // don't reach it. Looping belongs to the group, and the sound's own startPosition is not used.
    return COggAudio::PlaySound(-1, asset, false, 0.0f, 1, group);
}

void Audio_StartSyncGroup(int32_t id)
{
    if (!Audio_IsOff()) COggAudio::StartSyncGroup(id);
}

void Audio_StopSyncGroup(int32_t id)
{
    if (!Audio_IsOff()) COggAudio::StopSyncGroup(id);
}

void Audio_PauseSyncGroup(int32_t id)
{
    if (!Audio_IsOff()) COggAudio::PauseSyncGroup(id);
}

void Audio_ResumeSyncGroup(int32_t id)
{
    if (!Audio_IsOff()) COggAudio::ResumeSyncGroup(id);
}

float Audio_SyncGroupGetTrackPos(int32_t id) { return Audio_IsOff() ? -1.0f : COggAudio::GetSyncGroupTrackPos(id); }

bool Audio_SyncGroupIsPlaying(int32_t id) { return !Audio_IsOff() && COggAudio::SyncGroupIsPlaying(id); }

void Audio_SyncGroupDebug(int32_t id)
{
    // The whole flag word is replaced, not one bit of it. An id of -1 switches the overlay off.
    g_DebugOverlayFlags = id == -1 ? 0 : kOverlaySyncGroup;
    COggAudio::SetDebugSyncGroup(id);
}

void Audio_DrawSyncDebug() { COggAudio::DrawSyncDebug(); }
