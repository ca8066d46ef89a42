// Sync groups: members decoded block by block at one position, summed with their gain
// ramps into a mix block and played on one source of the group's own, by a thread per
// group; the manager's table of groups, and the group's debug overlay.
#include "Files/Sound/Audio_OggInternal.h"

#include "Files/Base/Clock.h"
#include "Files/Base/Thread.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Option/Options.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "Platform/Mutex.h"

#include <cstdio>
#include <cstring>

namespace {
// Keeps several sounds in step by mixing each group ahead of time on its own thread. Callers name
// a group by its index in this table and leave command flags in it under its lock, which the
// thread collects at the head of Pass. A start opens the members, mixes two blocks and queues
// them; later passes refill whichever block the source has finished. One frame count,
// decodePosition, places the members, and a copy kept under the lock serves position queries. A
// regular tick hands gain changes to the groups and removes those whose start failed.
struct SyncTable {
    std::vector<std::unique_ptr<COggSyncGroup>> groups;
    // One past the highest id handed out since the table was last cleared. Destroying a group does
    // not lower it, so it bounds a walk over the ids and is no count of live groups.
    int32_t highWater = 0;
    int32_t debugGroup = -1;
};
SyncTable g_sync;

// A member is left undecoded while both its current gain and its target gain are below this.
constexpr float kSilent = 0.01f;

// The slot must be filled, which the callers check. It is emptied and not erased, because ids are
// indexes and erasing one would renumber the groups after it.
void DestroyAt(int32_t id)
{
    g_sync.groups[size_t(id)]->Destroy();
    g_sync.groups[size_t(id)].reset();
}

int32_t OggSyncThread(CThread* thread)
{
    // The pointer goes back through COggWorker because a void pointer has to return to the type it
    // was made from before it can be cast down to the group.
    auto* group = static_cast<COggSyncGroup*>(static_cast<COggWorker*>(thread->argument));
    for (;;) {
        const int64_t start = Clock_GetMicroseconds();
        bool again = false;
        if (!group->Pass(&again)) break;
        // The sleep is measured from the start of the pass, so that decoding time comes out of the
        // period and does not add to it.
        if (!again) Ogg_SleepOutPeriod(start);
    }
    group->Finish();
    return 0;
}
} // namespace

// ---- a group ----

void COggSyncGroup::Setup(int32_t groupId, int32_t capacity)
{
    Allocate(capacity);
    id = groupId;
    failed = false;
    mixMemory = std::make_unique<int16_t[]>(OGG_BLOCK_BYTES); // two blocks of 16-bit samples
    mix[0] = mixMemory.get();
    mix[1] = mixMemory.get() + OGG_BLOCK_BYTES / 2;
    alGenSources(1, &source);
    // Silent until a start raises it to 1. The members' gains are applied to the samples while
    // mixing, so the source adds no volume of its own.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcei(source, AL_DISTANCE_MODEL, AL_NONE);
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alGenBuffers(2, buffers);
    mixIndex = 0;
    for (int32_t i = 0; i < capacity; i++) channels[size_t(i)].Init(0, -1);
}

// Setup has to be complete before the thread starts, since the first pass may already use the
// source, the buffers and the channels.
bool COggSyncGroup::Create(int32_t groupId, int32_t capacity)
{
    Setup(groupId, capacity);
    if (StartThread(OggSyncThread, "Ogg Sync Thread", 0)) return true;
    Destroy();
    return false;
}

COggSyncGroup::~COggSyncGroup() { Destroy(); }

// DestroyAt and a failed Create call this before the destructor does, so it must bear a second
// call; without a lock there is nothing left to do. The order matters: the thread has to be gone
// before its mix memory is, and the buffers must be off the source's queue, because OpenAL refuses
// to delete a buffer that is still attached.
void COggSyncGroup::Destroy()
{
    if (!lock) return;
    Quit();
    Finish(); // the thread did, unless the rounds ran on the caller's thread
    FlushErrors();
    Free();
    alDeleteBuffers(2, buffers);
    alDeleteSources(1, &source);
    mixMemory.reset();
}

// Returns the new member's slot. A full group is left unchanged and returns the index just past
// its last slot, for example 4 when all of 4 slots are taken. A start position of zero or less
// sets no seek command.
int32_t COggSyncGroup::AddSound(CSoundAsset* sound, bool loop, float seconds, uint32_t mask)
{
    const int32_t at = memberCount;
    if (memberCount >= channelCount) {
        DebugConsole->Output("Too many sounds added to sync group, not adding this one.\n");
        return at;
    }
    memberCount++;
    SOggChannel& member = channels[size_t(at)];
    CMutexLock hold(lock);
    member.command = loop ? OGG_COMMAND_START | OGG_COMMAND_LOOP : OGG_COMMAND_START;
    if (seconds > 0) member.command |= OGG_COMMAND_SEEK;
    member.listenerMask = mask;
    member.seekSeconds = seconds > 0 ? seconds : 0.0f;
    member.pending = sound;
    member.inUse = 1;
    member.blockCount = 0;
    member.soundGain = sound->gain;
    return at;
}

// Only leaves a request for the thread. playing is set here, so the group counts as playing before
// its first block is mixed. A group without members ignores the call.
void COggSyncGroup::Start()
{
    CMutexLock hold(lock);
    if (memberCount <= 0) return;
    commandStart = true;
    playing = true;
}

void COggSyncGroup::Stop()
{
    CMutexLock hold(lock);
    commandStop = true;
    playing = false;
}

// Leaves playing as it is, so a paused group still answers that it is playing.
void COggSyncGroup::Pause()
{
    CMutexLock hold(lock);
    commandPause = true;
}

void COggSyncGroup::Resume()
{
    CMutexLock hold(lock);
    commandResume = true;
}

// One round of the group's work. False ends the thread's loop, after a quit or a failed start;
// *again asks for the next round without the sleep. The source's state is read once, before the
// commands act, so the branches further down judge the state the round began with.
bool COggSyncGroup::Pass(bool* again)
{
    *again = false;
    bool stop, start, pause, resume;
    int32_t lastPending = -1;
    {
        CMutexLock hold(lock);
        if (quit || failed) return false;
        // The flags are copied and cleared under one lock, so a command given while this round
        // works is kept for the next one.
        stop = commandStop;
        start = commandStart;
        pause = commandPause;
        resume = commandResume;
        commandStop = commandStart = commandPause = commandResume = false;
        // Set under the same lock that clears commandStart. ReadsAudioGroup tests both, so it sees
        // no gap between the request and the decoding.
        if (start) decoding = true;
        TakeCommands();
        for (int32_t i = 0; i < channelCount; i++)
            if (channels[size_t(i)].pending) lastPending = i;
    }
    const int32_t state = Audio_SourceState(source);

    if (start) {
        if (state == AL_PLAYING) {
            ReportError("OggSyncThread already playing, ignoring new play request\n");
            *again = true;
            return true;
        }
        // A paused or run-dry source still holds its blocks: queued again they would be
        // on its queue twice.
        alSourceStop(source);
        Ogg_UnqueueAll(source);
        // Clears both mix blocks at once, which relies on their lying next to each other in
        // mixMemory.
        std::memset(mix[0], 0, 2 * OGG_BLOCK_BYTES);
        decodePosition = 0;
        // Fixed until the next start or stop: a member added while the group plays is not decoded
        // before the group is started again.
        decodeCount = lastPending + 1;
        mixIndex = 0;
        if (!OpenMembers(decodeCount)) {
            CMutexLock hold(lock);
            failed = true;
            *again = true;
            return true;
        }
        // A 16-bit mono frame takes 2 bytes and a stereo frame 4, so 8 bytes hold 4 mono frames or
        // 2 stereo ones.
        const int32_t frames = format == AL_FORMAT_MONO16 ? OGG_BLOCK_BYTES / 2 : OGG_BLOCK_BYTES / 4;
        alBufferData(buffers[0], format, mix[0], OGG_BLOCK_BYTES, rate);
        mixIndex = 1;
        decodePosition += frames;
        DecodeMembers(decodeCount, looping);
        alBufferData(buffers[1], format, mix[1], OGG_BLOCK_BYTES, rate);
        decodePosition += frames;
        {
            // The queue and reportedPosition change under one lock because HeardFrames computes
            // from both.
            CMutexLock hold(lock);
            alSourceQueueBuffers(source, 2, buffers);
            blockFrames = frames;
            reportedPosition = decodePosition;
        }
        alSourcePlay(source);
        alSourcef(source, AL_GAIN, 1.0f);
        mixIndex = 0;
    }

    // decoding is cleared last, once the source is silent and decodeCount is 0. That zero also
    // keeps the next round from taking the stopped source for one that ran dry. The members stay
    // open until the next start or Finish.
    if (stop) {
        alSourceStop(source);
        Ogg_UnqueueAll(source);
        decodeCount = 0;
        CMutexLock hold(lock);
        decoding = false;
    } else if (!start && decodeCount > 0 && state == AL_STOPPED) {
        // The source played out both blocks before a refill came, so it has to be started again as
        // well as filled.
        Refill(true);
    } else if (!start && state == AL_PLAYING) {
        Refill(false);
    }

    if (pause && state == AL_PLAYING) alSourcePause(source);
    if (resume && state == AL_PAUSED) alSourcePlay(source);
    return true;
}

// Refills each finished buffer in the order it was unqueued and moves the group on by one block
// for each. The mix block is cleared first because members add to what is there; where none adds
// anything, the block stays silent.
void COggSyncGroup::Refill(bool restart)
{
    int32_t processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; processed--) {
        uint32_t name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        // Each buffer keeps its own mix block: the other one is still queued.
        mixIndex = name == buffers[1] ? 1 : 0;
        std::memset(mix[mixIndex], 0, OGG_BLOCK_BYTES);
        DecodeMembers(decodeCount, looping);
        CMutexLock hold(lock);
        alBufferData(name, format, mix[mixIndex], OGG_BLOCK_BYTES, rate);
        alSourceQueueBuffers(source, 1, &name);
        decodePosition += blockFrames;
        reportedPosition = decodePosition;
    }
    if (restart) {
        alSourcePlay(source);
        restartCount++;
    }
}

void COggSyncGroup::Finish()
{
    alSourceStop(source);
    Ogg_UnqueueAll(source);
    CloseMembers();
}

// Opens the first count members and mixes their first block into the current mix block. The first
// member's format and rate are used for the whole group. One slot without a sound, or one that
// fails to open, fails the start. gain begins equal to soundGain, so the first block does not fade
// in.
bool COggSyncGroup::OpenMembers(int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        SOggChannel& member = channels[size_t(i)];
        member.gain = member.soundGain;
        // A start opens every member again: the earlier decoder goes first.
        if (member.state != OGG_STATE_IDLE) member.Close();
        if (!member.sound || !member.Open(member.sound, this)) {
            ReportError("failed to open stream file!");
            return false;
        }
        if (i == 0) {
            format = member.Format();
            rate = int32_t(member.info->rate);
        }
        member.state = OGG_STATE_LOOPED;
        member.blockCount = 0;
        member.length = ov_pcm_total(&member.file, -1);
        member.halfIndex = 0;
        if (member.soundGain < kSilent) continue; // not decoded now
        if (FillSyncBuffer(&member, looping) == 0) CloseMember(&member);
    }
    return true;
}

// Adds one block of each audible member to the current mix block, at the group's position.
void COggSyncGroup::DecodeMembers(int32_t count, bool loop)
{
    for (int32_t i = 0; i < count; i++) {
        SOggChannel& member = channels[size_t(i)];
        // An empty or closed member has no length to place the group position in.
        const int64_t length = member.length;
        if (member.state == OGG_STATE_IDLE || length <= 0 || !MemberInUse(i)) continue;
        // The group position keeps growing and is wrapped to each member's own length: at position
        // 2500, a member of 1000 frames is read from 500.
        const int64_t at = decodePosition % length;
        // Both gains are tested so that a member turned down to silence still gets one block to
        // fade out in. When it is turned up again, the seek below brings it back into step.
        if (member.gain < kSilent && member.soundGain < kSilent) continue;
        member.blockCount++;
        if (ov_pcm_tell(&member.file) != at) ov_pcm_seek(&member.file, at);
        if (FillSyncBuffer(&member, loop) == 0) CloseMember(&member);
    }
}

void COggSyncGroup::CloseMember(SOggChannel* member)
{
    member->Close();
    CMutexLock hold(lock);
    member->inUse = 0;
}

void COggSyncGroup::CloseMembers()
{
    CMutexLock hold(lock);
    decoding = false;
    for (int32_t i = 0; i < channelCount; i++) {
        SOggChannel& member = channels[size_t(i)];
        if (member.state == OGG_STATE_IDLE) continue;
        member.Close();
        member.inUse = 0;
    }
}

// Mixes one decoded half with a ramp from the gain last reached to the current target, then
// switches halves. An error and an end of data both come back as 0, on which the callers close the
// member.
int32_t COggSyncGroup::FillSyncBuffer(SOggChannel* member, bool loop)
{
    const int32_t filled = member->ReadHalf(this, loop);
    if (filled > 0) {
        const float target = member->soundGain;
        MixInto(reinterpret_cast<const int16_t*>(member->half[member->halfIndex]), filled, member->gain, target);
        member->gain = target;
    }
    member->halfIndex ^= 1;
    return filled > 0 ? filled : 0;
}

// Adds samples with a linear gain ramp. Over 4 samples from 0 to 1 the gains are 0, 0.25, 0.5 and
// 0.75; the target itself is reached at the start of the next block. Sums are clamped to plus or
// minus 32767, since a larger one would not fit in 16 bits. Fewer bytes than a block leave the
// rest of it untouched.
void COggSyncGroup::MixInto(const int16_t* samples, int32_t bytes, float gainFrom, float gainTo)
{
    int16_t* out = mix[mixIndex];
    const int32_t n = bytes / 2;
    for (int32_t i = 0; i < n; i++) {
        const float gain = float(i) / float(n) * (gainTo - gainFrom) + gainFrom;
        const float value = gain * float(samples[i]) + float(out[i]);
        out[i] = int16_t(value >= 32767.0f ? 32767 : value <= -32767.0f ? -32767 : int32_t(value));
    }
}

// Copies each sound's present gain to its member as the new target, which the next decoded block
// ramps to.
void COggSyncGroup::PublishGains()
{
    CMutexLock hold(lock);
    for (int32_t i = 0; i < memberCount; i++) {
        SOggChannel& member = channels[size_t(i)];
        if (member.inUse && member.pending) member.soundGain = member.pending->gain;
    }
}

// Takes the blocks not yet played off the decoded position and adds the offset into the current
// one. With blocks of 1000 frames, 2000 decoded, 2 queued, 1 processed and an offset of 100, the
// result is 2000 - 1000 + 100 = 1100. Refilling the processed block gives 3000 - 2000 + 100, the
// same value.
int64_t COggSyncGroup::HeardFrames()
{
    CMutexLock hold(lock);
    int32_t queued = 0, processed = 0, offset = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return reportedPosition - int64_t(queued - processed) * blockFrames + offset;
}

bool COggSyncGroup::MemberInUse(int32_t at)
{
    CMutexLock hold(lock);
    return channels[size_t(at)].inUse != 0;
}

CSoundAsset* COggSyncGroup::MemberSound(int32_t at)
{
    CMutexLock hold(lock);
    return channels[size_t(at)].pending;
}

bool COggSyncGroup::ReadsAudioGroup(int32_t audioGroup)
{
    CMutexLock hold(lock);
    return (decoding || commandStart) && HoldsAudioGroup(audioGroup);
}

// ReadsAudioGroup calls this with the lock already held, so the mutex has to let one thread lock
// it twice. Membership alone counts here, whether or not the group is playing.
bool COggSyncGroup::HoldsAudioGroup(int32_t audioGroup)
{
    CMutexLock hold(lock);
    for (int32_t i = 0; i < memberCount; i++)
        if (const CSoundAsset* sound = channels[size_t(i)].pending; sound && sound->group == audioGroup) return true;
    return false;
}

// ---- the manager's groups ----

COggSyncGroup* Ogg_SyncGroup(int32_t id)
{
    // Null for an id outside the table, an empty slot or a group not marked created, so the
    // callers can pass on whatever id they were given.
    if (id < 0 || id >= int32_t(g_sync.groups.size())) return nullptr;
    COggSyncGroup* group = g_sync.groups[size_t(id)].get();
    return group && group->created ? group : nullptr;
}

int32_t COggAudio::CreateSyncGroup(bool looping)
{
    const int32_t capacity = Ogg_ChannelsPerThread();
    if (capacity <= 0) return -1;
    // The lowest free id is reused: with 0, 1 and 2 handed out and 1 destroyed, the next group
    // gets 1. An id kept after its group was destroyed can therefore name a newer group.
    int32_t id = 0;
    while (id < g_sync.highWater && g_sync.groups[size_t(id)]) id++;
    if (size_t(id) >= g_sync.groups.size()) g_sync.groups.resize(g_sync.groups.size() + 8);
    auto group = std::make_unique<COggSyncGroup>();
    group->looping = looping;
    // The group enters the table only once its thread runs; on failure the slot stays empty and
    // the id stays free.
    if (!group->Create(id, capacity)) return -1;
    g_sync.groups[size_t(id)] = std::move(group);
    if (id >= g_sync.highWater) g_sync.highWater = id + 1;
    return id;
}

void COggAudio::DestroySyncGroup(int32_t id)
{
    if (Ogg_SyncGroup(id)) DestroyAt(id);
}

// Starts all members or none: the first one whose audio group is not loaded is logged and ends the
// call.
void COggAudio::StartSyncGroup(int32_t id)
{
    COggSyncGroup* group = Ogg_SyncGroup(id);
    if (!group) return;
    // A member whose audio group was unloaded since it joined has no data to decode.
    for (int32_t i = 0; i < group->memberCount; i++) {
        const CSoundAsset* sound = group->MemberSound(i);
        if (sound && !g_AudioGroups.IsLoaded(sound->group)) {
            DebugConsole->Output("%s: Audio Group %d is not loaded\n", sound->Name(), sound->group);
            return;
        }
    }
    group->Start();
}

void COggAudio::StopSyncGroup(int32_t id)
{
    if (COggSyncGroup* group = Ogg_SyncGroup(id)) group->Stop();
}

void COggAudio::PauseSyncGroup(int32_t id)
{
    if (COggSyncGroup* group = Ogg_SyncGroup(id)) group->Pause();
}

void COggAudio::ResumeSyncGroup(int32_t id)
{
    if (COggSyncGroup* group = Ogg_SyncGroup(id)) group->Resume();
}

bool COggAudio::SyncGroupIsPlaying(int32_t id)
{
    COggSyncGroup* group = Ogg_SyncGroup(id);
    return group && group->playing;
}

bool COggAudio::SyncGroupsRead(int32_t audioGroup)
{
    for (int32_t id = 0; id < g_sync.highWater; id++)
        if (COggSyncGroup* group = Ogg_SyncGroup(id); group && group->ReadsAudioGroup(audioGroup)) return true;
    return false;
}

// Only requests the stop. The threads may still be reading the data when this returns;
// SyncGroupsRead tells when they are done.
void COggAudio::StopSyncGroupsOf(int32_t audioGroup)
{
    for (int32_t id = 0; id < g_sync.highWater; id++)
        if (COggSyncGroup* group = Ogg_SyncGroup(id); group && group->HoldsAudioGroup(audioGroup)) group->Stop();
}

// Seconds heard since the start, at the first member's rate because the group plays at that rate:
// 22050 frames at 44100 give 0.5. The value is not wrapped when a member loops. An unknown group
// gives -1, and a rate that is not known yet gives 0.
float COggAudio::GetSyncGroupTrackPos(int32_t id)
{
    COggSyncGroup* group = Ogg_SyncGroup(id);
    if (!group) return -1.0f;
    CSoundAsset* first = group->MemberSound(0);
    // The loader's thread writes what a sound of a loading group is read from.
    if (first && first->frequency <= 0 && g_AudioGroups.IsLoaded(first->group)) ReadSoundInfo(first);
    const int32_t rate = !first ? 44100 : first->frequency;
    if (rate <= 0) return 0.0f;
    return float(double(group->HeardFrames()) / double(rate));
}

void COggAudio::SetDebugSyncGroup(int32_t id) { g_sync.debugGroup = id; }

void COggAudio::DrawSyncDebug()
{
    // -1 turns the overlay off; another id without a group still shows the table's count.
    if (g_sync.debugGroup == -1) return;
    constexpr uint32_t kOutline = 0xff000000, kWhite = 0xffffffff, kRed = 0xff0000ff, kGreen = 0xff00ff00;
    const float line = DEBUG_OVERLAY_LINE_HEIGHT;
    char text[512];
    auto print = [&](float y, uint32_t colour) { DebugOverlay_PrintOutlined(10, y, kOutline, colour, "%s", text); };

    const int32_t id = g_sync.debugGroup;
    COggSyncGroup* group = Ogg_SyncGroup(id);
    if (!group) {
        std::snprintf(text, sizeof text, "Audio Sync Count %d", g_sync.highWater);
        return print(100, kWhite);
    }
    std::snprintf(text, sizeof text, "Audio Sync Count %d Debug %d, %d channels, %d fails", g_sync.highWater, id,
                  group->memberCount, group->restartCount.load());
    print(100, kWhite);

    int32_t queued = 0, offset = 0;
    alGetSourcei(group->source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    const CSoundAsset* first = group->MemberSound(0);
    const float y = 100 + 2 * line;
    for (int32_t i = 0; i < queued; i++) {
        DebugOverlay_AddRect(10 + 105 * float(i), y, 100, line, kWhite);
        if (i == 0) {
            // A mono offset of 4096 gives 4096 * 200 / 16384 = 50, which puts the mark at x 60,
            // the middle of a box that runs from 10 to 110.
            const float mark = 10 + float(offset) * 200.0f * float(first ? first->channels : 1) / 16384.0f;
            DebugOverlay_AddRect(mark, y, 1, line, kRed);
        }
    }
    std::snprintf(text, sizeof text, "%d buffers queued", queued);
    print(y, kWhite);

    const int32_t state = Audio_SourceState(group->source);
    const bool open = state == AL_PLAYING || state == AL_PAUSED || state == AL_STOPPED;
    // This is the decoded position, which runs ahead of what is heard by the blocks still queued.
    int64_t position = 0;
    {
        CMutexLock hold(group->lock);
        position = group->reportedPosition;
    }
    for (int32_t i = 0; i < group->memberCount; i++) {
        CSoundAsset* sound = group->MemberSound(i);
        if (sound && sound->frequency <= 0) ReadSoundInfo(sound);
        const int64_t length = group->channels[size_t(i)].length;
        uint32_t colour = sound && sound->gain > kSilent ? kGreen : kRed;
        // The source's state overrides the gain colour. With red in the lowest byte, as in kRed, a
        // source not yet started shows yellow, a paused one blue and a stopped one magenta; a
        // playing one keeps green or red.
        if (state == AL_INITIAL) colour = 0xff00ffff;
        else if (state == AL_PAUSED) colour = 0xffff0000;
        else if (state == AL_STOPPED) colour = 0xffff00ff;
        std::snprintf(text, sizeof text, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", i,
                      sound ? sound->Name() : "NULL", static_cast<long long>(open ? length : 0),
                      sound ? sound->channels : 1, sound ? sound->frequency : 44100, static_cast<long long>(length),
                      static_cast<long long>(length > 0 ? position % length : 0));
        print(100 + (4 + float(i)) * line, colour);
    }
}

int32_t Ogg_AddToSyncGroup(int32_t id, CSoundAsset* sound, bool loop, float seconds, uint32_t mask)
{
    COggSyncGroup* group = Ogg_SyncGroup(id);
    return group ? group->AddSound(sound, loop, seconds, mask) : 0;
}

// The result points into the group's own channels, so it must not be kept beyond the life of the
// group.
SOggChannel* Ogg_FindSyncMember(int32_t id, int32_t slot)
{
    COggSyncGroup* group = Ogg_SyncGroup(id);
    if (!group) return nullptr;
    for (int32_t i = 0; i < group->channelCount; i++)
        if (group->channels[size_t(i)].channelIndex == slot) return &group->channels[size_t(i)];
    return nullptr;
}

// Tests both pointers because a member can still have one sound open while another is pending for
// it.
bool Ogg_SyncGroupsUse(const CSoundAsset* sound)
{
    for (auto& group : g_sync.groups) {
        if (!group || !group->created) continue;
        CMutexLock hold(group->lock);
        for (int32_t i = 0; i < group->channelCount; i++) {
            const SOggChannel& member = group->channels[size_t(i)];
            if (member.inUse && (member.sound == sound || member.pending == sound)) return true;
        }
    }
    return false;
}

void Ogg_TickSyncGroups()
{
    for (int32_t id = 0; id < int32_t(g_sync.groups.size()); id++) {
        COggSyncGroup* group = Ogg_SyncGroup(id);
        if (!group) continue;
        group->FlushErrors();
        // The flag is copied out so that the lock is released before DestroyAt. The group's thread
        // takes the same lock in Finish on its way out, and the lock goes away with the group.
        bool failed;
        {
            CMutexLock hold(group->lock);
            failed = group->failed;
        }
        if (failed) DestroyAt(id);
        else group->PublishGains();
    }
}

void Ogg_DestroySyncGroups()
{
    // Tests the slots directly and not through Ogg_SyncGroup, so that a group not marked created
    // is destroyed too.
    for (int32_t id = 0; id < int32_t(g_sync.groups.size()); id++)
        if (g_sync.groups[size_t(id)]) DestroyAt(id);
    g_sync.groups.clear();
    g_sync.highWater = 0;
}
