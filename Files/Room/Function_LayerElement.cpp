// Layer element builtins: background, sprite, legacy tile and tilemap elements (make,
// find, destroy, field setters and getters), and drawing one tile or one tilemap.
#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Function_LayerShared.h"
#include "Files/Room/Layer.h"
#include "Files/Room/LayerInternal.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomDraw.h"

#include <string>

namespace {

// The low 19 bits of a tile word hold the tile index, so the largest index is 524287. The word
// 0x80005 has index 5; the higher bit is not part of it.
constexpr uint32_t kTileIndexBits = 0x7FFFF;

// Gives the count error in one of two spellings: layer_sprite_x() - wrong number of arguments, or
// the same with the name between double quotes as the legacy tile rows ask for. It is called only
// on an error, so the string costs nothing in normal use.
std::string CountMessage(const char* name, bool quoted)
{
    // Appended in turn: GCC 12 warns of an impossible copy size in a text prefixed to a
    // temporary (its bug 105329 family).
    std::string message = quoted ? "\"" : "";
    // The opening quote is already in the message when quoted is set; the closing one comes with
    // the text after the name.
    message += name;
    message += quoted ? "\"() - wrong number of arguments" : "() - wrong number of arguments";
    return message;
}

// Accepts a null element and answers false, so lookups can be passed in directly. A background
// must also have its separate record: the background rows below dereference m_background without a
// test and depend on this check.
bool IsOfKind(const CLayerElement* e, int32_t kind)
{
    return e && e->m_kind == kind && (kind != LAYER_ELEMENT_BACKGROUND || e->m_background);
}

// ---- the shape the families share ----

// Finds the layer of argument 0, warning when missing; adds the element or gives it back.
void AddToLayerOrWarn(ScriptValue* result, CLayerElement* element, const ScriptValue* args, const char* missing)
{
    // The caller has already put -1 in the result, and that stands when the layer is missing.
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    if (!layer) {
        if (room) LayerArgs_Warn(missing);
        // The element was made before the layer was looked up, so a failed lookup must hand it
        // back here; otherwise nothing would hold it any more. After this call the caller must not
        // use the element.
        Layer_ReturnElementToPool(element);
        return;
    }
    // The last argument is true only when the target is the running room. The value returned by
    // the add becomes the script's result.
    ScriptValue_SetReal(result, Layer_AddElementToLayer(room, layer, element, room == Run_Room));
}

// The destroy builtins of every family remove an element of any kind.
template <const char* name>
LAYER_BUILTIN(F_LayerElementDestroy)
{
    // The name is a template argument used for this message only. The families share the body, so
    // their destroy builtins differ in nothing else.
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, name)) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_GetElement(room, Arg_GetInt32(args, 0), &layer);
    // An unknown id, or an element without an owning layer, ends silently with -1.
    if (!element || !layer) return;
    // The last argument is false here, while layer_destroy_instances passes true for the same
    // call.
    Layer_FreeElement(room, layer, element, false);
    // A managed layer goes away with its last element. The count is read after the element is
    // freed, so a managed layer that held one element is now at 0 and is destroyed; ordinary
    // layers stay even when empty.
    if (layer->m_managed && layer->m_count == 0) Layer_Destroy(room, layer->m_id);
}

// 1 when the layer holds the element and it is of the kind; a missing layer is silent.
bool ExistsInLayer(const ScriptValue* args, int32_t kind)
{
    // Argument 0 is the layer by name or id, argument 1 the element id. Callers must have checked
    // that both arguments are there.
    CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0);
    return IsOfKind(Layer_FindElementInLayer(layer, Arg_GetInt32(args, 1)), kind);
}

// Name and kind are fixed at compile time, so one body serves the background and the sprite
// builtin. An element with the right id but of another kind counts as absent.
template <const char* name, int32_t kind>
LAYER_BUILTIN(F_LayerElementExists)
{
    if (!LayerArgs_BeginNamed(result, 0, argc, 2, name)) return;
    if (ExistsInLayer(args, kind)) ScriptValue_SetReal(result, 1);
}

// The element of the layer named as the layer is, when it is of the kind.
CLayerElement* NamedAsItsLayer(CLayer* layer, int32_t kind)
{
    // A null layer or a layer without a name gives null before any search. If the element found
    // under the name is of another kind, the answer is null too; the search is not continued.
    CLayerElement* e = layer && layer->m_name ? Layer_FindElementByName(layer, layer->m_name) : nullptr;
    return IsOfKind(e, kind) ? e : nullptr;
}

// One row describes one setter: F_ElementSet does the counting and the lookup, and write changes
// only the field.
struct ElementSetter {
    // Appears in the count message; the name scripts call is given again in the registration
    // table, and the two have to be kept alike.
    const char* name;
    int32_t kind;
    bool quoted; // the name between double quotes in the count message
    // Counts the element id too: 2 for a single value, 5 for the four numbers of a tile region.
    int32_t count;
    // Runs only on an element that passed IsOfKind, with the count already checked, so it may read
    // its arguments and a background's record directly.
    void (*write)(CLayerElement& e, const ScriptValue* args);
};

// The getter's row has no count because a getter takes the element id alone.
struct ElementGetter {
    const char* name;
    int32_t kind;
    bool quoted;
    // Answers for a missing element or one of another kind, but not for a wrong argument count,
    // which returns -1 in every row.
    double defaultResult;
    double (*read)(const CLayerElement& e);
};

// The element of argument 0 when it is of the kind; setters and getters never warn.
CLayerElement* ElementOfKind(const ScriptValue* args, int32_t kind)
{
    // Without a target room there is nothing to search, and the result is null. A wrong kind also
    // gives null, so a sprite setter called with a tile's id changes nothing.
    CRoom* room = Layer_GetTargetRoom();
    CLayerElement* e = room ? Layer_GetElement(room, Arg_GetInt32(args, 0), nullptr) : nullptr;
    return IsOfKind(e, kind) ? e : nullptr;
}

// Each row gives its own function with the builtin signature, as in the layer setters. The result
// is -1 whether or not the element was changed.
template <const ElementSetter& row>
LAYER_BUILTIN(F_ElementSet)
{
    ScriptValue_SetReal(result, -1);
    if (argc != row.count) {
        Error_Show(CountMessage(row.name, row.quoted).c_str(), false);
        return;
    }
    if (CLayerElement* e = ElementOfKind(args, row.kind)) row.write(*e, args);
}

// Two different values can mean failure: layer_background_get_xscale returns -1 when called
// without arguments, but its default 1 when the id is unknown.
template <const ElementGetter& row>
LAYER_BUILTIN(F_ElementGet)
{
    ScriptValue_SetReal(result, -1);
    if (argc != 1) {
        Error_Show(CountMessage(row.name, row.quoted).c_str(), false);
        return;
    }
    CLayerElement* e = ElementOfKind(args, row.kind);
    // Always overwrites the -1 from above, with either the field or the row's default.
    ScriptValue_SetReal(result, e ? row.read(*e) : row.defaultResult);
}

// ---- backgrounds ----

constexpr char kBackgroundDestroy[] = "layer_background_destroy";
// The names are arrays because a string literal can't be a template argument; an array with static
// storage can.
constexpr char kBackgroundExists[] = "layer_background_exists";

LAYER_BUILTIN(F_LayerBackgroundCreate)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, "layer_background_create")) return;
    CLayerElement* e = Layer_NewBackgroundElement();
    // A background keeps its settings in a separate record that the element points to, whereas
    // sprites and tiles use fields of the element itself.
    e->m_background = new CLayerBackground{};
    CLayerBackground& b = *e->m_background;
    // Starts visible, untiled and unstretched, at scale 1 and full alpha, on frame 0. Only the
    // sprite comes from the script; the rest is changed later through the setters below.
    b.visible = true;
    b.sprite = Arg_GetInt32(args, 1);
    b.htiled = b.vtiled = b.stretch = false;
    b.xscale = b.yscale = 1;
    b.blend = 0xFFFFFFFF;
    b.alpha = 1;
    b.frame = 0;
    b.animationSpeed = 1;
    // The layer is looked up only now, so the finished element either goes onto the layer or back
    // to the pool.
    AddToLayerOrWarn(result, e, args, "layer_background_create() - could not find specified layer in current room");
}

// Finds the background by name and not by kind: on a layer named "sky" it returns the element that
// is also named "sky". A background under another name is not found, and the result stays -1.
LAYER_BUILTIN(F_LayerBackgroundGetId)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, "layer_background_get_id")) return;
    CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (CLayerElement* e = NamedAsItsLayer(layer, LAYER_ELEMENT_BACKGROUND)) ScriptValue_SetReal(result, e->m_id);
}

// A short form of the kind for the rows and for the template arguments in the table.
constexpr int32_t BG = LAYER_ELEMENT_BACKGROUND;

// Argument 0 is the element id and argument 1 the new value in all the rows with a count of 2.
constexpr ElementSetter kBgVisible{"layer_background_visible", BG, false, 2,
                                   [](CLayerElement& e, const ScriptValue* a) { e.m_background->visible = Arg_GetBool(a, 1); }};
constexpr ElementSetter kBgHTiled{"layer_background_htiled", BG, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_background->htiled = Arg_GetBool(a, 1); }};
constexpr ElementSetter kBgVTiled{"layer_background_vtiled", BG, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_background->vtiled = Arg_GetBool(a, 1); }};
constexpr ElementSetter kBgStretch{"layer_background_stretch", BG, false, 2,
                                   [](CLayerElement& e, const ScriptValue* a) { e.m_background->stretch = Arg_GetBool(a, 1); }};
// The two scales are set apart from each other, so uniform scaling takes both calls.
constexpr ElementSetter kBgXScale{"layer_background_xscale", BG, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_background->xscale = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kBgYScale{"layer_background_yscale", BG, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_background->yscale = Arg_GetFloat(a, 1); }};
// The cast keeps the bits of the signed number: -1 becomes 0xFFFFFFFF, the value a new background
// starts with.
constexpr ElementSetter kBgBlend{"layer_background_blend", BG, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_background->blend = uint32_t(Arg_GetInt32(a, 1)); }};
constexpr ElementSetter kBgAlpha{"layer_background_alpha", BG, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_background->alpha = Arg_GetFloat(a, 1); }};
// The frame is a float, so a fractional position can be set; it does not touch the animation
// speed.
constexpr ElementSetter kBgIndex{"layer_background_index", BG, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_background->frame = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kBgSpeed{"layer_background_speed", BG, false, 2, [](CLayerElement& e, const ScriptValue* a) {
                                     e.m_background->animationSpeed = Arg_GetFloat(a, 1);
                                 }};
// Serves two script names, layer_background_sprite and layer_background_change. A wrong count
// under either one is therefore reported with the first name.
constexpr ElementSetter kBgSprite{"layer_background_sprite", BG, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_background->sprite = Arg_GetInt32(a, 1); }};

// The default is 1, so an unknown id reads as visible; layer_tile_get_visible answers 0 in the
// same case.
constexpr ElementGetter kBgGetVisible{"layer_background_get_visible", BG, false, 1,
                                      [](const CLayerElement& e) { return e.m_background->visible ? 1.0 : 0.0; }};
// The tiling and stretch getters fall back to 0, the same state a newly created background has.
constexpr ElementGetter kBgGetHTiled{"layer_background_get_htiled", BG, false, 0,
                                     [](const CLayerElement& e) { return e.m_background->htiled ? 1.0 : 0.0; }};
constexpr ElementGetter kBgGetVTiled{"layer_background_get_vtiled", BG, false, 0,
                                     [](const CLayerElement& e) { return e.m_background->vtiled ? 1.0 : 0.0; }};
constexpr ElementGetter kBgGetStretch{"layer_background_get_stretch", BG, false, 0,
                                      [](const CLayerElement& e) { return e.m_background->stretch ? 1.0 : 0.0; }};
// A missing background reads as scale 1, so a script that multiplies by the result is left with
// its own value.
constexpr ElementGetter kBgGetXScale{"layer_background_get_xscale", BG, false, 1,
                                     [](const CLayerElement& e) { return double(e.m_background->xscale); }};
constexpr ElementGetter kBgGetYScale{"layer_background_get_yscale", BG, false, 1,
                                     [](const CLayerElement& e) { return double(e.m_background->yscale); }};
// Goes out as a signed number, the reverse of the setter's cast: 0xFFFFFFFF reads as -1, so what a
// script stored as -1 comes back as -1.
constexpr ElementGetter kBgGetBlend{"layer_background_get_blend", BG, false, 0,
                                    [](const CLayerElement& e) { return double(int32_t(e.m_background->blend)); }};
constexpr ElementGetter kBgGetAlpha{"layer_background_get_alpha", BG, false, 0,
                                    [](const CLayerElement& e) { return double(e.m_background->alpha); }};
// The default is -1, which separates a missing element from one on frame 0.
constexpr ElementGetter kBgGetIndex{"layer_background_get_index", BG, false, -1,
                                    [](const CLayerElement& e) { return double(e.m_background->frame); }};
constexpr ElementGetter kBgGetSpeed{"layer_background_get_speed", BG, false, 0,
                                    [](const CLayerElement& e) { return double(e.m_background->animationSpeed); }};
constexpr ElementGetter kBgGetSprite{"layer_background_get_sprite", BG, false, -1,
                                     [](const CLayerElement& e) { return double(e.m_background->sprite); }};

// ---- sprites ----

constexpr char kSpriteDestroy[] = "layer_sprite_destroy";
// Passed to F_LayerElementExists together with the sprite kind; the text is used only in its count
// message.
constexpr char kSpriteExists[] = "layer_sprite_exists";

// The arguments are the layer, x, y and the sprite. The sprite's values are written straight into
// the element, and no extra record is allocated.
LAYER_BUILTIN(F_LayerSpriteCreate)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 4, "layer_sprite_create")) return;
    CLayerElement* e = Layer_NewSpriteElement();
    e->m_x = Arg_GetFloat(args, 1);
    e->m_y = Arg_GetFloat(args, 2);
    e->m_sprite = Arg_GetInt32(args, 3);
    // Neutral drawing values: scale 1, all blend bits set, full alpha, no rotation. The animation
    // starts at frame 0 with speed 1.
    e->m_xscale = e->m_yscale = 1;
    e->m_blend = 0xFFFFFFFF;
    e->m_alpha = 1;
    e->m_frame = 0;
    e->m_animationSpeed = 1;
    e->m_angle = 0;
    // From here the element belongs to the layer or to the pool, so nothing may follow that still
    // uses it.
    AddToLayerOrWarn(result, e, args, "layer_sprite_create() - could not find specified layer in current room\n");
}

// Unlike the background and tilemap versions, it takes the element's name as a second argument,
// since a layer may hold many sprites.
LAYER_BUILTIN(F_LayerSpriteGetId)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, "layer_sprite_get_id")) return;
    CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (!layer) return;
    CLayerElement* e = Layer_FindElementByName(layer, Arg_GetString(args, 1));
    // The name search covers elements of every kind, so the kind is tested before the id is given
    // out.
    if (IsOfKind(e, LAYER_ELEMENT_SPRITE)) ScriptValue_SetReal(result, e->m_id);
}

constexpr int32_t SP = LAYER_ELEMENT_SPRITE;

// Replaces the sprite number only; frame, speed, scale and the other values carry over to the new
// sprite.
constexpr ElementSetter kSpChange{"layer_sprite_change", SP, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_sprite = Arg_GetInt32(a, 1); }};
constexpr ElementSetter kSpIndex{"layer_sprite_index", SP, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_frame = Arg_GetFloat(a, 1); }};
// Stored as a float, so fractional speeds are kept.
constexpr ElementSetter kSpSpeed{"layer_sprite_speed", SP, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_animationSpeed = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kSpXScale{"layer_sprite_xscale", SP, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_xscale = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kSpYScale{"layer_sprite_yscale", SP, false, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_yscale = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kSpAngle{"layer_sprite_angle", SP, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_angle = Arg_GetFloat(a, 1); }};
// The same bit-preserving cast as for backgrounds: -1 sets all 32 bits.
constexpr ElementSetter kSpBlend{"layer_sprite_blend", SP, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_blend = uint32_t(Arg_GetInt32(a, 1)); }};
constexpr ElementSetter kSpAlpha{"layer_sprite_alpha", SP, false, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_alpha = Arg_GetFloat(a, 1); }};
// Moves the element alone; the layer has offsets of its own, set through layer_x and layer_y.
constexpr ElementSetter kSpX{"layer_sprite_x", SP, false, 2,
                             [](CLayerElement& e, const ScriptValue* a) { e.m_x = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kSpY{"layer_sprite_y", SP, false, 2,
                             [](CLayerElement& e, const ScriptValue* a) { e.m_y = Arg_GetFloat(a, 1); }};

// Missing sprites read as -1 for the sprite and the frame, since 0 is an ordinary answer for both.
constexpr ElementGetter kSpGetSprite{"layer_sprite_get_sprite", SP, false, -1,
                                     [](const CLayerElement& e) { return double(e.m_sprite); }};
constexpr ElementGetter kSpGetIndex{"layer_sprite_get_index", SP, false, -1,
                                    [](const CLayerElement& e) { return double(e.m_frame); }};
constexpr ElementGetter kSpGetSpeed{"layer_sprite_get_speed", SP, false, 0,
                                    [](const CLayerElement& e) { return double(e.m_animationSpeed); }};
// The scale defaults match a new sprite's scale of 1, while angle, position and alpha fall back to
// 0.
constexpr ElementGetter kSpGetXScale{"layer_sprite_get_xscale", SP, false, 1,
                                     [](const CLayerElement& e) { return double(e.m_xscale); }};
constexpr ElementGetter kSpGetYScale{"layer_sprite_get_yscale", SP, false, 1,
                                     [](const CLayerElement& e) { return double(e.m_yscale); }};
constexpr ElementGetter kSpGetAngle{"layer_sprite_get_angle", SP, false, 0,
                                    [](const CLayerElement& e) { return double(e.m_angle); }};
// Converted directly, without the step through int32_t that the background getter takes.
constexpr ElementGetter kSpGetBlend{"layer_sprite_get_blend", SP, false, 0,
                                    [](const CLayerElement& e) { return double(e.m_blend); }};
// An unknown id reads as 0, the same as a fully transparent sprite; layer_sprite_exists tells them
// apart.
constexpr ElementGetter kSpGetAlpha{"layer_sprite_get_alpha", SP, false, 0,
                                    [](const CLayerElement& e) { return double(e.m_alpha); }};
constexpr ElementGetter kSpGetX{"layer_sprite_get_x", SP, false, 0, [](const CLayerElement& e) { return double(e.m_x); }};
constexpr ElementGetter kSpGetY{"layer_sprite_get_y", SP, false, 0, [](const CLayerElement& e) { return double(e.m_y); }};

// ---- legacy tiles ----

constexpr char kTileDestroy[] = "layer_tile_destroy";

// The eight arguments are the layer, x, y, the image number, and then left, top, width and height
// of the part to show.
LAYER_BUILTIN(F_LayerTileCreate)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 8, "layer_tile_create")) return;
    CLayerElement* e = Layer_NewTileElement();
    // Tiles carry their own visible flag in the element, which layer_tile_visible changes later.
    e->m_visible = true;
    e->m_x = Arg_GetFloat(args, 1);
    e->m_y = Arg_GetFloat(args, 2);
    e->m_sprite = Arg_GetInt32(args, 3);
    // The region is taken as whole numbers, in the order layer_tile_region and
    // layer_tile_get_region also use.
    e->m_left = Arg_GetInt32(args, 4);
    e->m_top = Arg_GetInt32(args, 5);
    e->m_width = Arg_GetInt32(args, 6);
    e->m_height = Arg_GetInt32(args, 7);
    e->m_xscale = e->m_yscale = 1;
    e->m_blend = 0xFFFFFFFF;
    e->m_alpha = 1;
    AddToLayerOrWarn(result, e, args, "layer_tile_create() - could not find specified layer in current room\n");
}

LAYER_BUILTIN(F_LayerTileExists)
{
    ScriptValue_SetReal(result, 0);
    // Both forms are accepted, so the count is tested here and not through the exact test of
    // LayerArgs_BeginNamed.
    if (argc != 1 && argc != 2) {
        Error_Show("layer_tile_exists() - takes one or two parameters", false);
        return;
    }
    bool found = false;
    if (argc == 1) {
        CRoom* room = Layer_GetTargetRoom();
        // With one argument the whole target room is searched by element id, and no layer is
        // named.
        found = room && Layer_GetElement(room, Arg_GetInt32(args, 0), nullptr);
    } else {
        // With two arguments the element must lie on the named layer and be a tile.
        found = ExistsInLayer(args, LAYER_ELEMENT_TILE);
    }
    if (found) ScriptValue_SetReal(result, 1);
}

// Short form of the tile kind for the rows below, most of which also set the quoted flag for their
// count message.
constexpr int32_t TL = LAYER_ELEMENT_TILE;

constexpr ElementSetter kTlChange{"layer_tile_change", TL, true, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_sprite = Arg_GetInt32(a, 1); }};
// Position and scale are separate fields, so moving a tile leaves its size and its region alone.
constexpr ElementSetter kTlX{"layer_tile_x", TL, true, 2, [](CLayerElement& e, const ScriptValue* a) { e.m_x = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kTlY{"layer_tile_y", TL, true, 2, [](CLayerElement& e, const ScriptValue* a) { e.m_y = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kTlXScale{"layer_tile_xscale", TL, true, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_xscale = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kTlYScale{"layer_tile_yscale", TL, true, 2,
                                  [](CLayerElement& e, const ScriptValue* a) { e.m_yscale = Arg_GetFloat(a, 1); }};
constexpr ElementSetter kTlAlpha{"layer_tile_alpha", TL, true, 2,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_alpha = Arg_GetFloat(a, 1); }};
// Goes through a 64-bit integer and keeps the low 32 bits, so colours above the signed 32-bit
// range come through whole: 4294967295 is stored as 0xFFFFFFFF, and so is -1.
constexpr ElementSetter kTlBlend{"layer_tile_blend", TL, true, 2, [](CLayerElement& e, const ScriptValue* a) {
                                     e.m_blend = uint32_t(Real_TruncInt64(Arg_GetReal(a, 1)));
                                 }};
// Unlike the other families' flags: any value but 0 shows the tile.
constexpr ElementSetter kTlVisible{"layer_tile_visible", TL, true, 2,
                                   [](CLayerElement& e, const ScriptValue* a) { e.m_visible = Arg_GetReal(a, 1) != 0; }};
// The only row with five arguments: the element id and the new region. All four numbers are
// replaced together, and unlike the other tile rows its count message has no quotes.
constexpr ElementSetter kTlRegion{"layer_tile_region", TL, false, 5, [](CLayerElement& e, const ScriptValue* a) {
                                      e.m_left = Arg_GetInt32(a, 1);
                                      e.m_top = Arg_GetInt32(a, 2);
                                      e.m_width = Arg_GetInt32(a, 3);
                                      e.m_height = Arg_GetInt32(a, 4);
                                  }};

// Returns -1 for a missing tile, and also the number last set through layer_tile_change, whatever
// it was.
constexpr ElementGetter kTlGetSprite{"layer_tile_get_sprite", TL, true, -1,
                                     [](const CLayerElement& e) { return double(e.m_sprite); }};
// 0 means hidden or missing.
constexpr ElementGetter kTlGetVisible{"layer_tile_get_visible", TL, true, 0,
                                      [](const CLayerElement& e) { return e.m_visible ? 1.0 : 0.0; }};
constexpr ElementGetter kTlGetX{"layer_tile_get_x", TL, true, 0, [](const CLayerElement& e) { return double(e.m_x); }};
constexpr ElementGetter kTlGetY{"layer_tile_get_y", TL, true, 0, [](const CLayerElement& e) { return double(e.m_y); }};
// The scales fall back to 1, the other numeric tile getters to 0, or -1 for the sprite.
constexpr ElementGetter kTlGetXScale{"layer_tile_get_xscale", TL, true, 1,
                                     [](const CLayerElement& e) { return double(e.m_xscale); }};
constexpr ElementGetter kTlGetYScale{"layer_tile_get_yscale", TL, true, 1,
                                     [](const CLayerElement& e) { return double(e.m_yscale); }};
constexpr ElementGetter kTlGetBlend{"layer_tile_get_blend", TL, true, 0,
                                    [](const CLayerElement& e) { return double(e.m_blend); }};
constexpr ElementGetter kTlGetAlpha{"layer_tile_get_alpha", TL, true, 0,
                                    [](const CLayerElement& e) { return double(e.m_alpha); }};

LAYER_BUILTIN(F_LayerTileGetRegion)
{
    // A failed call returns the real -1 and a successful one an array, so a script should test the
    // type before indexing.
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, "layer_tile_get_region")) return;
    if (CLayerElement* e = ElementOfKind(args, LAYER_ELEMENT_TILE)) {
        const double region[4] = {double(e->m_left), double(e->m_top), double(e->m_width), double(e->m_height)};
        // Releases the -1 and returns left, top, width and height at indexes 0 to 3. A tile made
        // with region 16, 0, 32, 32 gives exactly those four numbers.
        LayerArgs_ReturnReals(result, region, 4);
    }
}

// ---- tilemaps ----

constexpr char kTilemapDestroy[] = "layer_tilemap_destroy";

// The arguments are the layer, x, y, the tileset and the two sizes handed to Tilemap_Resize.
LAYER_BUILTIN(F_LayerTilemapCreate)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 6, "layer_tilemap_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    // The layer is looked up before the element is made, the other way round from the creators
    // above, so nothing has to be given back here.
    if (!layer) {
        if (room) LayerArgs_Warn("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerElement* e = Layer_NewTilemapElement();
    e->m_tileset = Arg_GetInt32(args, 3);
    e->m_x = Arg_GetFloat(args, 1);
    e->m_y = Arg_GetFloat(args, 2);
    // The resize can refuse the size. The element is on no layer yet, so it is returned to the
    // pool, and the script gets an error and -1.
    if (!Tilemap_Resize(e, Arg_GetInt32(args, 4), Arg_GetInt32(args, 5))) {
        Layer_ReturnElementToPool(e);
        Error_Show("layer_tilemap_create() - tilemap too large", false);
        return;
    }
    // Added only after the resize worked, so a tilemap that could not get its size never reaches
    // the layer's list.
    ScriptValue_SetReal(result, Layer_AddElementToLayer(room, layer, e, room == Run_Room));
}

LAYER_BUILTIN(F_LayerTilemapExists)
{
    if (!LayerArgs_BeginNamed(result, 0, argc, 2, "layer_tilemap_exists")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    // This is why the shared F_LayerElementExists is not used: a missing layer is warned about
    // here, while a missing element on an existing layer just gives 0.
    if (!layer) {
        if (room) LayerArgs_Warn("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    if (IsOfKind(Layer_FindElementInLayer(layer, Arg_GetInt32(args, 1)), LAYER_ELEMENT_TILEMAP))
        ScriptValue_SetReal(result, 1);
}

LAYER_BUILTIN(F_LayerTilemapGetId)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, "layer_tilemap_get_id")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    if (!layer) {
        if (room) LayerArgs_Warn("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    // Uses the same naming rule as layer_background_get_id: the tilemap must carry its layer's
    // name. A layer that has none leaves -1 without a warning.
    if (CLayerElement* e = NamedAsItsLayer(layer, LAYER_ELEMENT_TILEMAP)) ScriptValue_SetReal(result, e->m_id);
}

// Drawing takes the depth of the calling instance; a call without one draws at depth 0.
float CallerDepth(const CInstance* self) { return self ? self->m_depth : 0.0f; }

LAYER_BUILTIN(F_DrawTile)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 5, "draw_tile")) return;
    const int32_t tileset = Arg_GetInt32(args, 0);
    // The record is fetched to prove that the tileset exists and to read its tile count; the
    // drawing call gets the tileset number.
    const CBackground* background = Background_Get(tileset);
    if (!background) {
        LayerArgs_Warn("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t word = uint32_t(Arg_GetInt32(args, 1));
    // Only the index bits are compared, as a 64-bit number, so unsigned and signed values are not
    // mixed. With 64 tiles, index 63 is drawn and 64 is refused. The other bits of the word do not
    // affect this test and are passed on with it.
    if (int64_t(word & kTileIndexBits) >= background->tileCount) {
        LayerArgs_Warn("draw_tile() - tile index outside tile set count\n");
        return;
    }
    const int32_t frame = Arg_GetInt32(args, 2);
    const float x = Arg_GetFloat(args, 3), y = Arg_GetFloat(args, 4);
    // The full word goes to the drawing call, not just the masked index. The result stays -1 after
    // drawing as well.
    Graphics_DrawTile(tileset, word, frame, x, y, CallerDepth(self));
}

LAYER_BUILTIN(F_DrawTilemap)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 3, "draw_tilemap")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayerElement* e = room ? Layer_GetElement(room, Arg_GetInt32(args, 0), nullptr) : nullptr;
    // One warning covers no target room, an unknown id and an element of another kind, since the
    // first two leave e null and IsOfKind answers false for null.
    if (!IsOfKind(e, LAYER_ELEMENT_TILEMAP)) {
        LayerArgs_Warn("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    // Checked before drawing, so a tilemap element without a cell array is reported and not passed
    // on.
    if (!e->m_cells) {
        Error_Show("draw_tilemap() - tilemap element corrupted", false);
        return;
    }
    // The position comes from the call; the element's own m_x and m_y are neither used nor changed
    // here.
    const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2);
    // Passes the current view's rectangle along with the element, and the caller's depth as
    // draw_tile does.
    Graphics_DrawTilemap(Graphics_CurrentViewRect(), nullptr, e, x, y, CallerDepth(self));
}

// Each row ties a script name to a function made from a template or written out above. The name in
// a setter or getter row should match the one here, because count errors print the former.
// layer_tile_exists is listed with 2 but also takes 1.
const LayerRegistration kElementBuiltins[] = {
    {"layer_background_create", F_LayerBackgroundCreate, 2},
    {"layer_background_destroy", F_LayerElementDestroy<kBackgroundDestroy>, 1},
    {"layer_background_exists", F_LayerElementExists<kBackgroundExists, BG>, 2},
    {"layer_background_get_id", F_LayerBackgroundGetId, 1},
    {"layer_sprite_create", F_LayerSpriteCreate, 4},
    {"layer_sprite_destroy", F_LayerElementDestroy<kSpriteDestroy>, 1},
    {"layer_sprite_exists", F_LayerElementExists<kSpriteExists, SP>, 2},
    {"layer_sprite_get_id", F_LayerSpriteGetId, 2},
    {"layer_tile_create", F_LayerTileCreate, 8},
    {"layer_tile_destroy", F_LayerElementDestroy<kTileDestroy>, 1},
    {"layer_tile_exists", F_LayerTileExists, 2},

    {"layer_background_visible", F_ElementSet<kBgVisible>, 2},
    {"layer_background_htiled", F_ElementSet<kBgHTiled>, 2},
    {"layer_background_vtiled", F_ElementSet<kBgVTiled>, 2},
    {"layer_background_stretch", F_ElementSet<kBgStretch>, 2},
    {"layer_background_xscale", F_ElementSet<kBgXScale>, 2},
    {"layer_background_yscale", F_ElementSet<kBgYScale>, 2},
    {"layer_background_blend", F_ElementSet<kBgBlend>, 2},
    {"layer_background_alpha", F_ElementSet<kBgAlpha>, 2},
    {"layer_background_index", F_ElementSet<kBgIndex>, 2},
    {"layer_background_speed", F_ElementSet<kBgSpeed>, 2},
    {"layer_background_sprite", F_ElementSet<kBgSprite>, 2},
    {"layer_background_change", F_ElementSet<kBgSprite>, 2},
    {"layer_sprite_change", F_ElementSet<kSpChange>, 2},
    {"layer_sprite_index", F_ElementSet<kSpIndex>, 2},
    {"layer_sprite_speed", F_ElementSet<kSpSpeed>, 2},
    {"layer_sprite_xscale", F_ElementSet<kSpXScale>, 2},
    {"layer_sprite_yscale", F_ElementSet<kSpYScale>, 2},
    {"layer_sprite_angle", F_ElementSet<kSpAngle>, 2},
    {"layer_sprite_blend", F_ElementSet<kSpBlend>, 2},
    {"layer_sprite_alpha", F_ElementSet<kSpAlpha>, 2},
    {"layer_sprite_x", F_ElementSet<kSpX>, 2},
    {"layer_sprite_y", F_ElementSet<kSpY>, 2},
    {"layer_tile_change", F_ElementSet<kTlChange>, 2},
    {"layer_tile_x", F_ElementSet<kTlX>, 2},
    {"layer_tile_y", F_ElementSet<kTlY>, 2},
    {"layer_tile_xscale", F_ElementSet<kTlXScale>, 2},
    {"layer_tile_yscale", F_ElementSet<kTlYScale>, 2},
    {"layer_tile_alpha", F_ElementSet<kTlAlpha>, 2},
    {"layer_tile_blend", F_ElementSet<kTlBlend>, 2},
    {"layer_tile_visible", F_ElementSet<kTlVisible>, 2},
    {"layer_tile_region", F_ElementSet<kTlRegion>, 5},

    {"layer_background_get_visible", F_ElementGet<kBgGetVisible>, 1},
    {"layer_background_get_htiled", F_ElementGet<kBgGetHTiled>, 1},
    {"layer_background_get_vtiled", F_ElementGet<kBgGetVTiled>, 1},
    {"layer_background_get_stretch", F_ElementGet<kBgGetStretch>, 1},
    {"layer_background_get_xscale", F_ElementGet<kBgGetXScale>, 1},
    {"layer_background_get_yscale", F_ElementGet<kBgGetYScale>, 1},
    {"layer_background_get_blend", F_ElementGet<kBgGetBlend>, 1},
    {"layer_background_get_alpha", F_ElementGet<kBgGetAlpha>, 1},
    {"layer_background_get_index", F_ElementGet<kBgGetIndex>, 1},
    {"layer_background_get_speed", F_ElementGet<kBgGetSpeed>, 1},
    {"layer_background_get_sprite", F_ElementGet<kBgGetSprite>, 1},
    {"layer_sprite_get_sprite", F_ElementGet<kSpGetSprite>, 1},
    {"layer_sprite_get_index", F_ElementGet<kSpGetIndex>, 1},
    {"layer_sprite_get_speed", F_ElementGet<kSpGetSpeed>, 1},
    {"layer_sprite_get_xscale", F_ElementGet<kSpGetXScale>, 1},
    {"layer_sprite_get_yscale", F_ElementGet<kSpGetYScale>, 1},
    {"layer_sprite_get_angle", F_ElementGet<kSpGetAngle>, 1},
    {"layer_sprite_get_blend", F_ElementGet<kSpGetBlend>, 1},
    {"layer_sprite_get_alpha", F_ElementGet<kSpGetAlpha>, 1},
    {"layer_sprite_get_x", F_ElementGet<kSpGetX>, 1},
    {"layer_sprite_get_y", F_ElementGet<kSpGetY>, 1},
    {"layer_tile_get_sprite", F_ElementGet<kTlGetSprite>, 1},
    {"layer_tile_get_visible", F_ElementGet<kTlGetVisible>, 1},
    {"layer_tile_get_x", F_ElementGet<kTlGetX>, 1},
    {"layer_tile_get_y", F_ElementGet<kTlGetY>, 1},
    {"layer_tile_get_xscale", F_ElementGet<kTlGetXScale>, 1},
    {"layer_tile_get_yscale", F_ElementGet<kTlGetYScale>, 1},
    {"layer_tile_get_blend", F_ElementGet<kTlGetBlend>, 1},
    {"layer_tile_get_alpha", F_ElementGet<kTlGetAlpha>, 1},
    {"layer_tile_get_region", F_LayerTileGetRegion, 1},
};

// Kept apart from the other elements because it has its own registrar. Destroying a tilemap uses
// the shared function, so a managed layer that becomes empty is removed here too.
const LayerRegistration kTilemapElementBuiltins[] = {
    {"layer_tilemap_create", F_LayerTilemapCreate, 6},
    {"layer_tilemap_destroy", F_LayerElementDestroy<kTilemapDestroy>, 1},
    {"layer_tilemap_exists", F_LayerTilemapExists, 2},
    {"layer_tilemap_get_id", F_LayerTilemapGetId, 1},
    {"draw_tile", F_DrawTile, 5},
    {"draw_tilemap", F_DrawTilemap, 3},
};

} // namespace

// Called from Function_RegisterLayers, as is the next function; they are the only way into the
// tables of this file.
void LayerBuiltins_RegisterElements() { LayerArgs_Register(kElementBuiltins); }
void LayerBuiltins_RegisterTilemapElements() { LayerArgs_Register(kTilemapElementBuiltins); }
