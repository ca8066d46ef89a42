// The streamed channels: what a decode thread does to a channel (start, refill, seek,
// stop), the thread's round over its channels, the commands the main thread leaves for
// them, and the manager that owns the threads and finishes the voices whose channel ended.
#include "Files/Sound/Audio_OggInternal.h"

#include "Files/Base/Clock.h"
#include "Files/Base/Thread.h"
#include "Files/Debug/Console.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Platform/Mutex.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Source slots are dealt to the threads in turn: slot s belongs to thread s % threadCount at
// position s / threadCount. With four threads, slot 10 is position 2 of thread 2, and
// COggThread::Setup rebuilds it as 2 + 2 * 4.
struct OggManager {
    std::vector<std::unique_ptr<COggThread>> threads;
    int32_t threadCount = 0;
    int32_t channelCount = 0;
};
OggManager g_ogg;

// Seconds as whole milliseconds, saturating far out.
int32_t Milliseconds(float seconds)
{
    const double ms = double(seconds) * 1000.0;
    // Written as a negated test so that NaN gives 0 too, along with zero and negative times.
    if (!(ms > 0)) return 0;
    // Casting a double beyond the int32_t range is undefined, so the limit is tested first; 1.5
    // seconds gives 1500.
    return ms >= 2147483647.0 ? INT32_MAX : int32_t(ms);
}

int32_t OggThread_Run(CThread* thread)
{
    // StartThread hands over its this as a COggWorker pointer, so the argument must go back
    // through that type before the downcast.
    auto* self = static_cast<COggThread*>(static_cast<COggWorker*>(thread->argument));
    for (;;) {
        const int64_t start = Clock_GetMicroseconds();
        if (!self->Pass()) break;
        Ogg_SleepOutPeriod(start);
    }
    // Runs on this thread after the last round, so no decoding can overlap the closing of the
    // channels.
    self->CloseAll();
    return 0;
}

// The thread of a source slot, made at its first command, and the slot's position in it;
// null when the slot has no channel or its thread cannot start.
COggThread* ThreadOf(int32_t slot, int32_t* at)
{
    // With no channels the count is 0 and every slot is turned away here, which also keeps the
    // divisions below from dividing by zero.
    if (slot < 0 || slot >= g_ogg.channelCount) return nullptr;
    COggThread* thread = g_ogg.threads[size_t(slot % g_ogg.threadCount)].get();
    *at = slot / g_ogg.threadCount;
    // A failed Create leaves created false, so the next command for a slot of this thread tries
    // again.
    if (!thread->created &&
        !thread->Create(slot % g_ogg.threadCount, g_ogg.threadCount, g_ogg.channelCount / g_ogg.threadCount,
                        Audio_SourcePool.data(), int32_t(Audio_SourcePool.size())))
        return nullptr;
    return thread;
}
} // namespace

// ---- a channel on its decode thread ----

int32_t SOggChannel::FillBuffer(COggWorker* log, uint32_t buffer, bool loop)
{
    // ReadHalf gives -1 on a read error; the return below turns that into 0, so callers treat an
    // error like the end of the stream.
    const int32_t filled = ReadHalf(log, loop);
    if (filled > 0) alBufferData(buffer, Format(), half[halfIndex], filled, int32_t(info->rate));
    halfIndex ^= 1;
    return filled > 0 ? filled : 0;
}

void SOggChannel::Play()
{
    // The source keeps the channel's own mask: the context's play mask belongs to the
    // main thread's plays.
    alSourcePlay(source);
    alSourceListenerMask(source, playMask);
}

void SOggChannel::Start(COggWorker* log, bool loop, int32_t ms, bool paused)
{
    // Releasing the channel clears its in-use mark, by which COggAudio::Tick finishes the voice of
    // a sound that could not be opened.
    if (!Open(sound, log)) {
        log->Release(this);
        return;
    }
    state = loop ? OGG_STATE_LOOPED : OGG_STATE_ONCE;
    // OpenAL refuses to queue buffers on a source that holds a static one, so anything attached
    // earlier is taken off before Prime queues.
    alSourcei(source, AL_BUFFER, 0);
    if (int32_t error = alGetError()) log->ReportError("AL Error %x detaching buffer", uint32_t(error));
    blockCount = 0;
    // The decoder does the looping by wrapping inside a half. A looping source would never report
    // a buffer as processed, and Service would have nothing to refill.
    alSourcei(source, AL_LOOPING, 0);
    if (int32_t error = alGetError()) log->ReportError("AL Error %x set looping to false", uint32_t(error));
    // Tremor's ov_time_seek takes whole milliseconds, and a newly opened stream already stands at
    // 0.
    if (ms > 0) ov_time_seek(&file, ms);
    Prime(log, loop, paused);
}

void SOggChannel::Prime(COggWorker* log, bool loop, bool paused)
{
    halfIndex = 0;
    if (FillBuffer(log, buffers[0], loop) == 0) {
        Stop();
        log->Release(this);
        return;
    }
    // A sound that fits in one half queues one buffer. A stream of 10000 bytes fills the first
    // half and gives 0 for the second; Service later unqueues that buffer, gets 0 again, marks the
    // channel ended and closes it once the source has stopped.
    const int32_t count = FillBuffer(log, buffers[1], loop) > 0 ? 2 : 1;
    alSourceQueueBuffers(source, count, buffers);
    alSourcef(source, AL_SAMPLE_OFFSET, 0);
    // Paused with its blocks queued, the source waits for a resume to play them.
    if (paused) alSourcePause(source);
    else Play();
}

// Each buffer the source has finished is refilled and queued again under the same name. At the end
// of the stream it stays off the queue, while a block still queued plays out; the channel closes
// only when the source has stopped as well.
void SOggChannel::Service(COggWorker* log, bool loop)
{
    int32_t processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; processed--) {
        uint32_t name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        // Counts blocks played since the last start or seek, which both reset it;
        // Ogg_ChannelPosition hands it out beside the seek time.
        blockCount++;
        if (FillBuffer(log, name, loop) > 0) alSourceQueueBuffers(source, 1, &name);
        else state = OGG_STATE_ENDED;
    }
    if (Audio_SourceState(source) != AL_STOPPED) return;
    if (state == OGG_STATE_ENDED) {
        Stop();
        log->Release(this);
    } else {
        Play(); // the thread was late and the source ran dry
    }
}

void SOggChannel::Seek(COggWorker* log, int32_t ms)
{
    if (state == OGG_STATE_IDLE) return;
    // Read before the stop below, which would overwrite the paused state that Prime has to
    // restore.
    const bool paused = Audio_SourceState(source) == AL_PAUSED;
    alSourceStop(source);
    // OpenAL gives back only processed buffers, and stopping the source marks all of them
    // processed, so the stop has to come first.
    Ogg_UnqueueAll(source);
    blockCount = 0;
    ov_time_seek(&file, ms);
    // Whatever ended lies after the new position again.
    if (state == OGG_STATE_ENDED) state = OGG_STATE_ONCE;
    Prime(log, state == OGG_STATE_LOOPED, paused);
}

void SOggChannel::Stop()
{
    // Makes a repeated stop harmless: Pass stops a channel before each start, whether or not it
    // was playing.
    if (state == OGG_STATE_IDLE) return;
    alSourceStop(source);
    Ogg_UnqueueAll(source);
    Close();
}

// ---- what decode threads and sync groups share ----

void Ogg_UnqueueAll(uint32_t source)
{
    int32_t queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; i++) {
        uint32_t name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
    }
}

void Ogg_SleepOutPeriod(int64_t start)
{
    // The period is counted from the start of the round: one that took 5 ms sleeps 11 of the 16,
    // and one of 16 ms or more goes straight on.
    const int64_t rest = OGG_PERIOD_MS - (Clock_GetMicroseconds() - start) / 1000;
    if (rest > 0) Thread_Sleep(uint32_t(rest));
}

COggWorker::COggWorker() = default;

// Free does not wait for a running thread, so a derived class must have ended its own thread
// before this runs.
COggWorker::~COggWorker() { Free(); }

void COggWorker::ReportError(const char* format, ...)
{
    // The text is formatted before the lock is taken and cut at 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CMutexLock hold(lock);
    errorPending = true;
    size_t n = std::strlen(text);
    // One byte is kept for the terminator, so errorLength never passes 2047. Once the text is
    // full, further messages are dropped until FlushErrors empties it.
    const size_t room = sizeof errorText - 1 - errorLength;
    if (n > room) n = room;
    std::memcpy(errorText + errorLength, text, n);
    errorLength += n;
    errorText[errorLength] = 0;
}

void COggWorker::FlushErrors()
{
    CMutexLock hold(lock);
    if (!errorPending) return;
    DebugConsole->Output("(%d): ", id);
    // Printed through %s because the collected text may hold percent signs of its own.
    DebugConsole->Output("%s", errorText);
    errorLength = 0;
    errorText[0] = 0;
    errorPending = false;
}

void COggWorker::TakeCommands()
{
    for (int32_t i = 0; i < channelCount; i++) {
        SOggChannel& channel = channels[size_t(i)];
        // The mask is latched only together with a start, so the thread plays with the value that
        // came with the start it took.
        if (channel.command & OGG_COMMAND_START) channel.playMask = channel.listenerMask;
        snapshot[size_t(i)] = channel.command;
        channel.command = 0;
        // Copied every round, command or not; pending changes only in PlayChannel, together with a
        // start.
        channel.sound = channel.pending;
        // Converted here because the main thread writes seekSeconds under the same lock; the round
        // then works from its own copy.
        channel.seekMs = Milliseconds(channel.seekSeconds);
    }
}

void COggWorker::Release(SOggChannel* channel)
{
    CMutexLock hold(lock);
    // The main thread may have left a new start after this round took its commands. Clearing inUse
    // then would let Tick finish the new voice before its sound had begun. The lock is taken here,
    // so callers must not hold it.
    if (!(channel->command & OGG_COMMAND_START)) channel->inUse = 0;
}

void COggWorker::Allocate(int32_t count)
{
    channels = std::make_unique<SOggChannel[]>(size_t(count));
    channelCount = count;
    snapshot.assign(size_t(count), 0);
    errorPending = false;
    errorLength = 0;
    errorText[0] = 0;
    quit = false;
    // A non-null lock also marks the record as set up; COggThread::Stop tests it.
    lock = new CMutex("OggMutex");
}

bool COggWorker::StartThread(ThreadFunction function, const char* name, int priority)
{
    thread = new CThread();
    if (!thread->Start(function, this, name, priority)) {
        DebugConsole->Output("Error %d creating ogg thread\n", thread->lastError);
        return false;
    }
    created = true;
    return true;
}

void COggWorker::Quit()
{
    {
        // The lock must be dropped before the wait: the thread needs it in Pass to see quit, and
        // holding it here would block both for good.
        CMutexLock hold(lock);
        quit = true;
    }
    if (thread) {
        thread->WaitForExit();
        delete thread;
        thread = nullptr;
    }
}

void COggWorker::Free()
{
    delete thread; // a thread that never started, or has ended
    thread = nullptr;
    channels.reset();
    channelCount = 0;
    snapshot.clear();
    delete lock;
    lock = nullptr;
    // Lets ThreadOf set the record up again at a later command.
    created = false;
}

// ---- a decode thread ----

bool COggThread::Setup(int32_t first, int32_t stride, int32_t count, const uint32_t* pool, int32_t poolSize)
{
    // Checks the last slot in 64 bits so the product cannot overflow. First 3, stride 4 and count
    // 8 end at slot 31, which fits a pool of 32 but not one of 31.
    if (count <= 0 || int64_t(first) + int64_t(stride) * (count - 1) >= poolSize) return false;
    Allocate(count);
    id = first;
    for (int32_t i = 0; i < count; i++) {
        const int32_t slot = first + i * stride;
        channels[size_t(i)].Init(pool[slot], slot);
    }
    return true;
}

bool COggThread::Create(int32_t first, int32_t stride, int32_t count, const uint32_t* pool, int32_t poolSize)
{
    if (!Setup(first, stride, count, pool, poolSize)) return false;
    if (StartThread(OggThread_Run, "OggThread", 2)) return true;
    Free();
    return false;
}

COggThread::~COggThread() { Stop(); }

void COggThread::Stop()
{
    // Nothing was set up, or an earlier Stop has freed it; this lets the destructor follow
    // Shutdown.
    if (!lock) return;
    Quit();
    CloseAll(); // the thread did, unless the rounds ran on the caller's thread
    Free();
}

// Commands are copied under the lock and carried out after it is dropped, so the main thread does
// not wait for decoding. A command left meanwhile is taken next round.
bool COggThread::Pass()
{
    bool quitting;
    {
        CMutexLock hold(lock);
        quitting = quit;
        TakeCommands();
    }
    if (quitting) return false;
    for (int32_t i = 0; i < channelCount; i++) {
        SOggChannel& channel = channels[size_t(i)];
        const uint8_t command = snapshot[size_t(i)];
        if (command == 0 && channel.state == OGG_STATE_IDLE) continue;
        // Tested first, and released even when the channel is idle: a start replaced by a stop
        // before any round took it has already set inUse, and only this clears it.
        if (command & OGG_COMMAND_STOP) {
            channel.Stop();
            Release(&channel);
            continue;
        }
        if (command & OGG_COMMAND_START) {
            // The old stream is closed and its buffers unqueued before Start opens the new sound
            // in the same decoder record.
            channel.Stop();
            // A pause that came before the start keeps it paused.
            channel.Start(this, command & OGG_COMMAND_LOOP, (command & OGG_COMMAND_SEEK) ? channel.seekMs : 0,
                          command & OGG_COMMAND_START_PAUSED);
        } else if (command & OGG_COMMAND_SEEK) {
            channel.Seek(this, channel.seekMs);
        }
        // Start and Seek may have left the channel idle, after a failed open or with nothing to
        // decode, so the state is tested again.
        if (channel.state != OGG_STATE_IDLE) channel.Service(this, channel.state == OGG_STATE_LOOPED);
    }
    return true;
}

void COggThread::CloseAll()
{
    // Held throughout, which is why inUse is cleared directly instead of through Release, which
    // takes the lock itself.
    CMutexLock hold(lock);
    for (int32_t i = 0; i < channelCount; i++) {
        SOggChannel& channel = channels[size_t(i)];
        if (channel.state == OGG_STATE_IDLE) continue;
        channel.Stop();
        channel.inUse = 0;
    }
}

void COggThread::PlayChannel(int32_t at, CSoundAsset* sound, bool loop, float seconds, uint32_t mask)
{
    SOggChannel& channel = channels[size_t(at)];
    {
        CMutexLock hold(lock);
        // Assigned rather than added, so a stop, seek or pause still waiting from the previous
        // sound is dropped. A looped start at 2.5 seconds leaves START, LOOP and SEEK, 19 in all,
        // and 2.5 in seekSeconds.
        channel.command = loop ? OGG_COMMAND_START | OGG_COMMAND_LOOP : OGG_COMMAND_START;
        channel.seekSeconds = 0.0f;
        if (seconds > 0) {
            channel.command |= OGG_COMMAND_SEEK;
            channel.seekSeconds = seconds;
        }
        channel.pending = sound;
        channel.listenerMask = mask;
        // Set at once rather than when the thread takes the start; otherwise the next Tick would
        // find the channel free and finish the new voice.
        channel.inUse = 1;
        channel.blockCount = 0;
    }
    alBufferName(channel.buffers[0], sound->Name());
    alBufferName(channel.buffers[1], sound->Name());
}

void COggThread::SeekChannel(int32_t at, float seconds)
{
    SOggChannel& channel = channels[size_t(at)];
    CMutexLock hold(lock);
    // A stop in the same round wins.
    if (channel.command & OGG_COMMAND_STOP) return;
    // Added to what is waiting: beside a start it becomes the starting position, and alone it
    // moves the open stream. Of two seeks in one round the later counts.
    channel.command |= OGG_COMMAND_SEEK;
    channel.seekSeconds = seconds;
}

void COggThread::StopChannel(int32_t at)
{
    CMutexLock hold(lock);
    // The assignment also wipes a start not yet taken, so that sound is never opened.
    channels[size_t(at)].command = OGG_COMMAND_STOP;
}

void COggThread::SetChannelPaused(int32_t at, bool paused)
{
    SOggChannel& channel = channels[size_t(at)];
    CMutexLock hold(lock);
    // The flag means something only beside a waiting start; a source already playing or paused is
    // handled directly by PauseChannel and ResumeChannel.
    if (!(channel.command & OGG_COMMAND_START)) return;
    if (paused) channel.command |= OGG_COMMAND_START_PAUSED;
    else channel.command &= uint8_t(~OGG_COMMAND_START_PAUSED);
}

bool COggThread::InUse(int32_t at)
{
    CMutexLock hold(lock);
    return channels[size_t(at)].inUse != 0;
}

// ---- the manager ----

void COggAudio::Init(int32_t threads, int32_t sources)
{
    Shutdown();
    if (threads <= 0 || sources <= 0) return;
    g_ogg.threadCount = threads;
    // Rounded down so that every thread has equally many channels: 30 sources and 4 threads give
    // 28 channels, 7 each, and the last two slots get none.
    g_ogg.channelCount = sources - sources % threads;
    // Only the records are made here; ThreadOf starts each thread when a slot of its own is first
    // used.
    for (int32_t i = 0; i < threads; i++) g_ogg.threads.push_back(std::make_unique<COggThread>());
}

void COggAudio::Shutdown()
{
    for (auto& thread : g_ogg.threads) thread->Stop();
    g_ogg.threads.clear();
    g_ogg.threadCount = 0;
    g_ogg.channelCount = 0;
    Ogg_DestroySyncGroups();
}

int32_t COggAudio::PlaySound(int32_t channel, CSoundAsset* sound, bool loop, float position, uint32_t listenerMask,
                             int32_t syncGroup)
{
    if (sound->streamed && !sound->resolvedPath) {
        DebugConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n", sound->Name());
        return -1;
    }
    if (syncGroup != -1) return Ogg_AddToSyncGroup(syncGroup, sound, loop, position, listenerMask);
    int32_t at = 0;
    COggThread* thread = ThreadOf(channel, &at);
    // No channel, or no thread to feed it: the voice does not start.
    if (!thread) return -1;
    thread->PlayChannel(at, sound, loop, position, listenerMask);
    // The position inside the thread, not the slot: with four threads, slot 10 returns 2.
    return at;
}

void COggAudio::PauseChannel(int32_t slot)
{
    int32_t at = 0;
    COggThread* thread = ThreadOf(slot, &at);
    if (!thread) return;
    const uint32_t source = Audio_SourcePool[size_t(slot)];
    switch (Audio_SourceState(source)) {
    case AL_PLAYING: alSourcePause(source); break;
    case AL_PAUSED: break;
    // The source is not playing yet, but a start may be waiting, so the pause is attached to it.
    default: thread->SetChannelPaused(at, true); break;
    }
}

void COggAudio::ResumeChannel(int32_t slot)
{
    int32_t at = 0;
    COggThread* thread = ThreadOf(slot, &at);
    if (!thread) return;
    const uint32_t source = Audio_SourcePool[size_t(slot)];
    switch (Audio_SourceState(source)) {
    case AL_PAUSED: {
        uint32_t mask = 1;
        {
            CMutexLock hold(thread->lock);
            mask = thread->channels[size_t(at)].listenerMask;
        }
        // Sets the context's mask for the play that follows, so the two calls must stay together
        // and in this order.
        alPlayListenerMask(mask);
        alSourcePlay(source);
        break;
    }
    case AL_PLAYING: break;
    default: thread->SetChannelPaused(at, false); break;
    }
}

void COggAudio::SeekChannel(int32_t slot, float seconds)
{
    int32_t at = 0;
    if (COggThread* thread = ThreadOf(slot, &at)) thread->SeekChannel(at, seconds);
}

void COggAudio::StopChannel(int32_t slot)
{
    int32_t at = 0;
    if (COggThread* thread = ThreadOf(slot, &at)) thread->StopChannel(at);
}

SOggChannel* COggAudio::FindChannel(int32_t slot, int32_t syncGroup)
{
    if (syncGroup != -1) return Ogg_FindSyncMember(syncGroup, slot);
    if (slot < 0 || slot >= g_ogg.channelCount) return nullptr;
    COggThread* thread = g_ogg.threads[size_t(slot % g_ogg.threadCount)].get();
    // Unlike ThreadOf, a lookup starts no thread: a slot whose thread has not been created gives
    // null.
    return thread->created ? &thread->channels[size_t(slot / g_ogg.threadCount)] : nullptr;
}

void COggAudio::ReadSoundInfo(CSoundAsset* sound) { Ogg_ReadSoundInfo(sound); }

void COggAudio::Tick(std::vector<std::unique_ptr<CAudioVoice>>& voices)
{
    for (auto& thread : g_ogg.threads) {
        if (!thread->created) continue;
        thread->FlushErrors();
        for (int32_t i = 0; i < thread->channelCount; i++) {
            const int32_t slot = thread->channels[size_t(i)].channelIndex;
            // Slots rise with i, so once one lies past the voices, the rest do too.
            if (slot >= int32_t(voices.size())) break;
            CAudioVoice* voice = voices[size_t(slot)].get();
            if (voice->active && voice->viaChannel && !thread->InUse(i)) Audio_FinishVoice(voice);
        }
    }

    for (size_t slot = Audio_Streams.size(); slot-- > 0;) {
        CSoundAsset* stream = Audio_Streams[slot].get();
        // A destroyed stream is kept until neither a channel nor a sync group uses it, because
        // their threads may still be reading it.
        if (!stream || !stream->destroyed || Ogg_ChannelsUse(stream) || Ogg_SyncGroupsUse(stream)) continue;
        Audio_Streams[slot].reset();
    }

    Ogg_TickSyncGroups();
}

int32_t Ogg_ChannelsPerThread() { return g_ogg.threadCount > 0 ? g_ogg.channelCount / g_ogg.threadCount : 0; }

bool Ogg_ChannelsUse(const CSoundAsset* sound)
{
    for (auto& thread : g_ogg.threads) {
        if (!thread->created) continue;
        CMutexLock hold(thread->lock);
        for (int32_t i = 0; i < thread->channelCount; i++) {
            const SOggChannel& channel = thread->channels[size_t(i)];
            // While a start waits, sound is what was playing and pending is what comes next; a
            // match with either counts as use.
            if (channel.inUse && (channel.sound == sound || channel.pending == sound)) return true;
        }
    }
    return false;
}

bool Ogg_ChannelPosition(const SOggChannel* channel, SOggChannelPosition* out)
{
    // FindChannel may return null; out is then left untouched.
    if (!channel) return false;
    out->blockCount = channel->blockCount;
    out->seekSeconds = channel->seekSeconds;
    out->source = channel->source;
    return true;
}
