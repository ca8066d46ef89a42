// The gpu_ builtins: one render or sampler state of the shadow at a time, its stack, and
// the whole state as a ds_map keyed by the state names.
#include "Files/Graphics/Function_3D.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/Colour.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Support/DataStructures.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// Declares F_ plus the script name with the signature that Function_Add expects. Builtins that
// share a body are templates over a table index instead, further down.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

// Only reports. The callers set their result beforehand and must return by themselves afterwards.
void Refuse(const char* message) { Error_ReportWithCallStack(message, false); }

// Float states live in 32-bit words as their bit pattern: 1.0f is kept as 0x3F800000. A numeric
// cast would store 1 instead, which read back as a float is almost zero.
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }
// The way back. Widening a float to a double is exact, so the script sees the very value that was
// stored.
double BitsFloat(uint32_t bits) { return double(std::bit_cast<float>(bits)); }

uint32_t Render(int32_t id) { return g_GPUState.GetRenderState(id); }

// Writes all five blend states each time, so that a separate alpha blend set earlier does not
// linger. Callers without separate alpha pass the colour factors twice, which is what lets
// gpu_get_blendmode recognise the mode.
void SetBlend(uint32_t source, uint32_t destination, uint32_t sourceAlpha, uint32_t destinationAlpha, bool separate)
{
    g_GPUState.SetRenderState(RS_SRCBLEND, source);
    g_GPUState.SetRenderState(RS_DESTBLEND, destination);
    g_GPUState.SetRenderState(RS_SRCBLENDALPHA, sourceAlpha);
    g_GPUState.SetRenderState(RS_DESTBLENDALPHA, destinationAlpha);
    g_GPUState.SetRenderState(RS_SEPARATEALPHABLENDENABLE, separate ? 1 : 0);
}

// The arguments of a builtin with an array form: one array argument stands for its
// first row. Null (after refusing) when the count is not what the builtin takes.
const ScriptValue* ArgumentList(int32_t argc, const ScriptValue* args, int32_t wanted, bool atLeast,
                                const char* countMessage, const char* arrayMessage)
{
    // Only a single argument that is an array takes this path. A single number falls through to
    // the count test below.
    if (argc == 1 && ScriptValue_Kind(&args[0]) == VALUE_ARRAY && args[0].arr) {
        const CountedArray* array = args[0].arr;
        // An array without rows counts as length 0 and is refused like any other that is too
        // short.
        const int32_t length = array->rowCount > 0 ? array->rows[0].length : 0;
        // The pointer leads into the array's own row, with no copy, so it serves only for the
        // length of the call. With atLeast, further items are ignored: [5, 6, 9] passes for a
        // wanted count of 2.
        if (atLeast ? length >= wanted : length == wanted) return array->rows[0].items;
        Refuse(arrayMessage);
        return nullptr;
    }
    // Separate arguments must match the count exactly, even where an array may be longer.
    if (argc == wanted) return args;
    Refuse(countMessage);
    return nullptr;
}

// ---- render-state setters and getters ----

struct RenderSetter {
    // A row of the table below. Its position there is the template argument of F_SetRender, so the
    // row and its registration are tied by number and not by this name.
    const char* name;
    const char* countMessage;
    int32_t state;
    // True reads the argument as a bool and stores 0 or 1; false stores the integer as it comes.
    bool boolean;
};
// Rows are found by position: F_SetRender<3> is the depth-write row. A row added in the middle
// moves all later ones, and the numbers in kGPUBuiltins must then move with them.
constexpr RenderSetter kRenderSetters[] = {
    {"gpu_set_blendenable",
     "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)",
     RS_ALPHABLENDENABLE, false},
    {"gpu_set_ztestenable",
     "gpu_set_ztestenable() - wrong number of parameters (takes a single true\false parameter)", RS_ZTESTENABLE,
     false},
    {"gpu_set_zfunc", "gpu_set_zfunc() - should be passed a single parameter", RS_ZFUNC, false},
    {"gpu_set_zwriteenable",
     "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)", RS_ZWRITEENABLE,
     true},
    {"gpu_set_alphatestenable",
     "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\false parameter)",
     RS_ALPHATESTENABLE, true},
    {"gpu_set_alphatestref",
     "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)", RS_ALPHAREF,
     false},
    {"gpu_set_alphatestfunc", "gpu_set_alphatestfunc() - should be passed a single parameter", RS_ALPHAFUNC, false},
    {"gpu_set_cullmode", "gpu_set_cullmode() - should be passed a single parameter", RS_CULLMODE, false},
};

template <int I> void F_SetRender(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const RenderSetter& s = kRenderSetters[I];
    // The result is -1 on success as well as after a refusal, so it tells a script nothing about
    // the outcome. The other gpu_set_ builtins do the same.
    SetReal(result, -1);
    if (argc != 1) {
        Refuse(s.countMessage);
        return;
    }
    g_GPUState.SetRenderState(s.state, s.boolean ? uint32_t(Arg_GetBool(args, 0)) : uint32_t(Arg_GetInt32(args, 0)));
}

// The reading counterpart of RenderSetter, also addressed by position. The two tables have
// different orders, so an index of one means nothing in the other.
struct RenderGetter {
    const char* name;
    const char* countMessage;
    int32_t state;
    bool truth; // 1 when the state is not 0
};
// The four blend factors have rows here but not among the setters, because they are written
// together through SetBlend.
constexpr RenderGetter kRenderGetters[] = {
    {"gpu_get_blendenable", "gpu_get_blendenable() - shouldn't take any arguments", RS_ALPHABLENDENABLE, true},
    {"gpu_get_ztestenable", "gpu_get_ztestenable() - shouldn't take any arguments", RS_ZTESTENABLE, true},
    {"gpu_get_zfunc", "gpu_get_zfunc() - shouldn't take any arguments", RS_ZFUNC, false},
    {"gpu_get_zwriteenable", "gpu_get_zwriteenable() - shouldn't take any arguments", RS_ZWRITEENABLE, true},
    {"gpu_get_cullmode", "gpu_get_cullmode() - shouldn't take any arguments", RS_CULLMODE, false},
    {"gpu_get_blendmode_src", "gpu_get_blendmode_src() - shouldn't take any arguments", RS_SRCBLEND, false},
    {"gpu_get_blendmode_dest", "gpu_get_blendmode_dest() - shouldn't take any arguments", RS_DESTBLEND, false},
    {"gpu_get_blendmode_srcalpha", "gpu_get_blendmode_srcalpha() - shouldn't take any arguments", RS_SRCBLENDALPHA,
     false},
    {"gpu_get_blendmode_destalpha", "gpu_get_blendmode_destalpha() - shouldn't take any arguments",
     RS_DESTBLENDALPHA, false},
    {"gpu_get_alphatestenable", "gpu_get_alphatestenable() - shouldn't take any arguments", RS_ALPHATESTENABLE, true},
    {"gpu_get_alphatestref", "gpu_get_alphatestref() - shouldn't take any arguments", RS_ALPHAREF, false},
    {"gpu_get_alphatestfunc", "gpu_get_alphatestfunc() - shouldn't take any arguments", RS_ALPHAFUNC, false},
};

template <int I> void F_GetRender(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue*)
{
    const RenderGetter& g = kRenderGetters[I];
    // The answer after a refusal; otherwise the state read below replaces it.
    SetReal(result, 0);
    if (argc != 0) {
        Refuse(g.countMessage);
        return;
    }
    const uint32_t value = Render(g.state);
    // With truth set, a stored 2 reads as 1. This matters for states such as blendenable, whose
    // setter keeps any integer.
    SetReal(result, g.truth ? double(value != 0) : double(value));
}

// ---- blending, colour writes and fog ----

BUILTIN(gpu_set_blendmode)
{
    SetReal(result, -1);
    if (argc != 1) {
        Refuse("gpu_set_blendmode() - should be passed a single parameter");
        return;
    }
    uint32_t source = 0, destination = 0;
    GPUState_BlendModeFactors(Arg_GetInt32(args, 0), &source, &destination);
    // The same pair serves colour and alpha, with separate alpha switched off.
    SetBlend(source, destination, source, destination, false);
}

BUILTIN(gpu_set_blendmode_ext)
{
    SetReal(result, -1);
    // An array needs at least two values here, while the other builtins with an array form want
    // exactly four.
    const ScriptValue* v = ArgumentList(argc, args, 2, true, "gpu_set_blendmode_ext() - should be passed two parameters",
                                        "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    if (!v) return;
    // Read from v and not from args, which in the array form holds only the array itself.
    const uint32_t source = uint32_t(Arg_GetInt32(v, 0)), destination = uint32_t(Arg_GetInt32(v, 1));
    SetBlend(source, destination, source, destination, false);
}

BUILTIN(gpu_set_blendmode_ext_sepalpha)
{
    SetReal(result, -1);
    const ScriptValue* v =
        ArgumentList(argc, args, 4, false, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                     "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
    if (!v) return;
    // The order is source, destination, source alpha, destination alpha. Separate alpha is
    // switched on even when both pairs are equal.
    SetBlend(uint32_t(Arg_GetInt32(v, 0)), uint32_t(Arg_GetInt32(v, 1)), uint32_t(Arg_GetInt32(v, 2)),
             uint32_t(Arg_GetInt32(v, 3)), true);
}

BUILTIN(gpu_set_colourwriteenable)
{
    SetReal(result, -1);
    const ScriptValue* v =
        ArgumentList(argc, args, 4, false, "gpu_set_colourwriteenable() - should be passed four parameters",
                     "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    if (!v) return;
    uint32_t mask = 0;
    // Argument i sets bit i, and any nonzero integer counts as on: (1, 1, 1, 0) gives binary 0111,
    // which is 7.
    for (int32_t i = 0; i < 4; i++) mask |= uint32_t(Arg_GetInt32(v, i) != 0) << i;
    g_GPUState.SetRenderState(RS_COLORWRITEENABLE, mask);
}

BUILTIN(gpu_set_fog)
{
    SetReal(result, -1);
    const ScriptValue* v = ArgumentList(argc, args, 4, false,
                                        "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, "
                                        "start, end))",
                                        "gpu_set_fog() - invalid array (must be 4 values)");
    if (!v) return;
    const int32_t enable = Arg_GetInt32(v, 0);
    g_GPUState.SetRenderState(RS_FOGENABLE, uint32_t(enable));
    // Switching fog off leaves its colour and distances in place, so gpu_get_fog still reports the
    // last ones. All four values are required even then.
    if (enable == 0) return;
    // Whatever alpha the script passes is replaced by 255: 0x123456 is stored as 0xFF123456.
    g_GPUState.SetRenderState(RS_FOGCOLOR, Graphics_ColourWithAlpha(uint32_t(Arg_GetInt32(v, 1)), 255));
    // The distances are stored as float bits, which gpu_get_fog turns back with BitsFloat.
    g_GPUState.SetRenderState(RS_FOGSTART, FloatBits(Arg_GetFloat(v, 2)));
    g_GPUState.SetRenderState(RS_FOGEND, FloatBits(Arg_GetFloat(v, 3)));
}

BUILTIN(gpu_get_fog)
{
    // The colour comes back as the whole stored word, so after gpu_set_fog it includes the alpha
    // byte: a colour of 255 reads as 0xFF0000FF, that is 4278190335. Arguments are not counted
    // here.
    Graphics_ReturnRealArray(result, {double(Render(RS_FOGENABLE) != 0), double(Render(RS_FOGCOLOR)),
                                      BitsFloat(Render(RS_FOGSTART)), BitsFloat(Render(RS_FOGEND))});
}

BUILTIN(gpu_get_blendmode)
{
    SetReal(result, -1);
    if (argc != 0) {
        Refuse("gpu_get_blendmode() - shouldn't take any arguments");
        return;
    }
    const uint32_t source = Render(RS_SRCBLEND), destination = Render(RS_DESTBLEND);
    // A mode has one pair of factors for colour and alpha alike, so differing alpha factors leave
    // the answer at -1. The factors decide, not the separate-alpha switch: with 5, 6, 5, 6 set
    // separately the answer is still mode 0.
    if (Render(RS_SRCBLENDALPHA) != source || Render(RS_DESTBLENDALPHA) != destination) return;
    // Source and destination factor of modes 0 to 3, in that order: the pair 5, 2 is mode 1. The
    // pairs must stay distinct, and must agree with what GPUState_BlendModeFactors gives for the
    // same modes. A pair not listed keeps -1.
    static const uint32_t kModes[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};
    for (int32_t mode = 0; mode < 4; mode++)
        if (kModes[mode][0] == source && kModes[mode][1] == destination) SetReal(result, mode);
}

BUILTIN(gpu_get_blendmode_ext)
{
    SetReal(result, -1);
    if (argc != 0) {
        Refuse("gpu_get_blendmode_ext() - shouldn't take any arguments");
        return;
    }
    Graphics_ReturnRealArray(result, {double(Render(RS_SRCBLEND)), double(Render(RS_DESTBLEND))});
}

BUILTIN(gpu_get_blendmode_ext_sepalpha)
{
    SetReal(result, -1);
    if (argc != 0) {
        Refuse("gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments");
        return;
    }
    // The same order as the arguments of gpu_set_blendmode_ext_sepalpha, so this array can be
    // handed back to that builtin as it is.
    Graphics_ReturnRealArray(result, {double(Render(RS_SRCBLEND)), double(Render(RS_DESTBLEND)),
                                      double(Render(RS_SRCBLENDALPHA)), double(Render(RS_DESTBLENDALPHA))});
}

BUILTIN(gpu_get_colourwriteenable)
{
    SetReal(result, 0);
    if (argc != 0) {
        Refuse("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
        return;
    }
    const uint32_t mask = Render(RS_COLORWRITEENABLE);
    // Undoes the packing of gpu_set_colourwriteenable: mask 7 gives [1, 1, 1, 0]. The shift binds
    // tighter than the &, so each term is the mask moved down and cut to one bit.
    Graphics_ReturnRealArray(result, {double(mask & 1), double(mask >> 1 & 1), double(mask >> 2 & 1), double(mask >> 3 & 1)});
}

// ---- sampler states ----

enum SamplerValue { FILTER, REPEAT, INTEGER, REAL, ANISO };

// One row serves two builtins: the one that sets every stage and the _ext one that sets a single
// stage, each with its own count message.
struct SamplerSetter {
    const char* countMessage;
    const char* extCountMessage;
    // For the filter and repeat kinds this is the first of two neighbouring states; WriteSampler
    // also writes the one after it.
    int32_t state;
    SamplerValue kind;
};
// Found by position, like the render setters: F_SetSampler<3> and F_SetSamplerExt<3> both use the
// mip bias row.
constexpr SamplerSetter kSamplerSetters[] = {
    {"gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)", SS_MAGFILTER, FILTER},
    {"gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)", SS_ADDRESSU, REPEAT},
    {"gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)", SS_MIPFILTER, INTEGER},
    {"gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)", SS_MIPBIAS, REAL},
    {"gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)", SS_MINMIP, REAL},
    {"gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)", SS_MAXMIP, REAL},
    {"gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)", SS_MAXANISO, ANISO},
    {"gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)", SS_MIPENABLE, INTEGER},
};

// The maximum anisotropy is refused outside 1-16 with a console line.
bool AnisoRefused(const SamplerSetter& s, const ScriptValue* value)
{
    // The other kinds are never refused, so callers can ask this for any row.
    if (s.kind != ANISO) return false;
    const int32_t aniso = Arg_GetInt32(value, 0);
    if (aniso >= 1 && aniso <= 16) return false;
    // A value out of range goes to the console and not through Refuse, so no script error is
    // raised. The caller then writes nothing.
    DebugConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return true;
}

// Writes the value to the stages from first to last; the filter and repeat rows set two
// states each.
void WriteSampler(const SamplerSetter& s, int32_t first, int32_t last, const ScriptValue* value)
{
    // Converted once before the loop, so all the stages written get the same word.
    uint32_t word = 0;
    switch (s.kind) {
    case FILTER: word = Arg_GetBool(value, 0) ? 1 : 0; break;
    // Inverted against the filter: repeat on is stored as 0 and repeat off as 1. ReadSampler turns
    // it round again.
    case REPEAT: word = Arg_GetBool(value, 0) ? 0 : 1; break;
    case REAL: word = FloatBits(Arg_GetFloat(value, 0)); break;
    case INTEGER:
    case ANISO: word = uint32_t(Arg_GetInt32(value, 0)); break;
    }
    const bool pair = s.kind == FILTER || s.kind == REPEAT;
    for (int32_t stage = first; stage <= last; stage++) {
        g_GPUState.SetSamplerState(stage, s.state, word);
        // Relies on the partner state having the next number after SS_MAGFILTER and after
        // SS_ADDRESSU. Renumbering those constants would send this write to another state.
        if (pair) g_GPUState.SetSamplerState(stage, s.state + 1, word);
    }
}

template <int I> void F_SetSampler(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, -1);
    if (argc != 1) {
        Refuse(kSamplerSetters[I].countMessage);
        return;
    }
    // Writes every stage from 0 to the last one, replacing whatever an _ext call set for a single
    // stage.
    if (!AnisoRefused(kSamplerSetters[I], args)) WriteSampler(kSamplerSetters[I], 0, GPU_SAMPLER_STAGE_COUNT - 1, args);
}

template <int I> void F_SetSamplerExt(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const SamplerSetter& s = kSamplerSetters[I];
    SetReal(result, -1);
    if (argc != 2) {
        Refuse(s.extCountMessage);
        return;
    }
    // The value is argument 1 here, since the stage comes first. It is tested before the stage, so
    // a bad anisotropy prints its line even when the stage is out of range.
    if (AnisoRefused(s, &args[1])) return;
    const int32_t stage = Arg_GetInt32(args, 0);
    // A stage out of range changes nothing and raises no error. First and last are the same, so
    // only this one stage is written.
    if (stage >= 0 && stage < GPU_SAMPLER_STAGE_COUNT) WriteSampler(s, stage, stage, &args[1]);
}

struct SamplerGetter {
    const char* countMessage;
    const char* extCountMessage;
    // The result when the call is refused or the stage is out of range: 0 for filter and repeat,
    // -1 for the rest.
    double start;
    int32_t state;
    SamplerValue kind; // FILTER: 1 when 1; REPEAT: 1 when 0; REAL: float bits; else the word
};
// The rows follow the order of kSamplerSetters, so an index means the same state in both tables.
// The anisotropy is a plain INTEGER here because its range matters only when writing.
constexpr SamplerGetter kSamplerGetters[] = {
    {"gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index", 0, SS_MAGFILTER, FILTER},
    {"gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index", 0, SS_ADDRESSU, REPEAT},
    {"gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index", -1, SS_MIPFILTER, INTEGER},
    {"gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index", -1, SS_MIPBIAS, REAL},
    {"gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index", -1, SS_MINMIP, REAL},
    {"gpu_get_texmaxmip() - shouldn't take any parameters", "gpu_get_texmaxmip_ext() - should take stage index", -1,
     SS_MAXMIP, REAL},
    {"gpu_get_texmaxaniso() - shouldn't take any parameters", "gpu_get_texmaxaniso_ext() - should take stage index",
     -1, SS_MAXANISO, INTEGER},
    {"gpu_get_texmipenable() - shouldn't take any parameters", "gpu_get_texmipenable_ext() - should take stage index",
     -1, SS_MIPENABLE, INTEGER},
};

// The stage must already be within range; the callers see to that. Filter and repeat are read from
// the first state of their pair alone.
double ReadSampler(const SamplerGetter& g, int32_t stage)
{
    const uint32_t word = g_GPUState.GetSamplerState(stage, g.state);
    switch (g.kind) {
    case FILTER: return word == 1;
    case REPEAT: return word == 0;
    case REAL: return BitsFloat(word);
    default: return double(word);
    }
}

template <int I> void F_GetSampler(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue*)
{
    SetReal(result, kSamplerGetters[I].start);
    if (argc != 0) {
        Refuse(kSamplerGetters[I].countMessage);
        return;
    }
    // Without a stage argument the answer is that of stage 0. It holds for all stages after the
    // plain setter, but a value set by _ext for stage 2, say, does not show here.
    SetReal(result, ReadSampler(kSamplerGetters[I], 0));
}

template <int I> void F_GetSamplerExt(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, kSamplerGetters[I].start);
    if (argc != 1) {
        Refuse(kSamplerGetters[I].extCountMessage);
        return;
    }
    const int32_t stage = Arg_GetInt32(args, 0);
    // For any other stage the start value set above remains.
    if (stage >= 0 && stage < GPU_SAMPLER_STAGE_COUNT) SetReal(result, ReadSampler(kSamplerGetters[I], stage));
}

// ---- the whole state ----

BUILTIN(gpu_push_state) { g_GPUState.Push(); }
// Neither the result nor the argument count is touched. Each push is meant to be paired with a pop
// by the script, as nothing here balances the stack.
BUILTIN(gpu_pop_state) { g_GPUState.Pop(); }

// Kind 1 marks a state kept as float bits; any other kind is returned as an unsigned number.
// StateWord makes the same choice in the other direction, so the two must change together.
double StateValue(uint32_t word, int32_t kind) { return kind == 1 ? BitsFloat(word) : double(word); }

BUILTIN(gpu_get_state)
{
    SetReal(result, -1);
    // Held from before the map is created until it is filled, so the map pointer stays under the
    // lock for as long as it is used.
    DS_Lock();
    const int32_t id = int32_t(DS_CreateMap());
    CDS_Map* map = DS_GetMap(id);
    for (const GPUStateName& row : g_GPURenderStateNames)
        map->AddRealOrString(row.key, StateValue(Render(row.id), row.kind), nullptr);
    // Sampler states exist once per stage, so each name yields one entry per stage, with the stage
    // number added to the key: the name followed by 0, by 1 and so on. Render states above use
    // their bare name.
    for (const GPUStateName& row : g_GPUSamplerStateNames)
        for (int32_t stage = 0; stage < GPU_SAMPLER_STAGE_COUNT; stage++) {
            // Room for 31 characters including the stage number. A longer name would be cut off
            // and the key would no longer match when the map is read back.
            char key[32];
            std::snprintf(key, sizeof key, "%s%d", row.key, stage);
            map->AddRealOrString(key, StateValue(g_GPUState.GetSamplerState(stage, row.id), row.kind), nullptr);
        }
    DS_Unlock();
    // The script receives the id of a new map at each call, and nothing here destroys it.
    SetReal(result, id);
}

// Turns a map value into the word to be stored: its float bits for kind 1, otherwise the integer.
uint32_t StateWord(const ScriptValue* value, int32_t kind)
{
    return kind == 1 ? FloatBits(Arg_GetFloat(value, 0)) : uint32_t(Arg_GetInt32(value, 0));
}

// Leading decimal digits; none gives 0. Large numbers stay large, so they name no stage.
int32_t StageNumber(const char* digits)
{
    // 64 bits wide, since the loop can go one digit past the int32 range before it stops. "12"
    // gives 12, and "99999999999" ends as INT32_MAX.
    int64_t stage = 0;
    for (; *digits >= '0' && *digits <= '9' && stage < INT32_MAX; digits++) stage = stage * 10 + (*digits - '0');
    return int32_t(stage < INT32_MAX ? stage : INT32_MAX);
}

void WriteNamedState(const char* key, const ScriptValue* value)
{
    // Render names are compared whole and tried first, so such a key is never taken for a sampler
    // name with something after it.
    for (const GPUStateName& row : g_GPURenderStateNames)
        if (std::strcmp(key, row.key) == 0) {
            g_GPUState.SetRenderState(row.id, StateWord(value, row.kind));
            return;
        }
    for (const GPUStateName& row : g_GPUSamplerStateNames) {
        const size_t length = std::strlen(row.key);
        // A sampler key only has to begin with the name, and the rest is read as the stage: the
        // name plus "3" sets stage 3, the bare name stage 0. The first row that fits takes the
        // key, so row order matters if one name begins another. A key that fits no row is ignored.
        if (std::strncmp(key, row.key, length) != 0) continue;
        g_GPUState.SetSamplerState(StageNumber(key + length), row.id, StateWord(value, row.kind));
        return;
    }
}

BUILTIN(gpu_set_state)
{
    SetReal(result, -1);
    if (argc != 1) {
        Refuse("gpu_set_state() - wrong number of arguments - should take ds_map");
        return;
    }
    DS_Lock();
    const CDS_Map* map = DS_GetMap(Arg_GetInt32(args, 0));
    if (!map) {
        // Released before the error is reported, so that this way out does not keep the lock.
        DS_Unlock();
        Refuse("gpu_set_state() - ds_map index is invalid");
        return;
    }
    // Only the states named in the map change, so a map with two entries leaves all others as they
    // are. Keys that are not strings are passed over.
    map->ForEach([](const DSMapEntry* entry) {
        if (ScriptValue_Kind(&entry->key) == VALUE_STRING)
            if (const char* key = ScriptValue_GetStringPtr(&entry->key)) WriteNamedState(key, &entry->value);
        return true;
    });
    DS_Unlock();
}

// The same three fields as Function3DRow, for a table that is walked by its own loop at the end.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // -1 for the builtins with an array form, which take either one array or the full list and so
    // count their arguments themselves.
    int32_t argumentCount;
};

// The template numbers are row positions in the tables above and must be kept in step with them by
// hand. Setters and getters differ: the cull mode is F_SetRender<7> but F_GetRender<4>. Several
// builtins appear under two spellings, such as texfilter and tex_filter, which share one function.
const Registration kGPUBuiltins[] = {
    {"gpu_set_blendenable", F_SetRender<0>, 1},
    {"gpu_set_ztestenable", F_SetRender<1>, 1},
    {"gpu_set_zfunc", F_SetRender<2>, 1},
    {"gpu_set_zwriteenable", F_SetRender<3>, 1},
    {"gpu_set_alphatestenable", F_SetRender<4>, 1},
    {"gpu_set_alphatestref", F_SetRender<5>, 1},
    {"gpu_set_alphatestfunc", F_SetRender<6>, 1},
    {"gpu_set_cullmode", F_SetRender<7>, 1},
    {"gpu_set_blendmode", F_gpu_set_blendmode, 1},
    {"gpu_set_blendmode_ext", F_gpu_set_blendmode_ext, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_gpu_set_blendmode_ext_sepalpha, -1},
    {"gpu_set_colorwriteenable", F_gpu_set_colourwriteenable, -1},
    {"gpu_set_colourwriteenable", F_gpu_set_colourwriteenable, -1},
    {"gpu_set_fog", F_gpu_set_fog, -1},
    {"gpu_set_texfilter", F_SetSampler<0>, 1},
    {"gpu_set_tex_filter", F_SetSampler<0>, 1},
    {"gpu_set_texfilter_ext", F_SetSamplerExt<0>, 2},
    {"gpu_set_tex_filter_ext", F_SetSamplerExt<0>, 2},
    {"gpu_set_texrepeat", F_SetSampler<1>, 1},
    {"gpu_set_tex_repeat", F_SetSampler<1>, 1},
    {"gpu_set_texrepeat_ext", F_SetSamplerExt<1>, 2},
    {"gpu_set_tex_repeat_ext", F_SetSamplerExt<1>, 2},
    {"gpu_set_tex_mip_filter", F_SetSampler<2>, 1},
    {"gpu_set_tex_mip_filter_ext", F_SetSamplerExt<2>, 2},
    {"gpu_set_tex_mip_bias", F_SetSampler<3>, 1},
    {"gpu_set_tex_mip_bias_ext", F_SetSamplerExt<3>, 2},
    {"gpu_set_tex_min_mip", F_SetSampler<4>, 1},
    {"gpu_set_tex_min_mip_ext", F_SetSamplerExt<4>, 2},
    {"gpu_set_tex_max_mip", F_SetSampler<5>, 1},
    {"gpu_set_tex_max_mip_ext", F_SetSamplerExt<5>, 2},
    {"gpu_set_tex_max_aniso", F_SetSampler<6>, 1},
    {"gpu_set_tex_max_aniso_ext", F_SetSamplerExt<6>, 2},
    {"gpu_set_tex_mip_enable", F_SetSampler<7>, 1},
    {"gpu_set_tex_mip_enable_ext", F_SetSamplerExt<7>, 2},
    {"gpu_get_blendenable", F_GetRender<0>, 0},
    {"gpu_get_ztestenable", F_GetRender<1>, 0},
    {"gpu_get_zfunc", F_GetRender<2>, 0},
    {"gpu_get_zwriteenable", F_GetRender<3>, 0},
    {"gpu_get_fog", F_gpu_get_fog, 0},
    {"gpu_get_cullmode", F_GetRender<4>, 0},
    {"gpu_get_blendmode", F_gpu_get_blendmode, 0},
    {"gpu_get_blendmode_ext", F_gpu_get_blendmode_ext, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_gpu_get_blendmode_ext_sepalpha, 0},
    {"gpu_get_blendmode_src", F_GetRender<5>, 0},
    {"gpu_get_blendmode_dest", F_GetRender<6>, 0},
    {"gpu_get_blendmode_srcalpha", F_GetRender<7>, 0},
    {"gpu_get_blendmode_destalpha", F_GetRender<8>, 0},
    {"gpu_get_colorwriteenable", F_gpu_get_colourwriteenable, 0},
    {"gpu_get_colourwriteenable", F_gpu_get_colourwriteenable, 0},
    {"gpu_get_alphatestenable", F_GetRender<9>, 0},
    {"gpu_get_alphatestref", F_GetRender<10>, 0},
    {"gpu_get_alphatestfunc", F_GetRender<11>, 0},
    {"gpu_get_texfilter", F_GetSampler<0>, 0},
    {"gpu_get_tex_filter", F_GetSampler<0>, 0},
    {"gpu_get_texfilter_ext", F_GetSamplerExt<0>, 1},
    {"gpu_get_tex_filter_ext", F_GetSamplerExt<0>, 1},
    {"gpu_get_texrepeat", F_GetSampler<1>, 0},
    {"gpu_get_tex_repeat", F_GetSampler<1>, 0},
    {"gpu_get_texrepeat_ext", F_GetSamplerExt<1>, 1},
    {"gpu_get_tex_repeat_ext", F_GetSamplerExt<1>, 1},
    {"gpu_get_tex_mip_filter", F_GetSampler<2>, 0},
    {"gpu_get_tex_mip_filter_ext", F_GetSamplerExt<2>, 1},
    {"gpu_get_tex_mip_bias", F_GetSampler<3>, 0},
    {"gpu_get_tex_mip_bias_ext", F_GetSamplerExt<3>, 1},
    {"gpu_get_tex_min_mip", F_GetSampler<4>, 0},
    {"gpu_get_tex_min_mip_ext", F_GetSamplerExt<4>, 1},
    {"gpu_get_tex_max_mip", F_GetSampler<5>, 0},
    {"gpu_get_tex_max_mip_ext", F_GetSamplerExt<5>, 1},
    {"gpu_get_tex_max_aniso", F_GetSampler<6>, 0},
    {"gpu_get_tex_max_aniso_ext", F_GetSamplerExt<6>, 1},
    {"gpu_get_tex_mip_enable", F_GetSampler<7>, 0},
    {"gpu_get_tex_mip_enable_ext", F_GetSamplerExt<7>, 1},
    {"gpu_push_state", F_gpu_push_state, 0},
    {"gpu_pop_state", F_gpu_pop_state, 0},
    {"gpu_get_state", F_gpu_get_state, 0},
    {"gpu_set_state", F_gpu_set_state, 1},
};

} // namespace

void Function_RegisterGPUState()
{
    // Goes through the table from top to bottom, so a builtin is added, renamed or moved by
    // editing its row alone.
    for (const Registration& r : kGPUBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
