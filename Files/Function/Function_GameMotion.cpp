// The game family's motion builtins (motion, contact, bounce, placement, distances,
// paths, motion planning and grids) and its room and game-control builtins.
#include "Files/Base/Clock.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_GameInternal.h"
#include "Files/Motion/Motion.h"
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Path/Path.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/GameSave.h"
#include "Files/Run/Run.h"

#include <cmath>
#include <cstdlib>

namespace {

// Passed by move_contact as the distance limit, because that builtin takes only a direction.
// move_contact_solid and move_contact_all fill the same parameter from the script's second
// argument.
constexpr float kNoMaximum = -1;

// Script truth is answered as the real 1 or 0, so a builtin that returns early writes no answer at
// all and leaves result as it was.
void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1 : 0); }

// With no current room both sizes come out as 0, so move_wrap still gets defined numbers to work
// with.
void RoomSize(float* width, float* height)
{
    *width = Run_Room ? float(Run_Room->m_width) : 0;
    *height = Run_Room ? float(Run_Room->m_height) : 0;
}

// The path a planning builtin writes; null after reporting a missing one.
CPath* PathArg(ScriptValue* args, int32_t i)
{
    // Callers must test for null and stop: the report alone does not end the builtin.
    CPath* path = Path_Get(Arg_GetInt32(args, i));
    if (!path) Error_ReportWithCallStack("Trying to assign to a non-existing path.", false);
    return path;
}

} // namespace

// ---- motion ----

GAME_BUILTIN(motion_set)
{
    if (!self) return;
    self->SetDirection(Arg_GetFloat(args, 0));
    self->SetSpeed(Arg_GetFloat(args, 1));
}

GAME_BUILTIN(motion_add)
{
    if (self) self->AddMotion(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

GAME_BUILTIN(move_towards_point)
{
    if (self) Instance_MoveTowardsPoint(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

GAME_BUILTIN(move_bounce)
{
    // The final flag is the only difference between this and move_bounce_all: false here, true
    // there. The move_contact and move_outside pairs are split the same way.
    if (self) Instance_Bounce(self, Arg_GetBool(args, 0), false);
}

GAME_BUILTIN(move_bounce_all)
{
    if (self) Instance_Bounce(self, Arg_GetBool(args, 0), true);
}

GAME_BUILTIN(move_contact)
{
    if (!self) return;
    const float direction = Arg_GetFloat(args, 0);
    // The test at the current position picks the direction of work: a free instance advances until
    // it makes contact, while one that already overlaps is pushed out instead. Both branches pass
    // false as the last flag, like the _solid builtins.
    if (Instance_PlaceFree(self, self->m_x, self->m_y)) Instance_MoveContact(self, direction, kNoMaximum, false);
    else Instance_MoveOutside(self, direction, kNoMaximum, false);
}

GAME_BUILTIN(move_contact_solid)
{
    if (self) Instance_MoveContact(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), false);
}

GAME_BUILTIN(move_contact_all)
{
    if (self) Instance_MoveContact(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), true);
}

GAME_BUILTIN(move_outside_solid)
{
    if (self) Instance_MoveOutside(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), false);
}

GAME_BUILTIN(move_outside_all)
{
    if (self) Instance_MoveOutside(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), true);
}

GAME_BUILTIN(move_snap)
{
    if (self) Direct_move_snap(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

// Typed entry shared with the builtin above. It has no check for a null self, so the caller must
// supply an instance, as move_snap does by testing first.
void Direct_move_snap(CInstance* self, float hsnap, float vsnap) { Instance_Snap(self, hsnap, vsnap); }

GAME_BUILTIN(place_snapped)
{
    // The steps are read as doubles here, whereas move_snap reads them as floats.
    if (self) SetTruth(result, Instance_IsSnapped(self, Arg_GetReal(args, 0), Arg_GetReal(args, 1)));
}

GAME_BUILTIN(move_random)
{
    if (self) Instance_MoveRandom(self, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 100);
}

GAME_BUILTIN(move_wrap)
{
    if (!self) return;
    const bool horizontal = Arg_GetBool(args, 0), vertical = Arg_GetBool(args, 1);
    const float margin = Arg_GetFloat(args, 2);
    float width, height;
    RoomSize(&width, &height);
    // Shifts a coordinate by one span of size + 2 * margin when it lies strictly beyond the
    // margin. With size 640 and margin 16, -20 becomes 652 and 660 becomes -12, while exactly -16
    // or 656 stays put. Only one span is applied per call in each direction, so -1400 becomes -728
    // and is still outside.
    auto wrap = [margin](float at, float size) {
        if (at < -margin) at = size + at + 2 * margin;
        if (at > size + margin) at = at - size - 2 * margin;
        return at;
    };
    if (horizontal) self->SetPosition(wrap(self->m_x, width), self->m_y);
    // m_x is read again here, after the horizontal step, so a wrap on both axes keeps the new x. A
    // copy of x taken before that step would undo it.
    if (vertical) self->SetPosition(self->m_x, wrap(self->m_y, height));
}

GAME_BUILTIN(distance_to_point)
{
    if (!self) return;
    // The box edges are recomputed on demand, so a dirty box must be refreshed before they are
    // read; otherwise the distance would be measured from stale edges.
    if (self->m_instanceFlags & INSTANCE_BBOX_DIRTY) self->ComputeBoundingBox(true);
    // Distance past the nearer edge on one axis, and 0 between the edges. For a box from 10 to 20,
    // 25 gives 5; with 12 on the other axis the result is 13. A point inside the box therefore
    // answers 0.
    auto excess = [](double at, double low, double high) { return at < low ? low - at : (at > high ? at - high : 0); };
    const double dx = excess(Arg_GetReal(args, 0), self->m_bboxLeft, self->m_bboxRight);
    const double dy = excess(Arg_GetReal(args, 1), self->m_bboxTop, self->m_bboxBottom);
    ScriptValue_SetReal(result, std::sqrt(dx * dx + dy * dy));
}

GAME_BUILTIN(distance_to_object)
{
    if (!self) return;
    if (self->m_instanceFlags & INSTANCE_BBOX_DIRTY) self->ComputeBoundingBox(true);
    // Also the answer when no other active instance matches the target, and the ceiling for
    // matches farther away than this.
    float nearest = 1000000;
    // Boxes may lie at the 32-bit ends: the gaps are taken in 64 bits.
    auto gap = [](int64_t lowA, int64_t highA, int64_t lowB, int64_t highB) {
        // Symmetric in A and B: 0..10 against 25..40 gives 15 either way round, and ranges that
        // overlap or touch give 0. The difference is taken before the conversion to float, so the
        // subtraction itself is exact.
        return float(lowB > highA ? lowB - highA : (lowA > highB ? lowA - highB : 0));
    };
    CInstanceIterator it;
    for (it.Begin(Arg_GetInt32(args, 0), self, other, false); CInstance* at = it.Current(); it.Advance()) {
        // Without the self test, a target that includes the caller would always answer 0.
        if (at == self || !at->IsActive()) continue;
        // Each candidate carries its own dirty flag, so refreshing the caller's box above does not
        // cover this one.
        if (at->m_instanceFlags & INSTANCE_BBOX_DIRTY) at->ComputeBoundingBox(true);
        const float dx = gap(self->m_bboxLeft, self->m_bboxRight, at->m_bboxLeft, at->m_bboxRight);
        const float dy = gap(self->m_bboxTop, self->m_bboxBottom, at->m_bboxTop, at->m_bboxBottom);
        // The distance is kept in float, so the answer is less precise than that of
        // distance_to_point, which works in double.
        nearest = std::fmin(nearest, std::sqrt(dx * dx + dy * dy));
    }
    ScriptValue_SetReal(result, nearest);
}

// ---- paths ----

GAME_BUILTIN(path_start)
{
    if (!self) return;
    // The script's fourth argument is inverted on the way in, and its third goes last. Keep both
    // in mind when matching script arguments to StartPath's parameters.
    self->StartPath(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), 1, 0, !Arg_GetBool(args, 3), Arg_GetInt32(args, 2));
}

GAME_BUILTIN(path_end)
{
    // Ending a path is a StartPath call with index -1 and speed 0, so any change to how StartPath
    // treats that index affects this builtin too.
    if (self) self->StartPath(-1, 0, 1, 0, false, 0);
}

// ---- straight-line and potential-field planning ----

GAME_BUILTIN(mp_linear_step)
{
    if (!self) return;
    // The plain planning builtins pass a fixed target of -3 and let the script choose the last
    // flag. Their _object variants do the reverse: the script gives the target and the flag is
    // fixed to false.
    SetTruth(result, Motion_LinearStep(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), -3,
                                       Arg_GetBool(args, 3)));
}

GAME_BUILTIN(mp_linear_step_object)
{
    if (!self) return;
    SetTruth(result, Motion_LinearStep(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                       Arg_GetInt32(args, 3), false));
}

GAME_BUILTIN(mp_linear_path)
{
    // The path is looked up before self is tested, so a missing path is reported even when there
    // is no instance to plan for. Either failure leaves result unwritten.
    CPath* path = PathArg(args, 0);
    if (!path || !self) return;
    SetTruth(result, Motion_LinearPath(self, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                                       -3, Arg_GetBool(args, 4)));
}

GAME_BUILTIN(mp_linear_path_object)
{
    CPath* path = PathArg(args, 0);
    if (!path || !self) return;
    SetTruth(result, Motion_LinearPath(self, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                                       Arg_GetInt32(args, 4), false));
}

GAME_BUILTIN(mp_potential_settings)
{
    // Needs no instance: self is neither tested nor passed on.
    Motion_PotentialSettings(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetBool(args, 3));
}

GAME_BUILTIN(mp_potential_step)
{
    if (!self) return;
    SetTruth(result, Motion_PotentialStep(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                          -3, Arg_GetBool(args, 3)));
}

GAME_BUILTIN(mp_potential_step_object)
{
    if (!self) return;
    SetTruth(result, Motion_PotentialStep(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                          Arg_GetInt32(args, 3), false));
}

GAME_BUILTIN(mp_potential_path)
{
    CPath* path = PathArg(args, 0);
    if (!path || !self) return;
    // Takes one more number than mp_linear_path, so the flag is read from index 5 here rather than
    // 4. The _object variant reads its target from that same index.
    SetTruth(result, Motion_PotentialPath(self, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                          Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), -3, Arg_GetBool(args, 5)));
}

GAME_BUILTIN(mp_potential_path_object)
{
    CPath* path = PathArg(args, 0);
    if (!path || !self) return;
    SetTruth(result, Motion_PotentialPath(self, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                          Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetInt32(args, 5), false));
}

// ---- grids ----

GAME_BUILTIN(mp_grid_create)
{
    // The returned number is what the other mp_grid builtins take as their first argument.
    ScriptValue_SetReal(result, Grid_Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                            Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}

GAME_BUILTIN(mp_grid_destroy) { Grid_Destroy(Arg_GetInt32(args, 0)); }

GAME_BUILTIN(mp_grid_clear_all) { Grid_ClearAll(Arg_GetInt32(args, 0)); }

GAME_BUILTIN(mp_grid_clear_cell) { Grid_ClearCell(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)); }

// Adding a cell means forbidding it; mp_grid_clear_cell is the opposite operation. The rectangle
// pair follows the same naming.
GAME_BUILTIN(mp_grid_add_cell) { Grid_ForbidCell(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)); }

GAME_BUILTIN(mp_grid_get_cell)
{
    ScriptValue_SetReal(result, Grid_GetCell(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

GAME_BUILTIN(mp_grid_clear_rectangle)
{
    Grid_ClearRect(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                   Arg_GetInt32(args, 4));
}

GAME_BUILTIN(mp_grid_add_rectangle)
{
    Grid_ForbidRect(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                    Arg_GetInt32(args, 4));
}

GAME_BUILTIN(mp_grid_add_instances)
{
    const int32_t grid = Arg_GetInt32(args, 0);
    const bool precise = Arg_GetBool(args, 2);
    CInstanceIterator it;
    // Unlike distance_to_object, this loop does not skip self, so a caller that matches the target
    // is added to the grid as well.
    for (it.Begin(Arg_GetInt32(args, 1), self, other, false); CInstance* at = it.Current(); it.Advance())
        if (at->IsActive()) Grid_AddInstance(grid, at, precise);
}

GAME_BUILTIN(mp_grid_path)
{
    const int32_t grid = Arg_GetInt32(args, 0);
    // The path is the second argument here, after the grid. No instance is involved, so a missing
    // path is the only early exit.
    CPath* path = PathArg(args, 1);
    if (!path) return;
    SetTruth(result, Grid_FindPath(grid, path, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                                   Arg_GetInt32(args, 5), Arg_GetBool(args, 6)));
}

GAME_BUILTIN(mp_grid_draw) { Grid_Draw(Arg_GetInt32(args, 0)); }

GAME_BUILTIN(mp_grid_to_ds_grid) { Grid_ToDsGrid(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }

// ---- rooms ----

GAME_BUILTIN(room_goto) { Room_Goto(Arg_GetInt32(args, 0)); }
GAME_BUILTIN(room_goto_next) { Room_GotoNext(); }
GAME_BUILTIN(room_goto_previous) { Room_GotoPrevious(); }
GAME_BUILTIN(room_restart) { Room_GotoCurrent(); }

GAME_BUILTIN(room_next)
{
    const int32_t room = Arg_GetInt32(args, 0);
    // Existence is tested first, so Room_Next is asked only about an existing room that is not the
    // last. An unknown room and the last room both answer -1, and a script cannot tell them apart.
    ScriptValue_SetReal(result, Room_Exists(room) && room != Room_Last() ? Room_Next(room) : -1);
}

GAME_BUILTIN(room_previous)
{
    const int32_t room = Arg_GetInt32(args, 0);
    // Mirror of room_next: an unknown room and the first room both answer -1.
    ScriptValue_SetReal(result, Room_Exists(room) && room != Room_First() ? Room_Previous(room) : -1);
}

// ---- game control ----

GAME_BUILTIN(game_end) { Direct_game_end(argc, args); }
GAME_BUILTIN(game_restart) { Direct_game_restart(); }

void Direct_game_end(int32_t argc, ScriptValue* args)
{
    // args is read only when argc is at least 1, so a call without arguments may pass a null
    // pointer. Further arguments are ignored.
    if (argc >= 1) Game_End(ScriptValue_ToInt32(&args[0]));
    else Game_End();
}

void Direct_game_restart() { Game_Restart(); }

// The whole-game save and load: each answers whether it did (or queued) its work.
GAME_BUILTIN(game_save) { SetTruth(result, Game_Save(Arg_GetString(args, 0))); }
GAME_BUILTIN(game_save_buffer) { SetTruth(result, Game_SaveToBuffer(Arg_GetInt32(args, 0))); }
GAME_BUILTIN(game_load) { SetTruth(result, Game_Load(Arg_GetString(args, 0))); }
GAME_BUILTIN(game_load_buffer) { SetTruth(result, Game_LoadFromBuffer(Arg_GetInt32(args, 0))); }

// The legacy room transitions do nothing; both builtins answer -1.
GAME_BUILTIN(transition_define) { ScriptValue_SetReal(result, -1); }

// The argument is in milliseconds. It is widened before the multiplication because the product
// passes the 32-bit limit early: 3000000 ms is 3000000000 microseconds, above 2147483647.
GAME_BUILTIN(sleep) { Clock_SleepMicroseconds(int64_t(Arg_GetInt32(args, 0)) * 1000); }
