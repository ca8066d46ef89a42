// The legacy action builtins: motion, instances, appearance, rooms, alarms, time lines,
// questions, score, lives and health, drawing, the action particle system, sound, CD,
// resources, messages and settings, and the family's registrar. Each converts its
// arguments, applies the relative flag, and calls the operation it names.
#include "Files/Function/Function_Action.h"

#include "Files/Background/Background.h"
#include "Files/Base/Clock.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Operators.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/InputQuery.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_SpriteDraw.h"
#include "Files/Function/Random.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Primitives.h"
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/Motion/Motion.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Particle/Effect.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/GameSave.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Draw.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Highscore.h"
#include "Files/Script/Script.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/MCI.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite.h"
#include "Host/System/System.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Gives each builtin the same signature, so a pointer to it fits the BuiltinFunction field of the
// table at the end. The parameters are marked as possibly unused because many bodies need only
// some of them. The return type is void, which lets a body write "return Report(...)" to report
// and leave in one statement.
#define ACTION(name)                                                                                          \
    void F_##name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CInstance* self,                    \
                  [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc,                          \
                  [[maybe_unused]] ScriptValue* args)

constexpr uint32_t kWhite = 0xFFFFFF;

// Short forms for the argument readers. F reads in single precision, as instances keep their
// values; R keeps the full double for comparisons and times.
float F(ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }
double R(ScriptValue* args, int32_t i) { return Arg_GetReal(args, i); }
int32_t I(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i); }
bool B(ScriptValue* args, int32_t i) { return Arg_GetBool(args, i); }
// The integer's bits are kept and only read as unsigned, so an argument of -1 becomes 0xFFFFFFFF.
uint32_t C(ScriptValue* args, int32_t i) { return uint32_t(Arg_GetInt32(args, i)); }
// Answers are the reals 1 and 0, not a separate boolean kind.
void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1 : 0); }
void Report(const char* message) { Error_ReportWithCallStack(message, false); }

// ---- the relative flag ----

bool Relative() { return g_ArgumentRelative != 0; }
// A position argument, an offset from self's coordinate while the flag is on (summed in
// single precision, as self keeps its position).
float X(CInstance* self, ScriptValue* args, int32_t i)
{
    // With self at x 100 and the flag on, an argument of 16 gives 116. With no self there is
    // nothing to be relative to, so the argument is taken as an absolute coordinate.
    const float x = F(args, i);
    return Relative() && self ? x + self->m_x : x;
}
float Y(CInstance* self, ScriptValue* args, int32_t i)
{
    const float y = F(args, i);
    return Relative() && self ? y + self->m_y : y;
}
// A value argument, added to what it sets while the flag is on.
float Plus(float value, float current) { return Relative() ? value + current : value; }
// The game counters keep 32-bit arithmetic: a sum past the range wraps.
int32_t PlusInt(int32_t value, int32_t current)
{
    // The sum is made in unsigned arithmetic because signed overflow is undefined in C++. With the
    // flag on, 2147483647 plus 1 gives -2147483648.
    return Relative() ? int32_t(uint32_t(value) + uint32_t(current)) : value;
}

// Comparison codes of the question actions: 1 smaller, 2 larger, any other equal.
bool Compares(double quantity, double value, int32_t code)
{
    // Equality is exact, with no tolerance, unlike action_if_variable. A count of 2 is therefore
    // not equal to an argument of 2.5, and any code besides 1 and 2, such as 0 or 7, lands on the
    // equality test.
    if (code == 1) return quantity < value;
    if (code == 2) return quantity > value;
    return quantity == value;
}

// An action's text: the value's text form under the old convention, where '#' starts a
// line and "\#" is a '#', applied once. Without version-2 data the text drawers apply it
// themselves, so a drawn text is left to them; converting twice would break an escaped '#'.
class ActionText {
public:
    // Owns the buffer from Value_NewText for the object's lifetime. Pass drawn as true for text
    // that goes to a text drawer, and false for dialogs, whose text gets no later conversion.
    ActionText(const ScriptValue* value, bool drawn) : m_text(Value_NewText(value))
    {
        // Dialog text is converted in every case; drawn text only with version-2 data, where the
        // drawers no longer do it. The rewrite happens in place in the buffer.
        if (m_text && (!drawn || g_Version2)) Text_RewriteHashNewlines(m_text);
    }
    // The destructor frees the buffer, so copying is deleted below: two copies would free the same
    // memory twice. The pointer from Get is valid only while the object lives.
    ~ActionText() { Memory_Free(m_text); }
    ActionText(const ActionText&) = delete;
    ActionText& operator=(const ActionText&) = delete;
    // Never null, so callers can hand it on or append it to a string without a check.
    const char* Get() const { return m_text ? m_text : ""; }

private:
    char* m_text;
};

// An argument's text; null when it is no string.
const char* StringArg(ScriptValue* args, int32_t i)
{
    // The pointer belongs to the argument and must not be freed. Callers have to allow for null,
    // which is what a number in this place yields.
    return ScriptValue_Kind(&args[i]) == VALUE_STRING ? ScriptValue_GetStringText(&args[i]) : nullptr;
}
// The replacement's file, looked for where the loaders read: the save area, then the
// program folder.
bool ReplacementFound(const char* name)
{
    // A null name, from an argument that is no string, takes the same way out as a file that is
    // not found: it is reported and the answer is false.
    if (name && (File_ExistsInSaveArea(name) || File_ExistsInBundle(name))) return true;
    Report("File does not exist.");
    return false;
}
void ReportMissingResource() { Report("Trying to replace non-existing resource."); }

// ---- motion ----

ACTION(action_set_relative) { g_ArgumentRelative = B(args, 0); }

// Directions laid out like a numeric keypad seen from above; the middle one stops.
constexpr float kKeypadDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
// Index 4 is the middle of the nine cells. Its entry in the table is only a placeholder;
// action_move recognises the index and sets the speed to 0.
constexpr int32_t kKeypadStop = 4;

// The first argument is nine characters, one for each keypad cell, with '1' marking an allowed
// direction. One of the marked cells is picked at random: "000001000" leaves only index 5, which
// is direction 0, and "100000001" gives 225 or 45 with equal chance.
ACTION(action_move)
{
    const char* directions = StringArg(args, 0);
    // The length must be exactly nine, since the random pick indexes the text with 0 to 8.
    if (!directions || std::strlen(directions) != 9) return Report("Wrong argument to action_move().");
    // Without at least one '1' the picking loop below would never end, so this test has to stay
    // ahead of it.
    if (!std::strchr(directions, '1') || !self) return;
    self->SetSpeed(Plus(F(args, 1), self->m_speed));
    int32_t pick;
    // Draws again until a marked cell comes up, which keeps the choice even among the marked
    // cells. The number of random values used up therefore varies from call to call.
    do pick = int32_t(Random_IntBelow(9));
    while (directions[pick] != '1');
    self->SetDirection(kKeypadDirections[pick]);
    // Comes last because it overrides the speed set above, including a relative one.
    if (pick == kKeypadStop) self->SetSpeed(0);
}

// The arguments are direction, then speed. With the flag on, the pair is added to the current
// motion as one movement by AddMotion, rather than each number being added to its own field.
ACTION(action_set_motion)
{
    if (!self) return;
    if (Relative()) return self->AddMotion(F(args, 0), F(args, 1));
    self->SetDirection(F(args, 0));
    self->SetSpeed(F(args, 1));
}

ACTION(action_set_hspeed)
{
    if (self) self->SetHSpeed(Plus(F(args, 0), self->m_hspeed));
}

ACTION(action_set_vspeed)
{
    if (self) self->SetVSpeed(Plus(F(args, 0), self->m_vspeed));
}

// The relative flag applies to both values, so the direction is turned by the first argument as
// well as the strength being raised by the second.
ACTION(action_set_gravity)
{
    if (!self) return;
    self->m_gravityDirection = Plus(F(args, 0), self->m_gravityDirection);
    self->m_gravity = Plus(F(args, 1), self->m_gravity);
}

ACTION(action_set_friction)
{
    if (self) self->m_friction = Plus(F(args, 0), self->m_friction);
}

// Only the target point follows the relative flag; the speed is used as given.
ACTION(action_move_point)
{
    if (self) Instance_MoveTowardsPoint(self, X(self, args, 0), Y(self, args, 1), F(args, 2));
}

ACTION(action_move_to)
{
    if (self) self->SetPosition(X(self, args, 0), Y(self, args, 1));
}

ACTION(action_move_start)
{
    if (self) self->SetPosition(self->m_xstart, self->m_ystart);
}

ACTION(action_move_random)
{
    if (self) Instance_MoveRandom(self, R(args, 0), R(args, 1), 99);
}

ACTION(action_snap)
{
    if (self) Instance_Snap(self, F(args, 0), F(args, 1));
}

// Code 0 wraps horizontally, 1 vertically and 2 both ways. Any other code does nothing.
ACTION(action_wrap)
{
    const int32_t direction = I(args, 0);
    const bool horizontal = direction == 0 || direction == 2, vertical = direction == 1 || direction == 2;
    if (self && (horizontal || vertical)) Instance_Wrap(self, horizontal, vertical);
}

ACTION(action_reverse_xdir)
{
    if (self) self->SetHSpeed(-self->m_hspeed);
}

ACTION(action_reverse_ydir)
{
    if (self) self->SetVSpeed(-self->m_vspeed);
}

ACTION(action_move_contact)
{
    if (self) Instance_MoveContact(self, F(args, 0), F(args, 1), B(args, 2));
}

ACTION(action_bounce)
{
    if (self) Instance_Bounce(self, B(args, 0), B(args, 1));
}

// The last two arguments change places on the way: StartPath takes the fourth, a boolean, before
// the third, an integer.
ACTION(action_path)
{
    if (self) self->StartPath(I(args, 0), F(args, 1), 1, 0, B(args, 3), I(args, 2));
}

// Ending a path is starting path -1 at speed 0.
ACTION(action_path_end)
{
    if (self) self->StartPath(-1, 0, 1, 0, false, 0);
}

ACTION(action_path_position)
{
    if (self) self->SetPathPosition(Plus(F(args, 0), self->PathTimeline().pathPosition));
}

ACTION(action_path_speed)
{
    if (self) self->SetPathSpeed(Plus(F(args, 0), self->PathTimeline().pathSpeed));
}

// The target point follows the relative flag but the step length does not. The -3 stands for any
// instance, as it does in EmptyAt.
ACTION(action_linear_step)
{
    if (self) Motion_LinearStep(self, X(self, args, 0), Y(self, args, 1), F(args, 2), -3, B(args, 3));
}

// The last argument is tested as an integer above 0, so a negative value counts as false here.
ACTION(action_potential_step)
{
    if (self) Motion_PotentialStep(self, X(self, args, 0), Y(self, args, 1), F(args, 2), -3, I(args, 3) > 0);
}

// ---- instances ----

ACTION(action_kill_object) { Instance_Destroy(self); }

// The object index is the first argument and the position follows it. No self is needed: X and Y
// then give absolute coordinates.
ACTION(action_create_object) { Instance_CreateAt(X(self, args, 1), Y(self, args, 2), I(args, 0)); }

ACTION(action_create_object_motion)
{
    Instance_CreateMoving(X(self, args, 1), Y(self, args, 2), I(args, 0), F(args, 3), F(args, 4));
}

// Picks one of four objects, passing over indices that do not exist. An index given more than once
// gets a larger share: with 5, 5, 7 and -1, where 5 and 7 exist, 5 is created two times in three.
ACTION(action_create_object_random)
{
    const int32_t objects[4] = {I(args, 0), I(args, 1), I(args, 2), I(args, 3)};
    bool any = false;
    for (int32_t object : objects) any = any || Object_Exists(object);
    // Guards the loop below, which would never end if none of the four existed.
    if (!any) return;
    int32_t pick;
    // The pick is uniform over the four places, not over the distinct objects, and is repeated
    // until it hits an existing one.
    do pick = objects[Random_IntBelow(4)];
    while (!Object_Exists(pick));
    Instance_CreateAt(X(self, args, 4), Y(self, args, 5), pick);
}

ACTION(action_change_object)
{
    if (self) Instance_Change(self, I(args, 0), B(args, 1));
}

ACTION(action_kill_position) { Instance_DestroyAtPoint(X(self, args, 0), Y(self, args, 1)); }

// ---- sprite and appearance ----

ACTION(action_sprite_set)
{
    if (!self) return;
    Instance_SetSprite(self, I(args, 0));
    const int32_t subImage = I(args, 1);
    // A negative sub-image keeps the instance's current one. The image speed below is set either
    // way.
    if (subImage >= 0) self->m_imageIndex = float(subImage);
    self->m_imageSpeed = F(args, 2);
}

ACTION(action_set_sprite)
{
    if (!self) return;
    Instance_SetSprite(self, I(args, 0));
    const float scale = F(args, 1);
    // A scale of 0 or less changes the sprite and leaves both scales as they were.
    if (scale > 0) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

ACTION(action_sprite_transform)
{
    if (!self) return;
    self->SetImageXScale(F(args, 0));
    self->SetImageYScale(F(args, 1));
    self->SetImageAngle(F(args, 2));
    const int32_t mirror = I(args, 3);
    // Mirror codes are 1 for horizontal, 2 for vertical and 3 for both. They negate the scales
    // just set, so they must come after them: scales of 2 and 2 with code 3 end as -2 and -2.
    if (mirror == 1 || mirror == 3) self->SetImageXScale(-self->m_imageXScale);
    if (mirror == 2 || mirror == 3) self->SetImageYScale(-self->m_imageYScale);
}

ACTION(action_sprite_colour)
{
    if (!self) return;
    self->m_imageBlend = C(args, 0);
    self->m_imageAlpha = F(args, 1);
    // Must follow the two direct field writes, so that it works from the new blend and alpha.
    self->UpdatePlainDrawing();
}

// ---- rooms ----

ACTION(action_another_room) { Room_Goto(I(args, 0)); }
ACTION(action_current_room) { Room_GotoCurrent(); }
ACTION(action_previous_room) { Room_GotoPrevious(); }
ACTION(action_next_room) { Room_GotoNext(); }
// Both room questions compare with the ends of the room order, so in a game with one room both
// answer false.
ACTION(action_if_previous_room) { SetTruth(result, g_CurrentRoomIndex != Room_First()); }
ACTION(action_if_next_room) { SetTruth(result, g_CurrentRoomIndex != Room_Last()); }

// ---- alarms, waiting and time lines ----

ACTION(action_set_alarm)
{
    if (!self) return;
    const int32_t alarm = I(args, 1);
    int32_t steps = I(args, 0);
    const int32_t current = self->GetAlarm(alarm);
    // Only an alarm that is already counting serves as a base for a relative value. With the flag
    // on and 30 steps given, an alarm at 10 goes to 40, while an idle one at -1 is set to 30 and
    // not 29.
    if (current >= 0) steps = PlusInt(steps, current);
    self->SetAlarm(alarm, steps);
}

ACTION(action_sleep)
{
    const double milliseconds = R(args, 0);
    // On request, the screen is drawn and the frame finished before the wait, so the player sees
    // the current state during it. A new frame is then started because later drawing in this step
    // needs one open.
    if (B(args, 1)) {
        Graphics_DrawScreen();
        Graphics_EndFrame(true);
        Graphics_StartFrame();
    }
    // Milliseconds become whole microseconds, rounded to the nearest: 2.0006 gives 2001. The
    // calling thread does nothing else while it sleeps.
    Clock_SleepMicroseconds(Real_TruncInt64(std::nearbyint(milliseconds * 1000)));
}

// Sets or clears one bit and leaves the other flags alone. It does not test self, so callers must
// have done so.
void SetFlag(CInstance* self, uint32_t flag, bool on)
{
    self->m_instanceFlags = on ? self->m_instanceFlags | flag : self->m_instanceFlags & ~flag;
}

// Puts the instance on a time line at a position. The time line speed and the loop flag are left
// as they are. The caller must have checked self.
void SetTimeline(CInstance* self, int32_t timeline, float position, bool running)
{
    InstancePathTimeline* state = self->PathTimelineForWrite();
    state->timelineIndex = timeline;
    state->timelinePosition = position;
    SetFlag(self, INSTANCE_TIMELINE_RUNNING, running);
}

ACTION(action_set_timeline)
{
    if (self) SetTimeline(self, I(args, 0), F(args, 1), true);
}

ACTION(action_timeline_set)
{
    if (!self) return;
    // The third argument is inverted: true means the time line is set but not started.
    SetTimeline(self, I(args, 0), F(args, 1), !B(args, 2));
    // Loops only when the argument is exactly 1; a 2 does not count as true here.
    SetFlag(self, INSTANCE_TIMELINE_LOOP, R(args, 3) == 1);
}

// Without a time line its position and speed count as -1.
ACTION(action_set_timeline_position)
{
    if (!self) return;
    // The old position is read before PathTimelineForWrite is asked for the state. Because of the
    // -1 base, a relative 5 on an instance without a time line gives position 4.
    const float current = self->HasPathTimeline() ? self->PathTimeline().timelinePosition : -1;
    self->PathTimelineForWrite()->timelinePosition = Plus(F(args, 0), current);
}

ACTION(action_set_timeline_speed)
{
    if (!self) return;
    // The same base as for the position: with no time line yet, a relative 1 gives a speed of 0.
    const float current = self->HasPathTimeline() ? self->PathTimeline().timelineSpeed : -1;
    self->PathTimelineForWrite()->timelineSpeed = Plus(F(args, 0), current);
}

ACTION(action_timeline_start)
{
    if (self) SetFlag(self, INSTANCE_TIMELINE_RUNNING, true);
}

// Clears only the running flag, so the position is kept and action_timeline_start carries on from
// there.
ACTION(action_timeline_pause)
{
    if (self) SetFlag(self, INSTANCE_TIMELINE_RUNNING, false);
}

ACTION(action_timeline_stop)
{
    if (!self) return;
    // The rewind to 0 is what sets stopping apart from pausing.
    self->PathTimelineForWrite()->timelinePosition = 0;
    SetFlag(self, INSTANCE_TIMELINE_RUNNING, false);
}

// ---- questions ----

ACTION(action_if) { Op_AssignValue(result, &args[0]); }

// Self at the point meets no instance: any with the third argument, else a solid one.
bool EmptyAt(CInstance* self, ScriptValue* args)
{
    // With no self nothing can be in the way, so action_if_empty answers true and
    // action_if_collision false.
    if (!self) return true;
    const float x = X(self, args, 0), y = Y(self, args, 1);
    return B(args, 2) ? Instance_PlaceEmpty(self, x, y, -3) : Instance_PlaceFree(self, x, y);
}

ACTION(action_if_empty) { SetTruth(result, EmptyAt(self, args)); }
ACTION(action_if_collision) { SetTruth(result, !EmptyAt(self, args)); }

ACTION(action_if_object)
{
    // A missing self answers false before any argument is converted.
    SetTruth(result, self && Instance_PlaceMeeting(self, X(self, args, 1), Y(self, args, 2), I(args, 0)));
}

// The arguments are object, number, comparison code. The count is compared as a double, so a
// fractional number is never equal to it.
ACTION(action_if_number) { SetTruth(result, Compares(Instance_CountActive(I(args, 0)), R(args, 1), I(args, 2))); }

ACTION(action_if_dice)
{
    const double sides = R(args, 0);
    // True about once in the given number of throws. Working in thousandths lets the sides be
    // fractional: 2.5 becomes a draw below 2500. With 6 sides the draw is 0 to 5999 and 1001 of
    // those values count as a hit. One side or fewer is always true and uses up no random value.
    SetTruth(result, sides <= 1 || Random_IntBelow(Real_TruncInt32(std::nearbyint(sides * 1000))) <= 1000);
}

ACTION(action_if_question)
{
    const ActionText text(&args[0], false);
    SetTruth(result, Dialog_Question(Window_DialogCaption(), text.Get()));
    // Clears the input after the dialog has closed, so that the key or click that answered it does
    // not carry over into the game.
    IO_Clear();
}

ACTION(action_if_mouse)
{
    const int32_t button = I(args, 0);
    // Codes other than 1 to 3 are all asked about as button 0, and only whether it is held.
    if (button < 1 || button > 3) return Mouse_CheckButtonOnDevice(result, 0, 0);
    Mouse_CheckButtonOnDevice(result, button, 0);
    // The second question is asked only when the button is not held, and its answer replaces the
    // first. This also catches a button pressed and let go again within one step.
    if (result->real == 0) Mouse_CheckButtonPressedOnDevice(result, button, 0);
}

// Without self the answer is true.
ACTION(action_if_aligned) { SetTruth(result, !self || Instance_IsSnapped(self, R(args, 0), R(args, 1))); }

// Codes 1 to 4 mean smaller, larger, at most and at least; any other code means equal. Comparing 3
// with 5 gives a negative order, so codes 1 and 3 answer true.
ACTION(action_if_variable)
{
    const int32_t code = I(args, 2);
    // The two values are compared within the engine's epsilon, not exactly. The last argument
    // tells the comparison whether an order is wanted (codes 1 to 4) or just equality.
    const int32_t order = ScriptValue_Compare(&args[0], &args[1], g_MathEpsilon, code >= 1 && code <= 4);
    bool truth = order == 0;
    if (code == 1) truth = order < 0;
    else if (code == 2) truth = order > 0;
    else if (code == 3) truth = order <= 0;
    else if (code == 4) truth = order >= 0;
    SetTruth(result, truth);
}

// ---- code ----

// The script of the index with the five values; an index past the table runs nothing.
ACTION(action_execute_script)
{
    // Skips the script index, so the script's first argument is args[1], and passes on at most
    // five values however many were given. Called with no arguments it does nothing and leaves the
    // result untouched.
    if (argc >= 1) Script_Execute(I(args, 0), self, other, std::min(argc - 1, 5), args + 1, result);
}

ACTION(action_inherited)
{
    if (self) Event_PerformInherited(self, other);
}

// ---- score, lives, health and caption ----

ACTION(action_set_score) { g_Score = PlusInt(I(args, 0), g_Score); }
ACTION(action_if_score) { SetTruth(result, Compares(g_Score, R(args, 0), I(args, 1))); }
// Goes through Run_SetLives where the score is written straight to its global, so lives must not
// be changed by assigning g_Lives here.
ACTION(action_set_life) { Run_SetLives(PlusInt(I(args, 0), g_Lives)); }
// The number is converted to an integer before the comparison, whereas the score and the health
// are compared with the full real.
ACTION(action_if_life) { SetTruth(result, Compares(g_Lives, I(args, 0), I(args, 1))); }

ACTION(action_set_health)
{
    const double health = R(args, 0);
    // Added in double precision rather than through Plus, which would narrow the health to a
    // float.
    Run_SetHealth(Relative() ? g_Health + health : health);
}

ACTION(action_if_health) { SetTruth(result, Compares(g_Health, R(args, 0), I(args, 1))); }

ACTION(action_set_caption)
{
    // Copies the caption, so the globals do not depend on the arguments after the call. A null is
    // turned into an empty text first, because building a std::string from null is undefined.
    auto text = [&](int32_t i) {
        const char* caption = Arg_GetString(args, i);
        return std::string(caption ? caption : "");
    };
    g_ScoreShownSet = true;
    // The six arguments are three pairs, for score, lives and health in that order, each a show
    // flag followed by its caption.
    g_ShowScore = B(args, 0);
    g_CaptionScore = text(1);
    g_ShowLives = B(args, 2);
    g_CaptionLives = text(3);
    g_ShowHealth = B(args, 4);
    g_CaptionHealth = text(5);
}

// ---- drawing ----

ACTION(action_draw_sprite)
{
    CSprite* sprite = Sprite_Get(I(args, 0));
    if (!sprite) return Report("Trying to draw a non-existing sprite.");
    const int32_t subImage = I(args, 3);
    // A negative sub-image means the frame self is showing now, or frame 0 when there is no self.
    // Self's scale, angle, blend and alpha play no part: the sprite is drawn at size 1, unrotated
    // and opaque.
    const float frame = subImage >= 0 ? float(subImage) : self ? self->GetImageIndex() : 0;
    sprite->DrawExt(frame, X(self, args, 1), Y(self, args, 2), 1, 1, 0, kWhite, 1);
}

ACTION(action_draw_background)
{
    if (!Graphics_DrawLegacyBackground(I(args, 0), X(self, args, 1), Y(self, args, 2), R(args, 3) > 0))
        Report("Trying to draw a non-existing background.");
}

ACTION(action_draw_text)
{
    const ActionText text(&args[0], true);
    Graphics_DrawText(X(self, args, 1), Y(self, args, 2), text.Get(), -1, -1);
}

ACTION(action_draw_text_transformed)
{
    const ActionText text(&args[0], true);
    Graphics_DrawTextTransformed(X(self, args, 1), Y(self, args, 2), text.Get(), -1, -1, F(args, 3), F(args, 4),
                                 F(args, 5));
}

ACTION(action_draw_variable)
{
    // The value does not go through ActionText, so no '#' is rewritten here whatever the data
    // version. The text is owned by this function and is freed after drawing.
    char* text = Value_NewText(&args[0]);
    Graphics_DrawText(X(self, args, 1), Y(self, args, 2), text ? text : "", -1, -1);
    Memory_Free(text);
}

// The caption (argument 2) and the number after it.
void DrawCounter(CInstance* self, ScriptValue* args, int32_t number)
{
    const ActionText caption(&args[2], true);
    // The number is added after the caption's conversion: "Score: " and 150 draw as "Score: 150".
    const std::string text = caption.Get() + std::to_string(number);
    Graphics_DrawText(X(self, args, 0), Y(self, args, 1), text.c_str(), -1, -1);
}

ACTION(action_draw_score) { DrawCounter(self, args, g_Score); }
ACTION(action_draw_life) { DrawCounter(self, args, g_Lives); }

// No render target is wider than this many pixels, so images past it never show.
constexpr int32_t kMaxLifeImages = 16384;

ACTION(action_draw_life_images)
{
    CSprite* sprite = Sprite_Get(I(args, 2));
    // A missing sprite draws nothing and is not reported, unlike in action_draw_sprite.
    if (!sprite) return;
    const float x = X(self, args, 0), y = Y(self, args, 1);
    // The cap bounds the loop when a game sets a huge number of lives. With zero or negative lives
    // the loop does not run.
    const int32_t images = g_Lives < kMaxLifeImages ? g_Lives : kMaxLifeImages;
    const float width = float(sprite->m_width);
    // Frame 0 is drawn side by side from the left. With x at 10 and a width of 32 the images start
    // at 10, 42 and 74. Multiplying by the index avoids adding up rounding errors.
    for (int32_t i = 0; i < images; i++) sprite->DrawExt(0, x + float(i) * width, y, 1, 1, 0, kWhite, 1);
}

// The colours of the health bar's codes, in the engine's blue-green-red order.
constexpr uint32_t kHealthColours[17] = {0,        0,        8421504,  12632256, 16777215, 128,
                                         32768,    32896,    8388608,  8388736,  8421376,  255,
                                         65280,    65535,    16711680, 16711935, 16776960};
// The colours of a health bar at its empty end, its middle and its full end.
struct BarColours {
    uint32_t min, mid, max;
};

BarColours BarColoursOf(int32_t code)
{
    if (code == 1) return {0, 8421504, 16777215};
    if (code == 2) return {0, 0, 0};
    // 3 to 17: one colour of the table from gray on.
    if (code >= 3 && code <= 17) {
        // Bar codes run one ahead of the table: code 3 reads entry 2 and code 17 reads entry 16,
        // the last. The background code in action_draw_health indexes the same table directly, so
        // background 2 and bar 3 are the same colour.
        const uint32_t one = kHealthColours[code - 1];
        return {one, one, one};
    }
    // Code 0 and anything out of range: red when empty, through yellow, to green when full.
    return {255, 65535, 65280};
}

ACTION(action_draw_health)
{
    const int32_t back = I(args, 4);
    const BarColours bar = BarColoursOf(I(args, 5));
    // Background code 0 means no background, which is passed on as back != 0 below. A code outside
    // the table falls back to colour 0 and the background is still drawn.
    const uint32_t backColour = back >= 0 && back <= 16 ? kHealthColours[back] : 0;
    Graphics_DrawHealthbar(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), float(g_Health),
                           backColour, bar.min, bar.mid, bar.max, 0, back != 0, true);
}

ACTION(action_draw_rectangle)
{
    // The last argument is tested as a real above 0, so 0.3 counts as true and -1 as false.
    Direct_draw_rectangle(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), R(args, 4) > 0);
}

ACTION(action_draw_ellipse)
{
    Graphics_DrawEllipse(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), B(args, 4));
}

ACTION(action_draw_ellipse_gradient)
{
    Graphics_DrawEllipseColour(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), C(args, 4),
                               C(args, 5), false);
}

ACTION(action_draw_gradient_hor)
{
    const uint32_t c1 = C(args, 4), c2 = C(args, 5);
    // The four colours belong to the corners, going round clockwise from the top left. This order
    // gives both left corners the first colour and both right corners the second.
    Graphics_DrawRectangleColour(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), c1, c2, c2,
                                 c1, false);
}

ACTION(action_draw_gradient_vert)
{
    const uint32_t c1 = C(args, 4), c2 = C(args, 5);
    // Here the first two corners, the top ones, share the first colour and the bottom ones the
    // second.
    Graphics_DrawRectangleColour(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), c1, c1, c2,
                                 c2, false);
}

ACTION(action_draw_line)
{
    Graphics_DrawLine(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3));
}

ACTION(action_draw_arrow)
{
    Graphics_DrawArrow(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), F(args, 4));
}

// A 200-pixel box in the middle of the room; the arguments are not used.
ACTION(action_highscore_show)
{
    // The box is centred by whole-number halves: a 640 by 480 room gives the centre 320, 240, so
    // the list runs from x 220 to 420 and starts at y 140. With no room the centre is 0, 0.
    const int32_t cx = (Run_Room ? Run_Room->m_width : 0) / 2, cy = (Run_Room ? Run_Room->m_height : 0) / 2;
    // The last argument is the height of one row, the 200 pixels shared out among the places.
    Highscore_Draw(float(cx - 100), float(cy - 100), float(cx + 100), 200 / HIGHSCORE_PLACES);
}

// ---- settings ----

ACTION(action_colour) { Direct_draw_set_colour(C(args, 0)); }

ACTION(action_font)
{
    Font_SetCurrent(I(args, 0));
    Graphics_SetTextHAlign(I(args, 1));
}

ACTION(action_fullscreen)
{
    const int32_t mode = I(args, 0);
    // Mode 1 is windowed and 2 is full screen; any other value switches to the opposite of the
    // current state.
    Window_SetFullscreen(mode == 1 ? false : mode == 2 ? true : !Window_GetFullscreen());
}

ACTION(action_set_cursor)
{
    g_CursorSprite = I(args, 0);
    Window_SetCursor(I(args, 1) > 0 ? 0 : -1);
}

ACTION(action_snapshot) { Instance_ScreenSave(StringArg(args, 0)); }

ACTION(action_effect)
{
    // The sixth argument is moved to the front of the call; the others keep their order.
    Effect_Create(B(args, 5), I(args, 0), X(self, args, 1), Y(self, args, 2), I(args, 3), C(args, 4));
}

// Through url_open's opener: http and https only, never a shell.
ACTION(action_webpage)
{
    const char* address = StringArg(args, 0);
    // An argument that is no string is reported like a failed opening, and the opener is not
    // called with null.
    if (!address || Host::System_OpenUrl(address) != Host::OpenUrlResult::Opened)
        Report("Failed to open the webpage.");
}

// ---- game and information ----

ACTION(action_message)
{
    const ActionText text(&args[0], false);
    Platform_MessageBox(text.Get());
    // As in action_if_question, the input is cleared only after the box is closed.
    IO_Clear();
}

ACTION(action_show_info) { IO_Clear(); }
ACTION(action_show_video) { Splash_KeepVideoSettings(B(args, 1)); }
ACTION(action_end_game) { Game_End(); }
ACTION(action_restart_game) { Game_Restart(); }
ACTION(action_save_game) { Game_Save(StringArg(args, 0)); }
ACTION(action_load_game) { Game_Load(StringArg(args, 0)); }
ACTION(action_highscore_clear) { Highscore_Clear(); }

// ---- resources: the index first, then the file, then the replacement keeps the settings ----

ACTION(action_replace_sprite)
{
    const int32_t index = I(args, 0);
    const CSprite* sprite = Sprite_Get(index);
    if (!sprite) return ReportMissingResource();
    const char* name = StringArg(args, 1);
    if (!ReplacementFound(name)) return;
    // The old sprite's settings are read while the arguments are gathered. Its pointer must not be
    // used after this call, which replaces the sprite behind the index.
    Sprite_Replace(index, name, I(args, 2), sprite->m_precise, sprite->m_transparent, sprite->m_smooth,
                   sprite->m_preload, sprite->m_xOrigin, sprite->m_yOrigin);
}

ACTION(action_replace_sound)
{
    const int32_t index = I(args, 0);
    const CSound* sound = Sound_Get(index);
    if (!sound) return ReportMissingResource();
    const char* name = StringArg(args, 1);
    // The index is kept, so whatever refers to the sound by its number gets the replacement.
    if (ReplacementFound(name)) Sound_Replace(index, name, sound->kind, sound->preload);
}

ACTION(action_replace_background)
{
    const int32_t index = I(args, 0);
    const CBackground* background = Background_Get(index);
    if (!background) return ReportMissingResource();
    const char* name = StringArg(args, 1);
    if (ReplacementFound(name))
        Background_ReplaceFromFile(index, name, background->transparent, background->smooth, background->preload);
}

// ---- sound and CD ----

// A missing legacy sound is reported; under -noaudio nothing plays either way.
CSound* LegacySound(int32_t index, const char* missing)
{
    CSound* sound = Sound_Get(index);
    if (!sound) Report(missing);
    return sound;
}

ACTION(action_sound)
{
    const int32_t index = I(args, 0);
    const bool loop = B(args, 1);
    // Tested after the arguments are converted, so a bad argument shows up in the same way with
    // audio disabled.
    if (g_AudioDisabled) return;
    // The project option picks one of two sound engines. Only the legacy branch looks the sound up
    // and reports it missing here.
    if (g_Options.newAudio) Audio_PlaySound(index, 1, loop);
    else if (CSound* sound = LegacySound(index, "Trying to play non-existing sound.")) sound->Play(loop);
}

ACTION(action_end_sound)
{
    const int32_t index = I(args, 0);
    if (g_AudioDisabled) return;
    if (g_Options.newAudio) Audio_StopSound(index);
    else if (CSound* sound = LegacySound(index, "Trying to stop non-existing sound.")) sound->Stop();
}

ACTION(action_if_sound)
{
    const int32_t index = I(args, 0);
    bool playing = false;
    if (g_AudioDisabled) playing = false;
    else if (g_Options.newAudio) playing = Audio_IsPlaying(index);
    else if (CSound* sound = Sound_Get(index)) playing = sound->IsPlaying();
    SetTruth(result, playing);
}

ACTION(action_cd_play) { CD_Play(I(args, 0), I(args, 1)); }
ACTION(action_cd_stop) { CD_Stop(); }
ACTION(action_cd_pause) { CD_Pause(); }
ACTION(action_cd_resume) { CD_Resume(); }
ACTION(action_cd_present) { SetTruth(result, CD_IsPresent()); }
ACTION(action_cd_playing) { SetTruth(result, CD_IsPlaying()); }

// ---- the action particle system ----

// One system for every particle action, made on first need, and the ids of the types and
// emitters in its 16 slots each. Until action_partsyst_create the slots hold 0, which
// counts as an id.
constexpr int32_t kParticleSlots = 16;
// In the system field -1 means none has been made. In the slots a negative value means empty, and
// that is what TypeToSet and action_partemit_create test before they make something new.
struct ActionParticles {
    int32_t system = -1;
    int32_t types[kParticleSlots] = {};
    int32_t emitters[kParticleSlots] = {};
};
// Shared by all instances: a type set up by one can be used by another through its slot number.
ActionParticles g_particles;

int32_t System()
{
    // The system is made once and its id is reused until action_partsyst_destroy puts -1 back.
    if (g_particles.system == -1) g_particles.system = Particle_CreateSystem(-1, true);
    return g_particles.system;
}

// The id in the slot (-1, as none, for a slot number outside the table).
int32_t SlotId(const int32_t* table, int32_t slot) { return slot >= 0 && slot < kParticleSlots ? table[slot] : -1; }

// The type in the slot, made when the slot holds none; -1 for a slot outside the table.
int32_t TypeToSet(int32_t slot)
{
    // Called only so that the system exists; its id is not needed here.
    System();
    if (slot < 0 || slot >= kParticleSlots) return -1;
    // An id already in the slot is kept, so setting up the same slot again changes that type
    // instead of making another.
    if (g_particles.types[slot] < 0) g_particles.types[slot] = Particle_CreateType();
    return g_particles.types[slot];
}

ACTION(action_partsyst_create)
{
    const int32_t system = System();
    // An existing system is emptied and used again, not replaced by a second one.
    Particle_ClearSystem(system);
    Particle_SetDepth(system, F(args, 0));
    // Marks all the slots empty, so the next action on a type slot makes a new type and emitters
    // have to be created again before use.
    for (int32_t slot = 0; slot < kParticleSlots; slot++) g_particles.types[slot] = g_particles.emitters[slot] = -1;
}

ACTION(action_partsyst_destroy)
{
    if (g_particles.system == -1) return;
    Particle_DestroySystem(g_particles.system);
    // Lets the next call to System make a new one.
    g_particles.system = -1;
}

ACTION(action_partsyst_clear)
{
    // Does not call System, since making one just to empty it would be pointless.
    if (g_particles.system != -1) Particle_ClearParticles(g_particles.system);
}

ACTION(action_parttype_create)
{
    const int32_t type = TypeToSet(I(args, 0));
    Particle_TypeSetShape(type, I(args, 1));
    Particle_TypeSetSprite(type, I(args, 2), true, false, false);
    Particle_TypeSetSize(type, F(args, 3), F(args, 4), F(args, 5), 0);
}

ACTION(action_parttype_create_old)
{
    const int32_t type = TypeToSet(I(args, 0));
    Particle_TypeSetShape(type, I(args, 1));
    // This older form has no size change per step, hence the 0 where action_parttype_create passes
    // its sixth argument. It sets the two colours in the same call instead.
    Particle_TypeSetSize(type, F(args, 2), F(args, 3), 0, 0);
    Particle_TypeSetColor2(type, C(args, 4), C(args, 5));
}

ACTION(action_parttype_colour)
{
    const int32_t type = TypeToSet(I(args, 0));
    // Mode 0 mixes the two colours; any other mode uses them as a start and an end colour.
    if (I(args, 1) == 0) Particle_TypeSetColorMix(type, C(args, 2), C(args, 3));
    else Particle_TypeSetColor2(type, C(args, 2), C(args, 3));
    Particle_TypeSetAlpha2(type, F(args, 4), F(args, 5));
}

ACTION(action_parttype_life) { Particle_TypeSetLife(TypeToSet(I(args, 0)), I(args, 1), I(args, 2)); }

ACTION(action_parttype_speed)
{
    const int32_t type = TypeToSet(I(args, 0));
    // The last argument is a friction, while the particle type takes a change of speed per step,
    // so its sign is turned: 0.1 becomes -0.1 and slows the particles.
    Particle_TypeSetSpeed(type, F(args, 1), F(args, 2), -F(args, 5), 0);
    Particle_TypeSetDirection(type, F(args, 3), F(args, 4), 0, 0);
}

ACTION(action_parttype_gravity) { Particle_TypeSetGravity(TypeToSet(I(args, 0)), F(args, 1), F(args, 2)); }

ACTION(action_parttype_secondary)
{
    const int32_t type = TypeToSet(I(args, 0));
    // The arguments come as slot, then count, but the call takes the count first. The slot is only
    // looked up, never filled: an empty one, or a number outside the table, gives -1.
    Particle_TypeSetStep(type, I(args, 2), SlotId(g_particles.types, I(args, 1)));
    Particle_TypeSetDeath(type, I(args, 4), SlotId(g_particles.types, I(args, 3)));
}

ACTION(action_partemit_create)
{
    const int32_t system = System();
    const int32_t slot = I(args, 0);
    if (slot < 0 || slot >= kParticleSlots) return;
    // A reference, so that a new emitter's id is stored in the table and found by later actions.
    int32_t& emitter = g_particles.emitters[slot];
    // A slot that already holds an emitter keeps it and only gets the new region below.
    if (emitter < 0) emitter = Particle_CreateEmitter(system);
    Particle_EmitterRegion(system, emitter, F(args, 2), F(args, 3), F(args, 4), F(args, 5), I(args, 1), 0);
}

ACTION(action_partemit_destroy)
{
    const int32_t system = System();
    const int32_t emitter = SlotId(g_particles.emitters, I(args, 0));
    if (emitter >= 0) Particle_DestroyEmitter(system, emitter);
}

// The emitter of the slot; -1, reported, when it has not been created.
int32_t EmitterToUse(int32_t slot)
{
    const int32_t emitter = SlotId(g_particles.emitters, slot);
    // Also reached for a slot number outside the table, as SlotId answers -1 for both cases.
    if (emitter < 0) Report("The particle emitter must first be created.");
    return emitter;
}

ACTION(action_partemit_burst)
{
    const int32_t system = System();
    const int32_t emitter = EmitterToUse(I(args, 0));
    // The type slot is not checked the way the emitter is: an empty one is passed on as -1.
    if (emitter >= 0) Particle_EmitterBurst(system, emitter, SlotId(g_particles.types, I(args, 1)), I(args, 2));
}

ACTION(action_partemit_stream)
{
    const int32_t system = System();
    const int32_t emitter = EmitterToUse(I(args, 0));
    if (emitter >= 0) Particle_EmitterStream(system, emitter, SlotId(g_particles.types, I(args, 1)), I(args, 2));
}

// The names that do nothing.
ACTION(action_nothing) {}

#undef ACTION

// One row of the table: the name scripts call, the function behind it and the number of arguments
// it is registered with.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// Builds the name and the function from one word, so they cannot drift apart: ROW(action_move, 2)
// becomes {"action_move", F_action_move, 2}.
#define ROW(name, count) {#name, F_##name, count}
// Registers a name under another action's function. It serves the second spelling of "colour" and
// the names that do nothing, which still need their own argument counts.
#define SAME(name, as, count) {#name, F_##as, count}

// clang-format off
const Registration kActionBuiltins[] = {
    SAME(action_path_old, action_nothing, 3), ROW(action_set_sprite, 2), SAME(action_draw_font, action_nothing, 1),
    SAME(action_draw_font_old, action_nothing, 6), SAME(action_fill_color, action_nothing, 1),
    SAME(action_fill_colour, action_nothing, 1), SAME(action_line_color, action_nothing, 1),
    SAME(action_line_colour, action_nothing, 1), SAME(action_highscore, action_nothing, 0),
    ROW(action_set_relative, 1), ROW(action_move, 2), ROW(action_set_motion, 2), ROW(action_set_hspeed, 1),
    ROW(action_set_vspeed, 1), ROW(action_set_gravity, 2), ROW(action_set_friction, 1), ROW(action_move_point, 3),
    ROW(action_move_to, 2), ROW(action_move_start, 0), ROW(action_move_random, 2), ROW(action_snap, 2),
    ROW(action_wrap, 1), ROW(action_reverse_xdir, 0), ROW(action_reverse_ydir, 0), ROW(action_move_contact, 3),
    ROW(action_bounce, 2), ROW(action_path, 4), ROW(action_path_end, 0), ROW(action_path_position, 1),
    ROW(action_path_speed, 1), ROW(action_linear_step, 4), ROW(action_potential_step, 4),
    ROW(action_kill_object, 0), ROW(action_create_object, 3), ROW(action_create_object_motion, 5),
    ROW(action_create_object_random, 6), ROW(action_change_object, 2), ROW(action_kill_position, 2),
    ROW(action_sprite_set, 3), ROW(action_sprite_transform, 4), SAME(action_sprite_color, action_sprite_colour, 2),
    ROW(action_sprite_colour, 2), ROW(action_sound, 2), ROW(action_end_sound, 1), ROW(action_if_sound, 1),
    ROW(action_another_room, 1), ROW(action_current_room, 0), ROW(action_previous_room, 0),
    ROW(action_next_room, 0), ROW(action_if_previous_room, 0), ROW(action_if_next_room, 0),
    ROW(action_set_alarm, 2), ROW(action_sleep, 2), ROW(action_set_timeline, 2),
    ROW(action_set_timeline_position, 1), ROW(action_set_timeline_speed, 1), ROW(action_timeline_set, 4),
    ROW(action_timeline_start, 0), ROW(action_timeline_pause, 0), ROW(action_timeline_stop, 0),
    ROW(action_message, 1), ROW(action_show_info, 0), ROW(action_show_video, 3), ROW(action_end_game, 0),
    ROW(action_restart_game, 0), ROW(action_save_game, 1), ROW(action_load_game, 1),
    ROW(action_replace_sprite, 3), ROW(action_replace_sound, 2), ROW(action_replace_background, 2),
    ROW(action_if_empty, 3), ROW(action_if_collision, 3), ROW(action_if, 1), ROW(action_if_number, 3),
    ROW(action_if_object, 3), ROW(action_if_question, 1), ROW(action_if_dice, 1), ROW(action_if_mouse, 1),
    ROW(action_if_aligned, 2), ROW(action_execute_script, 6), ROW(action_inherited, 0),
    ROW(action_if_variable, 3), ROW(action_draw_variable, 3), ROW(action_set_score, 1), ROW(action_if_score, 2),
    ROW(action_draw_score, 3), ROW(action_highscore_show, 11), ROW(action_highscore_clear, 0),
    ROW(action_set_life, 1), ROW(action_if_life, 2), ROW(action_draw_life, 3), ROW(action_draw_life_images, 3),
    ROW(action_set_health, 1), ROW(action_if_health, 2), ROW(action_draw_health, 6), ROW(action_set_caption, 6),
    ROW(action_partsyst_create, 1), ROW(action_partsyst_destroy, 0), ROW(action_partsyst_clear, 0),
    ROW(action_parttype_create_old, 6), ROW(action_parttype_create, 6),
    SAME(action_parttype_color, action_parttype_colour, 6), ROW(action_parttype_colour, 6),
    ROW(action_parttype_life, 3), ROW(action_parttype_speed, 6), ROW(action_parttype_gravity, 3),
    ROW(action_parttype_secondary, 5), ROW(action_partemit_create, 6), ROW(action_partemit_destroy, 1),
    ROW(action_partemit_burst, 3), ROW(action_partemit_stream, 3), ROW(action_cd_play, 2), ROW(action_cd_stop, 0),
    ROW(action_cd_pause, 0), ROW(action_cd_resume, 0), ROW(action_cd_present, 0), ROW(action_cd_playing, 0),
    ROW(action_set_cursor, 2), ROW(action_webpage, 1), ROW(action_draw_sprite, 4), ROW(action_draw_background, 4),
    ROW(action_draw_text, 3), ROW(action_draw_text_transformed, 6), ROW(action_draw_rectangle, 5),
    ROW(action_draw_gradient_hor, 6), ROW(action_draw_gradient_vert, 6), ROW(action_draw_ellipse, 5),
    ROW(action_draw_ellipse_gradient, 6), ROW(action_draw_line, 4), ROW(action_draw_arrow, 5),
    SAME(action_color, action_colour, 1), ROW(action_colour, 1), ROW(action_font, 2), ROW(action_fullscreen, 1),
    ROW(action_snapshot, 1), ROW(action_effect, 6),
};
// clang-format on

#undef SAME
#undef ROW

} // namespace

void Function_RegisterAction()
{
    // Forgets the system and the slot ids held from before, so that particle actions after
    // registration do not use old ids. Nothing is destroyed here; only the record is reset.
    g_particles = ActionParticles();
    for (const Registration& r : kActionBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
