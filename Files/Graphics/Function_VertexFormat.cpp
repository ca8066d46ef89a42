// The vertex format builtins: one format built at a time from its elements, then
// entered in the format table under its id.
#include "Files/Graphics/Function_Vertex.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/VertexFormat.h"

#include <string>

namespace {

#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

void Report(const char* message) { Error_ReportWithCallStack(message, false); }

CVertexFormat* g_building = nullptr;
// The bit the next element takes; 0 once 32 elements were added or when none is built.
uint32_t g_nextBit = 0;

// Adds an element to the format being built, after refusing with the add's own texts
// when there is none or when it is full.
void AddElement(const char* name, int32_t type, int32_t usage)
{
    if (!g_building) {
        Report((std::string(name) + "(): haven't started a new format.").c_str());
        return;
    }
    if (g_nextBit == 0) {
        Report((std::string(name) + "(): Too many elements").c_str());
        return;
    }
    g_building->AddElement(type, usage, g_nextBit);
    g_nextBit <<= 1;
}

BUILTIN(vertex_format_begin)
{
    SetReal(result, -1);
    if (argc != 0) {
        Report("vertex_format_begin(): Illegal argument count");
        return;
    }
    if (g_building) {
        Report("vertex_format_begin(): Can't start a new format, still creating another one.");
        return;
    }
    g_building = new CVertexFormat;
    g_nextBit = 1;
}

// The fixed-kind adds, each refusing with its own name.
struct FixedAdd {
    const char* name;
    int32_t type;
    int32_t usage;
};
constexpr FixedAdd kFixedAdds[] = {
    {"vertex_format_add_position", VERTEX_TYPE_FLOAT2, VERTEX_USAGE_POSITION},
    {"vertex_format_add_position_3d", VERTEX_TYPE_FLOAT3, VERTEX_USAGE_POSITION},
    {"vertex_format_add_colour", VERTEX_TYPE_COLOUR, VERTEX_USAGE_COLOUR},
    {"vertex_format_add_normal", VERTEX_TYPE_FLOAT3, VERTEX_USAGE_NORMAL},
    {"vertex_format_add_textcoord", VERTEX_TYPE_FLOAT2, VERTEX_USAGE_TEXCOORD},
};

template <int I> void F_AddFixed(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    SetReal(result, -1);
    AddElement(kFixedAdds[I].name, kFixedAdds[I].type, kFixedAdds[I].usage);
}

// Refuses, like the fixed adds, with no format open and past 32 elements.
BUILTIN(vertex_format_add_custom)
{
    SetReal(result, -1);
    if (argc != 2) return;
    const int32_t type = Arg_GetInt32(args, 0);
    const int32_t usage = Arg_GetInt32(args, 1);
    if (type < VERTEX_TYPE_FLOAT1 || type > VERTEX_TYPE_UBYTE4) {
        Report("vertex_format_add_custom(): illegal types");
        return;
    }
    if (usage < 1 || usage > 14) {
        Report("vertex_format_add_custom(): illegal usage");
        return;
    }
    AddElement("vertex_format_add_custom", type, usage);
}

BUILTIN(vertex_format_end)
{
    SetReal(result, -1);
    if (!g_building) {
        Report("vertex_format_end(): Can't end format, you haven't started one yet.");
        return;
    }
    SetReal(result, VertexFormat_AddToTable(g_building));
    g_building = nullptr;
    g_nextBit = 0;
}

BUILTIN(vertex_format_delete)
{
    SetReal(result, -1);
    if (argc == 1) VertexFormat_Delete(uint32_t(Arg_GetInt32(args, 0)));
}

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const Registration kFormatBuiltins[] = {
    {"vertex_format_begin", F_vertex_format_begin, 0},
    {"vertex_format_add_position", F_AddFixed<0>, 0},
    {"vertex_format_add_position_3d", F_AddFixed<1>, 0},
    {"vertex_format_add_colour", F_AddFixed<2>, 0},
    {"vertex_format_add_color", F_AddFixed<2>, 0},
    {"vertex_format_add_normal", F_AddFixed<3>, 0},
    {"vertex_format_add_textcoord", F_AddFixed<4>, 0},
    {"vertex_format_add_texcoord", F_AddFixed<4>, 0},
    {"vertex_format_add_custom", F_vertex_format_add_custom, 2},
    {"vertex_format_end", F_vertex_format_end, 0},
    {"vertex_format_delete", F_vertex_format_delete, 1},
};

} // namespace

void Function_RegisterVertexFormats()
{
    // A format left open by an earlier run of the registry is dropped.
    delete g_building;
    g_building = nullptr;
    g_nextBit = 0;
    for (const Registration& r : kFormatBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
