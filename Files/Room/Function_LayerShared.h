// What the layer builtin files share: the rules every layer builtin keeps (default before
// the count test, count messages as errors, the target room, layers by name or id,
// lookup warnings on the debug console) and the registration of each file's names.
#pragma once

#include "Files/Code/Function.h"

#include <cstddef>
#include <cstdint>

class CInstance;
class CRoom;
struct CLayer;
struct CLayerElement;
struct ScriptValue;

#define LAYER_BUILTIN(name) \
    void name(ScriptValue* result, [[maybe_unused]] CInstance* self, CInstance*, int32_t argc, ScriptValue* args)

// Sets the default result, then tests the count: false (after the message, as a
// non-fatal error) when the call must stop.
bool LayerArgs_Begin(ScriptValue* result, double defaultResult, int32_t argc, int32_t wanted, const char* message);
// The usual count message: "<name>() - wrong number of arguments".
bool LayerArgs_BeginNamed(ScriptValue* result, double defaultResult, int32_t argc, int32_t wanted, const char* name);
// A failed lookup: the text on the debug console, nothing when null.
void LayerArgs_Warn(const char* text);
// The layer named by argument i in the room: by name for a text, else by id.
CLayer* LayerArgs_FindLayer(CRoom* room, const ScriptValue* args, int32_t i);
// The result as a new one-row array of reals (no rows when empty).
void LayerArgs_ReturnReals(ScriptValue* result, const double* values, int32_t count);

struct LayerRegistration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};
void LayerArgs_Register(const LayerRegistration* rows, size_t count);
template <size_t N>
void LayerArgs_Register(const LayerRegistration (&rows)[N])
{
    LayerArgs_Register(rows, N);
}

// Each file's names, in registration order.
void LayerBuiltins_RegisterLayers();
void LayerBuiltins_RegisterInstances();
void LayerBuiltins_RegisterElements();
void LayerBuiltins_RegisterTilemapElements();
void LayerBuiltins_RegisterTilemaps();
