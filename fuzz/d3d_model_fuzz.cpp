// 3D model texts over arbitrary bytes, through d3d_model_load_buffer on the Null graphics
// back end: no more commands than the bytes hold lines, the same commands after a save
// to the buffer form and a load back, and small models replayed into their recorded
// batch and drawn.
#include "DataFileFuzz.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Graphics/Function_3D.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
int32_t Index(const char* name)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) std::abort();
    return index;
}

void Call(int32_t index, std::initializer_list<double> numbers)
{
    ScriptValue values[5] = {};
    ScriptValue* args[5] = {&values[0], &values[1], &values[2], &values[3], &values[4]};
    int32_t count = 0;
    for (double n : numbers) ScriptValue_SetReal(&values[count++], n);
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    Function_CallByIndex(nullptr, nullptr, &result, count, index, args);
    ScriptValue_Release(&result);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), Function_Register3D(), true);
    (void)ready;
    static const int32_t loadBuffer = Index("d3d_model_load_buffer"), saveBuffer = Index("d3d_model_save_buffer"),
                         draw = Index("d3d_model_draw");
    if (size > (1u << 20)) return 0;

    auto* bytes = static_cast<uint8_t*>(Memory_Alloc(uint32_t(size ? size : 1), __FILE__, __LINE__, false));
    if (size) std::memcpy(bytes, data, size);
    const int source = Buffer_CreateFromMemory(bytes, int(size), true);
    const int32_t model = Model3D_Create(), copy = Model3D_Create();
    Call(loadBuffer, {double(model), double(source)});
    const std::vector<C3DModelCommand>& commands = Model3D_Get(model)->m_commands;
    // Every command is a line after the two first ones, and lines take two bytes at least.
    if (commands.size() > size / 2) std::abort();

    const int saved = Buffer_Create(64, buffer_grow, 1);
    Call(saveBuffer, {double(model), double(saved)});
    Call(loadBuffer, {double(copy), double(saved)});
    const std::vector<C3DModelCommand>& again = Model3D_Get(copy)->m_commands;
    if (again.size() != commands.size()) std::abort();
    for (size_t i = 0; i < commands.size(); i++)
        if (again[i].kind != commands[i].kind) std::abort();

    // Each command draws a few thousand vertices at most; small models are drawn.
    if (commands.size() <= 16) {
        Graphics_StartFrame();
        for (double texture : {-1.0, 0.0, 20000.0}) Call(draw, {double(model), 1, 2, 3, texture});
        Graphics_EndFrame(false);
    }
    Model3D_FreeAll();
    Buffer_Delete(saved);
    Buffer_Delete(source);
    Error_ResetState();
    return 0;
}
