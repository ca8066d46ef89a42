// The skeleton builtins: the calling instance's animation tracks, skins, attachments,
// bones, slots and bounds, the lists of a skeletal sprite's data, and the draw_skeleton
// family that draws skeletons outside the instance's own draw.
#include "Files/Animation/Skeleton.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Object/Instance.h"
#include "Files/Sprite/Sprite.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lets scripts steer and draw skeletal animations. Most builtins fetch the skeleton state of the
// calling instance, and give a fallback result such as -1, 0 or an empty string when there is
// none. A second group starts from a sprite index and fills a script list from the sprite's shared
// skeleton data. The draw group also starts from a sprite, or from another instance's id, and
// hands position, scale, colour and alpha to the sprite's skeleton. Results go through small
// helpers that return void, and a table at the end registers all names.
CSkeletonInstance* State(CInstance* self) { return self ? self->GetSkeletonInstance() : nullptr; }

const char* Text(ScriptValue* args, int32_t i) { return Arg_GetString(args, i); }
float F(ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }
int32_t I(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i); }

// Returns void, which lets a builtin write its result and leave in one statement: return
// Real(result, -1).
void Real(ScriptValue* result, double value) { ScriptValue_SetReal(result, value); }
// A null text becomes an empty string, so getters that find no name can pass their pointer
// straight in.
void String(ScriptValue* result, const char* text) { ScriptValue_AssignString(result, text ? text : ""); }

// A skeletal sprite with its data, else null after the report in the builtin's name.
const Host::ISkeletonData* SkeletonData(const char* name, int32_t index)
{
    // The tests run from left to right, and each later one relies on those before it: the sprite
    // exists, is of the skeletal kind, has a skeleton object, and that object has data. The
    // pointer returned is borrowed; m_data keeps ownership.
    const CSprite* sprite = Sprite_Get(index);
    if (sprite && sprite->m_kind == SPRITE_SKELETAL && sprite->m_skeleton && sprite->m_skeleton->m_data)
        return sprite->m_skeleton->m_data.get();
    // Room for 95 characters and the terminator. The longest name passed in,
    // skeleton_animation_list, gives a message of 49 characters, and snprintf would cut a longer
    // one short instead of overrunning.
    char message[96];
    std::snprintf(message, sizeof message, "%s: Sprite is not a Skeleton", name);
    Error_ReportWithCallStack(message, false);
    return nullptr;
}

// A list id is checked (and reported) by the data-structure layer.
bool ListExists(int32_t id) { return DS_GetList(id) != nullptr; }

// The quiet counterpart of SkeletonData for the draw builtins: it returns the sprite itself, or
// null without a report. It checks for the skeleton object but does not look at its data.
CSprite* SkeletalSprite(int32_t index)
{
    CSprite* sprite = Sprite_Get(index);
    return sprite && sprite->m_kind == SPRITE_SKELETAL && sprite->m_skeleton ? sprite : nullptr;
}

// ---- animation ----

GRAPHIC_SELF_BUILTIN(skeleton_animation_set, 1)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, 0);
    state->SetAnimation(Text(args, 0));
    // The instance's image index and the frame of track 0 are put back to 0 together. Otherwise an
    // index left at, say, 7 by the previous animation would carry over into the new one.
    self->m_imageIndex = 0;
    state->SetAnimationFrame(0, 0);
    Real(result, 1);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_set_ext, 2)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, -1);
    const int32_t track = I(args, 1);
    state->SetAnimationOnTrack(Text(args, 0), track);
    // Track 0 is the one tied to the instance's image index. Setting an animation on track 2
    // leaves both the index and track 0's frame as they were, so an extra layer does not restart
    // the main animation.
    if (track == 0) {
        self->m_imageIndex = 0;
        state->SetAnimationFrame(0, 0);
    }
    Real(result, 1);
}

// skeleton_animation_get and skeleton_animation_get_ext: the track only when one is given.
void AnimationName(CInstance* self, ScriptValue* result, int32_t argc, ScriptValue* args)
{
    CSkeletonInstance* state = State(self);
    // args is read when argc is exactly 1. With no argument the track is 0, and the argument array
    // is not touched.
    String(result, state ? state->GetAnimationName(argc == 1 ? I(args, 0) : 0) : "");
}
// The two get builtins are written out in full because they pass argc on to the shared helper.
// Their counts are therefore given by hand, and the literals 0 and 1 in the checks below must
// agree with these constants.
constexpr int32_t kCount_skeleton_animation_get = 0;
constexpr int32_t kCount_skeleton_animation_get_ext = 1;
void F_skeleton_animation_get(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    // When the count check fails, the helper is not called and the result is left as it came in.
    if (Graphics_CheckArgumentCount("skeleton_animation_get", argc, 0)) AnimationName(self, result, argc, args);
}
void F_skeleton_animation_get_ext(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    if (Graphics_CheckArgumentCount("skeleton_animation_get_ext", argc, 1)) AnimationName(self, result, argc, args);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_clear, 1)
{
    // Gives 0 whether or not there was a state to clear, so a script cannot tell the two cases
    // apart by the result.
    if (CSkeletonInstance* state = State(self)) state->ClearTrack(I(args, 0));
    Real(result, 0);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_mix, 3)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, -1);
    state->SetMix(Text(args, 0), Text(args, 1), F(args, 2));
    Real(result, 1);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_get_frame, 1)
{
    CSkeletonInstance* state = State(self);
    // Without a state the answer is -1, which stays distinct from frame 0.
    Real(result, state ? state->GetTrackFrame(I(args, 0)) : -1);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_set_frame, 2)
{
    // The first argument is the track and the second the frame. The frame is read as a float, so
    // positions between whole frames pass through. The image index is not changed here, not even
    // for track 0.
    if (CSkeletonInstance* state = State(self)) state->SetAnimationFrame(I(args, 0), F(args, 1));
    Real(result, 0);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_get_duration, 1)
{
    CSkeletonInstance* state = State(self);
    // An instance without a skeleton gives 0, not -1; the frame count below does the same.
    Real(result, state ? state->GetAnimationDuration(Text(args, 0)) : 0);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_get_frames, 1)
{
    CSkeletonInstance* state = State(self);
    Real(result, state ? state->GetAnimationFrames(Text(args, 0)) : 0);
}

// ---- skins, attachments, bones and slots ----

GRAPHIC_SELF_BUILTIN(skeleton_skin_set, 1)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, -1);
    state->SetSkin(Text(args, 0));
    Real(result, 1);
}

GRAPHIC_SELF_BUILTIN(skeleton_skin_get, 0)
{
    CSkeletonInstance* state = State(self);
    String(result, state ? state->GetSkinName() : "");
}

GRAPHIC_SELF_BUILTIN(skeleton_attachment_get, 1)
{
    CSkeletonInstance* state = State(self);
    String(result, state ? state->GetSlotAttachmentName(Text(args, 0)) : "");
}

GRAPHIC_SELF_BUILTIN(skeleton_attachment_set, 2)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, -1);
    const char* slot = Text(args, 0);
    // The second argument decides the route. A string names an attachment directly; anything else
    // is read as a sprite index. Thus ("hand", "sword") puts the attachment sword in the slot,
    // while ("hand", 12) uses sprite 12 and its asset name.
    if (ScriptValue_Kind(&args[1]) == VALUE_STRING) {
        state->SetSlotAttachment(slot, Text(args, 1), false);
        return Real(result, 1);
    }
    const int32_t index = I(args, 1);
    const CSprite* sprite = Sprite_Get(index);
    // An index that matches no sprite empties the slot by passing a null name, and this counts as
    // success.
    if (!sprite) {
        state->SetSlotAttachment(slot, nullptr, false);
        return Real(result, 1);
    }
    // Copied into a string so that the name stays valid through the three calls that follow.
    const std::string name = Sprite_GetName(index);
    // The attachment is made from the sprite the first time and found by name afterwards. It uses
    // frame 0, the sprite's origin, scale 1, rotation 0, 0xFFFFFF as colour and alpha 1. Since an
    // existing one is kept, a later change to the sprite's origin does not reach it through this
    // call.
    if (!state->HasAttachment(slot, name.c_str()))
        state->CreateAttachmentFromSprite(name.c_str(), index, 0, float(sprite->m_xOrigin), float(sprite->m_yOrigin),
                                          1, 1, 0, 0xFFFFFF, 1);
    state->SetSlotAttachment(slot, name.c_str(), false);
    Real(result, 1);
}

void CreateAttachment(CInstance* self, ScriptValue* result, ScriptValue* args, uint32_t colour, float alpha)
{
    // Failure is written first, so each early return below leaves -1 and only the full path
    // replaces it with 1.
    Real(result, -1);
    CSkeletonInstance* state = State(self);
    const int32_t index = I(args, 1);
    const CSprite* sprite = Sprite_Get(index);
    const int32_t frame = I(args, 2);
    // A missing state, an unknown sprite or a negative frame ends the call without a message. No
    // upper limit is applied to the frame here.
    if (!state || !sprite || frame < 0) return;
    // The sprite is known to exist at this point, so its name can go into the message. Other
    // kinds, skeletal sprites included, are refused.
    if (sprite->m_kind != SPRITE_BITMAP) {
        DebugConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                             Sprite_GetName(index));
        return;
    }
    state->CreateAttachmentFromSprite(Text(args, 0), index, frame, F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                      F(args, 7), colour, alpha);
    Real(result, 1);
}

GRAPHIC_SELF_BUILTIN(skeleton_attachment_create, 8) { CreateAttachment(self, result, args, 0xFFFFFF, 1); }

GRAPHIC_SELF_BUILTIN(skeleton_attachment_create_colour, 10)
{
    // The first eight arguments are the same as in the plain form, which passes 0xFFFFFF and 1
    // where this one reads colour and alpha from 8 and 9.
    CreateAttachment(self, result, args, uint32_t(I(args, 8)), F(args, 9));
}

// The four bone builtins: 1 when the bone and the map exist, 0 when not, -1 without a state.
template <typename Operation> void Bone(CInstance* self, ScriptValue* result, ScriptValue* args, Operation operation)
{
    // The operation runs, and the bone name and map id are read, when a state exists. The inner
    // choice turns its answer into 1 or 0, and the outer one gives -1 for no state.
    CSkeletonInstance* state = State(self);
    Real(result, state ? (operation(*state, Text(args, 0), I(args, 1)) ? 1 : 0) : -1);
}

GRAPHIC_SELF_BUILTIN(skeleton_bone_data_get, 2)
{
    // The lambda selects the one state method that this builtin differs by; the remaining three
    // follow the same pattern.
    Bone(self, result, args, [](CSkeletonInstance& s, const char* bone, int32_t map) { return s.GetBoneData(bone, map); });
}

GRAPHIC_SELF_BUILTIN(skeleton_bone_data_set, 2)
{
    Bone(self, result, args, [](CSkeletonInstance& s, const char* bone, int32_t map) { return s.SetBoneData(bone, map); });
}

GRAPHIC_SELF_BUILTIN(skeleton_bone_state_get, 2)
{
    Bone(self, result, args, [](CSkeletonInstance& s, const char* bone, int32_t map) { return s.GetBoneState(bone, map); });
}

GRAPHIC_SELF_BUILTIN(skeleton_bone_state_set, 2)
{
    Bone(self, result, args, [](CSkeletonInstance& s, const char* bone, int32_t map) { return s.SetBoneState(bone, map); });
}

GRAPHIC_SELF_BUILTIN(skeleton_slot_colour_set, 3)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, -1);
    const char* slot = Text(args, 0);
    // Colour and alpha are held apart by the state, so one builtin makes two calls. The colour
    // getter below likewise leaves alpha to a getter of its own.
    state->SetSlotColour(slot, uint32_t(I(args, 1)));
    state->SetSlotAlpha(slot, F(args, 2));
    Real(result, 1);
}

GRAPHIC_SELF_BUILTIN(skeleton_slot_colour_get, 1)
{
    CSkeletonInstance* state = State(self);
    // The cast makes the whole choice a double, so the fallback stays -1. Next to an unsigned
    // 32-bit value, a plain -1 would turn into 4294967295.
    Real(result, state ? double(state->GetSlotColour(Text(args, 0))) : -1);
}

GRAPHIC_SELF_BUILTIN(skeleton_slot_alpha_get, 1)
{
    CSkeletonInstance* state = State(self);
    Real(result, state ? state->GetSlotAlpha(Text(args, 0)) : -1);
}

GRAPHIC_SELF_BUILTIN(skeleton_collision_draw_set, 1)
{
    CSkeletonInstance* state = State(self);
    if (!state) return Real(result, -1);
    state->m_drawCollision = Arg_GetBool(args, 0);
    Real(result, 1);
}

// ---- lists of a sprite's data ----

void ListOf(const char* name, ScriptValue* result, ScriptValue* args,
            void (*list)(const Host::ISkeletonData& data, int32_t list))
{
    Real(result, -1);
    // SkeletonData reports in the name passed in, so the message shows the builtin that the script
    // called and not this helper.
    const Host::ISkeletonData* data = SkeletonData(name, I(args, 0));
    const int32_t id = I(args, 1);
    // The list is looked up after the data has been found, so a call with both a bad sprite and a
    // bad list id gives one report. The id goes to the listing function, which looks after filling
    // the list.
    if (data && ListExists(id)) list(*data, id);
}

GRAPHIC_SELF_BUILTIN(skeleton_animation_list, 2) { ListOf("skeleton_animation_list", result, args, Skeleton_ListAnimations); }
GRAPHIC_SELF_BUILTIN(skeleton_skin_list, 2) { ListOf("skeleton_skin_list", result, args, Skeleton_ListSkins); }
GRAPHIC_SELF_BUILTIN(skeleton_bone_list, 2) { ListOf("skeleton_bone_list", result, args, Skeleton_ListBones); }
GRAPHIC_SELF_BUILTIN(skeleton_slot_list, 2) { ListOf("skeleton_slot_list", result, args, Skeleton_ListSlots); }

GRAPHIC_SELF_BUILTIN(skeleton_slot_data, 2)
{
    Real(result, -1);
    const Host::ISkeletonData* data = SkeletonData("skeleton_slot_map", I(args, 0));
    const int32_t id = I(args, 1);
    // Both the data and the list must exist before anything is written; otherwise the -1 set at
    // the top stands.
    if (!data || !ListExists(id)) return;
    Skeleton_ListSlotData(*data, id);
    Real(result, 1);
}

GRAPHIC_SELF_BUILTIN(skeleton_slot_data_instance, 1)
{
    Real(result, -1);
    CSkeletonInstance* state = State(self);
    const int32_t id = I(args, 0);
    if (!state || !ListExists(id)) return;
    // Reads the live slots of the calling instance, where skeleton_slot_data reads the data shared
    // by the sprite. No sprite argument is needed, so the list id is argument 0.
    state->ListSlotState(id);
    Real(result, 1);
}

// ---- bounds ----

GRAPHIC_SELF_BUILTIN(skeleton_get_num_bounds, 0)
{
    CSkeletonInstance* state = State(self);
    Real(result, state ? state->GetBoundsCount() : 0);
}

GRAPHIC_SELF_BUILTIN(skeleton_get_minmax, 0)
{
    CSkeletonInstance* state = State(self);
    float limits[4] = {};
    // Scripts get an array of four reals in either case. Four zeros can therefore mean that there
    // is no skeleton or no limits, as well as real limits of zero.
    if (!state || !state->GetMinMax(limits)) return Graphics_ReturnRealArray(result, {0, 0, 0, 0});
    Graphics_ReturnRealArray(result, {limits[0], limits[1], limits[2], limits[3]});
}

GRAPHIC_SELF_BUILTIN(skeleton_get_bounds, 1)
{
    CSkeletonInstance* state = State(self);
    const char* name = nullptr;
    int32_t points = 0;
    std::vector<float> vertices;
    // The fallback keeps the head of the normal layout, a count of 0 and an empty name, so a
    // script can read elements 0 and 1 without checking first.
    if (!state || !state->GetBoundsPolygon(I(args, 0), &name, &points, &vertices))
        return Graphics_ReturnMixedArray(result, {{0, nullptr}, {0, ""}});
    // An element with a null text is a number, and one with a text is a string. The array is the
    // point count, the name, then the coordinates: 4 points given as 8 floats make 10 elements. A
    // null name is replaced, as it would otherwise be taken for the number 0.
    std::vector<MixedElement> elements = {{double(points), nullptr}, {0, name ? name : ""}};
    for (float v : vertices) elements.push_back({double(v), nullptr});
    Graphics_ReturnMixedArray(result, elements.data(), int32_t(elements.size()));
}

// The slots found reach the script through the list alone; the result stays undefined.
GRAPHIC_SELF_BUILTIN(skeleton_find_slot, 3)
{
    const int32_t id = I(args, 2);
    CSprite* sprite = self ? Sprite_Get(self->m_spriteIndex) : nullptr;
    // State is null for a null self too, so self can be passed on below. The list check comes last
    // and runs when the rest is in order.
    if (!State(self) || !sprite || !ListExists(id)) return;
    sprite->FindSkeletonSlots(self, F(args, 0), F(args, 1), id);
}

// ---- drawing ----

const char* NameArg(ScriptValue* args, int32_t i)
{
    // An empty string becomes null, so a script that passes "" for an animation or skin is handed
    // on as having named none.
    const char* text = Text(args, i);
    return text && *text ? text : nullptr;
}

GRAPHIC_SELF_BUILTIN(draw_skeleton, 11)
{
    Real(result, -1);
    const int32_t index = I(args, 0);
    CSprite* sprite = SkeletalSprite(index);
    if (!sprite) return;
    // The calling instance is passed along when its current sprite is the one being drawn. Drawing
    // sprite 5 from an instance that shows sprite 5 passes that instance; from one that shows
    // sprite 7, null is passed.
    CInstance* instance = self && self->m_spriteIndex == index ? self : nullptr;
    // The frame is read as an integer and then widened, so it reaches the drawer as a whole
    // number.
    sprite->m_skeleton->DrawWithAnimation(sprite, NameArg(args, 1), NameArg(args, 2), float(I(args, 3)), F(args, 4),
                                          F(args, 5), F(args, 6), F(args, 7), F(args, 8), uint32_t(I(args, 9)),
                                          F(args, 10), instance);
}

GRAPHIC_SELF_BUILTIN(draw_skeleton_time, 11)
{
    Real(result, -1);
    CSprite* sprite = SkeletalSprite(I(args, 0));
    if (!sprite) return;
    // Argument 3 is read as a float here, unlike the whole frame of draw_skeleton, so fractions of
    // a time survive. The calling instance plays no part.
    sprite->m_skeleton->DrawTime(sprite, NameArg(args, 1), NameArg(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                 F(args, 6), F(args, 7), F(args, 8), uint32_t(I(args, 9)), F(args, 10));
}

GRAPHIC_SELF_BUILTIN(draw_skeleton_instance, 11)
{
    Real(result, -1);
    const int32_t id = I(args, 0);
    CInstance* instance = Instance_FindById(id);
    if (!instance) {
        DebugConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    // The state belongs to the instance named by the id, not to the caller, so any instance can
    // draw another one's skeleton.
    CSkeletonInstance* state = instance->GetSkeletonInstance();
    if (!state) {
        DebugConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // Having a state does not settle what the instance's current sprite is, so that is checked as
    // well. This case ends without a message, unlike the two above.
    CSprite* sprite = SkeletalSprite(instance->m_spriteIndex);
    if (!sprite) return;
    // A named local, so it lasts until the builtin returns and spans the draw call below. As an
    // unnamed temporary it would end before the draw began.
    SkeletonUse use(state);
    sprite->m_skeleton->DrawInstanceCopy(sprite, *state, NameArg(args, 1), NameArg(args, 2), F(args, 3), F(args, 4),
                                         F(args, 5), F(args, 6), F(args, 7), F(args, 8), uint32_t(I(args, 9)),
                                         F(args, 10));
}

GRAPHIC_SELF_BUILTIN(draw_skeleton_collision, 9)
{
    Real(result, -1);
    CSprite* sprite = SkeletalSprite(I(args, 0));
    if (!sprite) return;
    // One name instead of two, so the later arguments sit one place lower than in draw_skeleton:
    // the frame is at 2 and the colour at 8. There is no alpha.
    sprite->m_skeleton->DrawCollision(sprite, NameArg(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                      F(args, 6), F(args, 7), uint32_t(I(args, 8)));
}

// Rows must name functions defined above in this namespace. The color aliases share the colour
// functions, so they need no code of their own.
const GraphicRow kSkeletons[] = {
    GRAPHIC_ROW(skeleton_animation_set),
    GRAPHIC_ROW(skeleton_animation_set_ext),
    GRAPHIC_ROW(skeleton_animation_get),
    GRAPHIC_ROW(skeleton_animation_get_ext),
    GRAPHIC_ROW(skeleton_animation_clear),
    GRAPHIC_ROW(skeleton_animation_mix),
    GRAPHIC_ROW(skeleton_animation_get_frame),
    GRAPHIC_ROW(skeleton_animation_set_frame),
    GRAPHIC_ROW(skeleton_animation_get_duration),
    GRAPHIC_ROW(skeleton_animation_get_frames),
    GRAPHIC_ROW(skeleton_skin_set),
    GRAPHIC_ROW(skeleton_skin_get),
    GRAPHIC_ROW(skeleton_attachment_get),
    GRAPHIC_ROW(skeleton_attachment_set),
    GRAPHIC_ROW(skeleton_attachment_create),
    GRAPHIC_ROW(skeleton_attachment_create_colour),
    GRAPHIC_ALIAS("skeleton_attachment_create_color", skeleton_attachment_create_colour),
    GRAPHIC_ROW(skeleton_bone_data_get),
    GRAPHIC_ROW(skeleton_bone_data_set),
    GRAPHIC_ROW(skeleton_bone_state_get),
    GRAPHIC_ROW(skeleton_bone_state_set),
    GRAPHIC_ROW(skeleton_slot_colour_set),
    GRAPHIC_ALIAS("skeleton_slot_color_set", skeleton_slot_colour_set),
    GRAPHIC_ROW(skeleton_slot_colour_get),
    GRAPHIC_ALIAS("skeleton_slot_color_get", skeleton_slot_colour_get),
    GRAPHIC_ROW(skeleton_slot_alpha_get),
    GRAPHIC_ROW(skeleton_collision_draw_set),
    GRAPHIC_ROW(skeleton_animation_list),
    GRAPHIC_ROW(skeleton_skin_list),
    GRAPHIC_ROW(skeleton_bone_list),
    GRAPHIC_ROW(skeleton_slot_list),
    GRAPHIC_ROW(skeleton_slot_data),
    GRAPHIC_ROW(skeleton_slot_data_instance),
    GRAPHIC_ROW(skeleton_get_num_bounds),
    GRAPHIC_ROW(skeleton_get_minmax),
    GRAPHIC_ROW(skeleton_get_bounds),
    GRAPHIC_ROW(skeleton_find_slot),
    GRAPHIC_ROW(draw_skeleton),
    GRAPHIC_ROW(draw_skeleton_time),
    GRAPHIC_ROW(draw_skeleton_instance),
    GRAPHIC_ROW(draw_skeleton_collision),
};

} // namespace

// Hands over the whole table at once; until this has run, none of these names has been registered
// from here.
void Function_RegisterSkeletons() { Graphics_AddRows(kSkeletons); }
