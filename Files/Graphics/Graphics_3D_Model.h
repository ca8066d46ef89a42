// 3D models: recorded lists of legacy 3D drawing commands, drawn through the graphics
// recorder once per texture and from its vertex buffers after that, and their text
// form in files and buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CRecordedBatch;
class IBuffer;

// Kinds: 0 primitive begin (p1 the primitive kind), 1 end, 2-9 the vertex forms (kind −
// 2 has bit 0 for a colour, bit 1 for u and v, bit 2 for a normal, the numbers in the
// order x, y, z, normal, u, v, colour, alpha), 10 block, 11 cylinder, 12 cone,
// 13 ellipsoid, 14 wall, 15 floor (corners, hrepeat, vrepeat, then closed and steps for
// 11 and 12, steps for 13).
enum : int32_t {
    MODEL_BEGIN = 0,
    MODEL_END = 1,
    MODEL_VERTEX = 2,
    MODEL_VERTEX_LAST = 9,
    MODEL_BLOCK = 10,
    MODEL_CYLINDER = 11,
    MODEL_CONE = 12,
    MODEL_ELLIPSOID = 13,
    MODEL_WALL = 14,
    MODEL_FLOOR = 15,
};

struct C3DModelCommand {
    int32_t kind = 0;
    // Floats, but for the integer fields (colours, closed, steps).
    union Field {
        float f;
        int32_t i;
    } p[10] = {};
};

// How many numbers a kind takes (0 for an unknown kind), and which of them are integers.
int32_t Model3D_FieldCount(int32_t kind);
bool Model3D_IsIntegerField(int32_t kind, int32_t field);
// Runs one command through the builder: shapes and begin with the texture given.
void Model3D_RunCommand(const C3DModelCommand& command, intptr_t texture);

class C3DModel {
public:
    C3DModel();
    ~C3DModel();
    C3DModel(const C3DModel&) = delete;
    C3DModel& operator=(const C3DModel&) = delete;

    // Every command and every recorded batch goes.
    void Clear();
    // Replays the commands into a batch the first time the texture is drawn, then
    // submits that batch at (x, y, z).
    void Draw(float x, float y, float z, intptr_t texture);

    std::vector<C3DModelCommand> m_commands;
    std::vector<std::unique_ptr<CRecordedBatch>> m_batches;
};

// The model table: an index is a model's id; destroyed models leave their slot empty.
int32_t Model3D_Create();
// Null for an index outside the table or an empty slot.
C3DModel* Model3D_Get(int32_t index);
void Model3D_Destroy(int32_t index);
// Every model (graphics shutdown).
void Model3D_FreeAll();

// The text form: "100", the command count, then a line per command (the kind and ten
// numbers with four decimals). Files are written whole through the save area with line
// feeds; a buffer gets each line as a zero-terminated text at its position, which then
// goes back to the start.
bool Model3D_SaveFile(const C3DModel& model, const char* name);
void Model3D_SaveBuffer(const C3DModel& model, IBuffer* buffer);
// False, with the model untouched and the reason on the debug console, when the file
// is in neither the save area nor the program folder.
bool Model3D_LoadFile(C3DModel* model, const char* name);
// Clears the model and reads the text form from the start of the bytes: CR, LF and
// zero bytes end lines; a first line other than "100" leaves the model empty, and
// commands stop at the count or at the end of the bytes.
void Model3D_ReadText(C3DModel* model, const uint8_t* data, size_t size);
