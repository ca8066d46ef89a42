// The whole-game snapshot: the run state, then the sections their owners write and read
// (globals, cameras, rooms, virtual keys). A load reads every section before anything
// changes, so a damaged snapshot leaves the running game as it was.
#include "Files/Run/GameSave.h"

#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/SavedRecord.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Room/Camera.h"
#include "Files/Run/Run.h"
#include "Files/Variable/VariableSave.h"
#include "Platform/MemoryManager.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {
// Copies the run's global values, and the sections other modules supply, into a byte buffer and
// back. Reading must repeat the order of writing exactly, because the run state carries no tags
// beyond its leading marker. Game_Load and Game_LoadFromBuffer only queue a source;
// Game_ProcessPendingLoad takes it out and hands it to Game_ReadSnapshot, which collects a
// RunState and four deferred steps and applies them once all are good.
constexpr int32_t kMarker = 852;
constexpr int kFileBufferSize = 131072;

// The load waiting for the next step: a buffer of the table, or the bytes of a file.
int32_t g_pendingBuffer = -1;
// At most one of the two is set: queuing a file clears the buffer id, and a buffer is refused
// while a file waits.
std::unique_ptr<IBuffer> g_pendingFile;

// Holds the values until the whole snapshot has proved good, so a late failure has touched no
// global.
struct RunState {
    int32_t gameId, room, roomChange, transition, score;
    bool showScore, scoreShownSet;
    std::string scoreCaption;
    int32_t lives;
    bool showLives;
    std::string livesCaption;
    double health;
    bool showHealth;
    std::string healthCaption;
    int32_t cursorSprite, steps;
    bool drawEvents;
};

// Each field needs its match at the same place and of the same type in ReadRunState.
void WriteRunState(IBuffer* buffer)
{
    SavedRecordWriter w{buffer};
    w.S32(kMarker);
    w.S32(g_GameId);
    w.S32(g_CurrentRoomIndex);
    w.S32(g_RoomChangeCode);
    w.S32(g_TransitionKind);
    w.S32(g_Score);
    w.Bool(g_ShowScore);
    w.Bool(g_ScoreShownSet);
    w.Text(g_CaptionScore.c_str());
    w.S32(g_Lives);
    w.Bool(g_ShowLives);
    w.Text(g_CaptionLives.c_str());
    w.Put(buffer_f64, g_Health);
    w.Bool(g_ShowHealth);
    w.Text(g_CaptionHealth.c_str());
    w.S32(g_CursorSprite);
    w.S32(g_StepCounter);
    w.Bool(g_DrawEventsEnabled);
    w.Done();
}

bool ReadRunState(IBuffer* buffer, RunState* s)
{
    SavedRecordReader r{buffer};
    if (r.S32() != kMarker) return false;
    s->gameId = r.S32();
    s->room = r.S32();
    s->roomChange = r.S32();
    s->transition = r.S32();
    s->score = r.S32();
    s->showScore = r.Bool();
    s->scoreShownSet = r.Bool();
    s->scoreCaption = r.Text();
    s->lives = r.S32();
    s->showLives = r.Bool();
    s->livesCaption = r.Text();
    s->health = r.Number(buffer_f64);
    s->showHealth = r.Bool();
    s->healthCaption = r.Text();
    s->cursorSprite = r.S32();
    s->steps = r.S32();
    s->drawEvents = r.Bool();
    // The fields are tested once, here. On false the struct may be partly filled and must not be
    // applied.
    return r.good;
}

// The saved room is not copied here: Run_ReadRooms receives it, and its step makes that room
// current. A room change that was pending at the save becomes pending again.
void ApplyRunState(const RunState& s)
{
    g_GameId = s.gameId;
    g_RoomChangeCode = s.roomChange;
    g_TransitionKind = s.transition;
    g_Score = s.score;
    g_ShowScore = s.showScore;
    g_ScoreShownSet = s.scoreShownSet;
    g_CaptionScore = s.scoreCaption;
    g_Lives = s.lives;
    g_ShowLives = s.showLives;
    g_CaptionLives = s.livesCaption;
    g_Health = s.health;
    g_ShowHealth = s.showHealth;
    g_CaptionHealth = s.healthCaption;
    g_CursorSprite = s.cursorSprite;
    g_StepCounter = s.steps;
    g_DrawEventsEnabled = s.drawEvents;
}
} // namespace

bool Game_WriteSnapshot(IBuffer* buffer)
{
    WriteRunState(buffer);
    Variable_SaveGlobals(buffer);
    g_CameraManager.WriteToBuffer(buffer);
    // On a refusal the buffer already holds the earlier sections, so a caller must treat its
    // contents as incomplete.
    if (!Run_WriteRooms(buffer)) return false;
    IO_SaveVirtualKeys(buffer);
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    return true;
}

bool Game_SaveToBuffer(int32_t bufferId)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    return buffer && Game_WriteSnapshot(buffer);
}

bool Game_Save(const char* fileName)
{
    if (!fileName) return false;
    Buffer_Standard buffer(kFileBufferSize, buffer_grow, 1);
    if (!Game_WriteSnapshot(&buffer)) return false;
    // Only the used bytes go to the file, not the whole block: a snapshot of 5000 bytes in the
    // 131072 allocated makes a file of 5000.
    if (File_WriteToSaveArea(fileName, buffer.m_data, size_t(buffer.m_usedSize))) return true;
    DebugConsole->Output("WARNING: Game save failed, %s not written\n", fileName);
    return false;
}

bool Game_Load(const char* fileName)
{
    if (!fileName) {
        DebugConsole->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    if (g_pendingFile) {
        DebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    char path[2048];
    if (File_ExistsInSaveArea(fileName)) File_ResolveSavePath(path, sizeof path, fileName);
    else File_ResolveBundlePath(path, sizeof path, fileName);
    std::string bytes;
    if (!LoadSave_ReadWholeFile(path, bytes) || bytes.size() > size_t(INT_MAX)) {
        DebugConsole->Output("WARNING: Game load failed, %s not found\n", path);
        return false;
    }
    // The string dies at return while the queued buffer lives until the next step, so the buffer
    // needs its own copy. An empty file allocates nothing and queues a buffer of size 0.
    void* memory = bytes.empty() ? nullptr : Memory_Alloc(uint32_t(bytes.size()), __FILE__, __LINE__, false);
    if (memory) std::memcpy(memory, bytes.data(), bytes.size());
    g_pendingFile = std::make_unique<Buffer_Standard>(memory, int(bytes.size()), buffer_grow, 1, true);
    g_pendingBuffer = -1;
    return true;
}

bool Game_LoadFromBuffer(int32_t bufferId)
{
    if (g_pendingFile) {
        DebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (!Buffer_Get(bufferId)) {
        DebugConsole->Output("WARNING: No buffer available for %d\n", bufferId);
        return false;
    }
    // Only the id is kept, so the buffer's contents and position count as they are when the load
    // is processed.
    g_pendingBuffer = bufferId;
    return true;
}

bool Game_ReadSnapshot(IBuffer* buffer)
{
    RunState state;
    SaveStep steps[4];
    // Each section starts where the one before it ended, so the first failure stops the chain; an
    // empty step tests as false. The run state comes first also because Run_ReadRooms needs its
    // room.
    const bool good = ReadRunState(buffer, &state) && (steps[0] = Variable_ReadGlobals(buffer)) &&
                      (steps[1] = g_CameraManager.ReadFromBuffer(buffer)) &&
                      (steps[2] = Run_ReadRooms(buffer, state.room)) && (steps[3] = IO_LoadVirtualKeys(buffer));
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    if (!good) {
        DebugConsole->Output("WARNING: Game load failed, the saved game is damaged\n");
        return false;
    }
    ApplyRunState(state);
    for (SaveStep& step : steps) step();
    return true;
}

void Game_ProcessPendingLoad()
{
    std::unique_ptr<IBuffer> file = std::move(g_pendingFile);
    IBuffer* buffer = file ? file.get() : Buffer_Get(g_pendingBuffer);
    // Both slots are empty before reading begins, so a load queued while this one is put in place
    // waits for the next step.
    g_pendingBuffer = -1;
    if (buffer) Game_ReadSnapshot(buffer);
}

void Game_ForgetPendingLoad()
{
    g_pendingFile.reset();
    g_pendingBuffer = -1;
}
