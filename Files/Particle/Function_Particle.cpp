// Particle builtins: types, systems, particles, emitters and the legacy effects, and the
// family's registrar. Indices that name nothing are ignored without a message, except
// where the particle operations themselves print one.
#include "Files/Particle/Function_Particle.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Particle/Effect.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/Function_LayerShared.h"
#include "Files/Room/Layer.h"

namespace {

// Connects script calls to the particle and effect operations. Each builtin converts its arguments
// by position, calls one operation and, where there is something to return, stores a real in the
// result. The bodies are declared through BUILTIN, and the table near the end pairs them with
// their script names and argument counts. Function_RegisterParticles walks that table, so a new
// builtin needs both a body and a row.
#define BUILTIN(name)                                                                                          \
    void F_##name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CInstance* self,                    \
                  [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] ScriptValue* args)

// These helpers convert one argument and do not look at argc. The caller must know that args[i]
// exists, which for most builtins rests on the count in the table.
int32_t Int(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i); }
float Float(ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }
bool Bool(ScriptValue* args, int32_t i) { return Arg_GetBool(args, i); }
// The signed number is reinterpreted bit for bit, so -1 becomes 0xffffffff.
uint32_t Colour(ScriptValue* args, int32_t i) { return uint32_t(Arg_GetInt32(args, i)); }
// Scripts receive truth values as the reals 1 and 0.
void Flag(ScriptValue* result, bool value) { ScriptValue_SetReal(result, value ? 1 : 0); }

// ---- types ----

BUILTIN(part_type_create) { ScriptValue_SetReal(result, Particle_CreateType()); }
// The index goes on unchecked, here and in the other setters, so dealing with one that names
// nothing is left to the particle operation.
BUILTIN(part_type_destroy) { Particle_DestroyType(Int(args, 0)); }
BUILTIN(part_type_exists) { Flag(result, Particle_TypeExists(Int(args, 0))); }
// Clearing differs by family: a type is reset, part_system_clear acts on the system, and
// part_particles_clear goes through the call that Effect_Clear also uses.
BUILTIN(part_type_clear) { Particle_ResetType(Int(args, 0)); }
BUILTIN(part_type_shape) { Particle_TypeSetShape(Int(args, 0), Int(args, 1)); }
BUILTIN(part_type_sprite)
{
    Particle_TypeSetSprite(Int(args, 0), Int(args, 1), Bool(args, 2), Bool(args, 3), Bool(args, 4));
}
BUILTIN(part_type_size)
{
    Particle_TypeSetSize(Int(args, 0), Float(args, 1), Float(args, 2), Float(args, 3), Float(args, 4));
}
BUILTIN(part_type_scale) { Particle_TypeSetScale(Int(args, 0), Float(args, 1), Float(args, 2)); }
BUILTIN(part_type_life) { Particle_TypeSetLife(Int(args, 0), Int(args, 1), Int(args, 2)); }
BUILTIN(part_type_step) { Particle_TypeSetStep(Int(args, 0), Int(args, 1), Int(args, 2)); }
BUILTIN(part_type_death) { Particle_TypeSetDeath(Int(args, 0), Int(args, 1), Int(args, 2)); }
BUILTIN(part_type_speed)
{
    Particle_TypeSetSpeed(Int(args, 0), Float(args, 1), Float(args, 2), Float(args, 3), Float(args, 4));
}
BUILTIN(part_type_direction)
{
    Particle_TypeSetDirection(Int(args, 0), Float(args, 1), Float(args, 2), Float(args, 3), Float(args, 4));
}
BUILTIN(part_type_orientation)
{
    // This reads up to args[5], so its row must say 6. The same tie between highest index and
    // count holds for every fixed-count builtin here.
    Particle_TypeSetOrientation(Int(args, 0), Float(args, 1), Float(args, 2), Float(args, 3), Float(args, 4),
                                Bool(args, 5));
}
BUILTIN(part_type_gravity) { Particle_TypeSetGravity(Int(args, 0), Float(args, 1), Float(args, 2)); }
BUILTIN(part_type_color_mix) { Particle_TypeSetColorMix(Int(args, 0), Colour(args, 1), Colour(args, 2)); }
BUILTIN(part_type_color_rgb)
{
    // Takes six separate integers after the type, not packed colours as part_type_color_mix does,
    // so they are read with Int and passed in script order.
    Particle_TypeSetColorRgb(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3), Int(args, 4), Int(args, 5),
                             Int(args, 6));
}
BUILTIN(part_type_color_hsv)
{
    Particle_TypeSetColorHsv(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3), Int(args, 4), Int(args, 5),
                             Int(args, 6));
}
BUILTIN(part_type_color1) { Particle_TypeSetColor1(Int(args, 0), Colour(args, 1)); }
BUILTIN(part_type_color2) { Particle_TypeSetColor2(Int(args, 0), Colour(args, 1), Colour(args, 2)); }
// Also runs for part_type_color and both "colour" spellings, so a change here reaches four script
// names.
BUILTIN(part_type_color3)
{
    Particle_TypeSetColor3(Int(args, 0), Colour(args, 1), Colour(args, 2), Colour(args, 3));
}
BUILTIN(part_type_alpha1) { Particle_TypeSetAlpha1(Int(args, 0), Float(args, 1)); }
BUILTIN(part_type_alpha2) { Particle_TypeSetAlpha2(Int(args, 0), Float(args, 1), Float(args, 2)); }
// Also serves the plain name part_type_alpha, which therefore takes four arguments.
BUILTIN(part_type_alpha3) { Particle_TypeSetAlpha3(Int(args, 0), Float(args, 1), Float(args, 2), Float(args, 3)); }
BUILTIN(part_type_blend) { Particle_TypeSetBlend(Int(args, 0), Bool(args, 1)); }

// ---- systems ----

BUILTIN(part_system_create) { ScriptValue_SetReal(result, Particle_CreateSystem(-1, true)); }
// Effects' systems share these indices. If a script destroys one of them, Effect_Init notices and
// makes a new one.
BUILTIN(part_system_destroy) { Particle_DestroySystem(Int(args, 0)); }
BUILTIN(part_system_exists) { Flag(result, Particle_SystemExists(Int(args, 0))); }
BUILTIN(part_system_clear) { Particle_ClearSystem(Int(args, 0)); }
BUILTIN(part_system_draw_order) { Particle_SetDrawOrder(Int(args, 0), Bool(args, 1)); }
BUILTIN(part_system_depth) { Particle_SetDepth(Int(args, 0), Float(args, 1)); }
BUILTIN(part_system_position) { Particle_SetPosition(Int(args, 0), Float(args, 1), Float(args, 2)); }
// This switch and the draw switch below pair with part_system_update and part_system_drawit, which
// let a script do a system's step or drawing itself.
BUILTIN(part_system_automatic_update) { Particle_SetAutomaticUpdate(Int(args, 0), Bool(args, 1)); }
BUILTIN(part_system_automatic_draw) { Particle_SetAutomaticDraw(Int(args, 0), Bool(args, 1)); }
BUILTIN(part_system_update) { Particle_UpdateSystem(Int(args, 0)); }
BUILTIN(part_system_drawit) { Particle_DrawSystem(Int(args, 0)); }

// A layer by name (without case) or by id in the layer functions' target room.
BUILTIN(part_system_create_layer)
{
    // Stored first so that both early returns leave -1, the answer for a missing argument or an
    // unknown layer.
    ScriptValue_SetReal(result, -1);
    // Needed because this builtin is registered with a count of -1 and may be called without
    // arguments; args[0] must not be read then.
    if (argc < 1) return;
    const CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (!layer) return;
    // The second argument is optional. Testing argc first keeps args[1] from being read when it is
    // absent, and the flag is then false, while part_system_create passes true.
    ScriptValue_SetReal(result, Particle_CreateSystem(layer->m_id, argc > 1 && Bool(args, 1)));
}

BUILTIN(part_system_get_layer) { ScriptValue_SetReal(result, Particle_GetLayer(Int(args, 0))); }

BUILTIN(part_system_layer)
{
    // The result is -1 whether or not the layer is found, so a script cannot tell from it if the
    // move took place.
    ScriptValue_SetReal(result, -1);
    // The layer is argument 1 here, after the system, whereas part_system_create_layer takes it as
    // argument 0.
    if (const CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 1))
        Particle_SetLayer(Int(args, 0), layer->m_id);
}

// ---- particles and emitters ----

BUILTIN(part_particles_create)
{
    Particle_CreateParticles(Int(args, 0), Float(args, 1), Float(args, 2), Int(args, 3), Int(args, 4));
}
BUILTIN(part_particles_create_color)
{
    // The colour sits before the count, which moves the count from argument 4 in
    // part_particles_create to argument 5 here.
    Particle_CreateParticlesColour(Int(args, 0), Float(args, 1), Float(args, 2), Int(args, 3), Colour(args, 4),
                                   Int(args, 5));
}
BUILTIN(part_particles_clear) { Particle_ClearParticles(Int(args, 0)); }
BUILTIN(part_particles_count) { ScriptValue_SetReal(result, Particle_CountParticles(Int(args, 0))); }
BUILTIN(part_emitter_create) { ScriptValue_SetReal(result, Particle_CreateEmitter(Int(args, 0))); }
// An emitter is named by two numbers, its system and then its own index; neither is enough alone.
// The emitter builtins below keep that order.
BUILTIN(part_emitter_destroy) { Particle_DestroyEmitter(Int(args, 0), Int(args, 1)); }
BUILTIN(part_emitter_destroy_all) { Particle_DestroyAllEmitters(Int(args, 0)); }
BUILTIN(part_emitter_exists) { Flag(result, Particle_EmitterExists(Int(args, 0), Int(args, 1))); }
BUILTIN(part_emitter_clear) { Particle_EmitterClear(Int(args, 0), Int(args, 1)); }
BUILTIN(part_emitter_region)
{
    // After the system and emitter come four region values as floats, then two integers. Changing
    // the order here would silently change what existing scripts mean.
    Particle_EmitterRegion(Int(args, 0), Int(args, 1), Float(args, 2), Float(args, 3), Float(args, 4), Float(args, 5),
                           Int(args, 6), Int(args, 7));
}
BUILTIN(part_emitter_burst) { Particle_EmitterBurst(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3)); }
BUILTIN(part_emitter_stream) { Particle_EmitterStream(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3)); }

// ---- effects ----

void CreateEffect(bool below, ScriptValue* args)
{
    // Shared by both builtins below, so their argument order cannot drift apart: kind, x, y, size,
    // colour. Effect_Create deals with unusual sizes and kinds, so nothing is checked here.
    Effect_Create(below, Int(args, 0), Float(args, 1), Float(args, 2), Int(args, 3), Colour(args, 4));
}
// True selects the system behind, false the one in front.
BUILTIN(effect_create_below) { CreateEffect(true, args); }
BUILTIN(effect_create_above) { CreateEffect(false, args); }
// Empties both effect systems; there is no way here to clear only one.
BUILTIN(effect_clear) { Effect_Clear(); }

#undef BUILTIN

// One row of the table. The count must cover the highest argument the body reads, since bodies
// with a fixed count do not test argc. A count of -1 marks a builtin that checks argc itself, as
// part_system_create_layer does.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// The script name and the function name come from the same token, so a misspelt row fails to
// compile instead of registering a wrong name.
#define ROW(name, count) {#name, F_##name, count}
// Registers a second script name for an existing body, such as a "colour" spelling for "color".
// Its count is written again and must equal the one in the body's own row.
#define SAME(name, as, count) {#name, F_##as, count}

// clang-format off
const Registration kParticleBuiltins[] = {
    ROW(part_type_create, 0), ROW(part_type_destroy, 1), ROW(part_type_exists, 1), ROW(part_type_clear, 1),
    ROW(part_type_shape, 2), ROW(part_type_sprite, 5), ROW(part_type_size, 5), ROW(part_type_scale, 3),
    ROW(part_type_life, 3), ROW(part_type_step, 3), ROW(part_type_death, 3), ROW(part_type_speed, 5),
    ROW(part_type_direction, 5), ROW(part_type_orientation, 6), ROW(part_type_gravity, 3),
    ROW(part_type_color_mix, 3), SAME(part_type_colour_mix, part_type_color_mix, 3),
    ROW(part_type_color_rgb, 7), SAME(part_type_colour_rgb, part_type_color_rgb, 7),
    ROW(part_type_color_hsv, 7), SAME(part_type_colour_hsv, part_type_color_hsv, 7),
    ROW(part_type_color1, 2), SAME(part_type_colour1, part_type_color1, 2),
    ROW(part_type_color2, 3), SAME(part_type_colour2, part_type_color2, 3),
    ROW(part_type_color3, 4), SAME(part_type_color, part_type_color3, 4),
    SAME(part_type_colour3, part_type_color3, 4), SAME(part_type_colour, part_type_color3, 4),
    ROW(part_type_alpha1, 2), ROW(part_type_alpha2, 3), ROW(part_type_alpha3, 4),
    SAME(part_type_alpha, part_type_alpha3, 4), ROW(part_type_blend, 2),

    ROW(part_system_create, 0), ROW(part_system_destroy, 1), ROW(part_system_exists, 1), ROW(part_system_clear, 1),
    ROW(part_system_draw_order, 2), ROW(part_system_depth, 2), ROW(part_system_position, 3),
    ROW(part_system_automatic_update, 2), ROW(part_system_automatic_draw, 2), ROW(part_system_update, 1),
    ROW(part_system_drawit, 1), ROW(part_system_create_layer, -1), ROW(part_system_get_layer, 1),
    ROW(part_system_layer, 2),

    ROW(part_particles_create, 5), ROW(part_particles_create_color, 6),
    SAME(part_particles_create_colour, part_particles_create_color, 6), ROW(part_particles_clear, 1),
    ROW(part_particles_count, 1),

    ROW(part_emitter_create, 1), ROW(part_emitter_destroy, 2), ROW(part_emitter_destroy_all, 1),
    ROW(part_emitter_exists, 2), ROW(part_emitter_clear, 2), ROW(part_emitter_region, 8),
    ROW(part_emitter_burst, 4), ROW(part_emitter_stream, 4),

    ROW(effect_create_below, 5), ROW(effect_create_above, 5), ROW(effect_clear, 0),
};
// clang-format on

#undef SAME
#undef ROW

} // namespace

// Adds the rows in table order. The names are string literals and stay valid for the whole run,
// even if the registry keeps only the pointers.
void Function_RegisterParticles()
{
    for (const Registration& r : kParticleBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
