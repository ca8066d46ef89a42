// Virtual keys: on-screen rectangles in GUI coordinates that act as a key or a mouse
// button while the input event snapshot has an active point on them; read from
// options.ini, kept in saved games, drawn as white quads when visible.
#include "Files/IO/IO_Internal.h"

#include "Files/Base/IniFile.h"
#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Conversion.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/IO/Platform.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Tests the active points of the input event snapshot against a table of rectangles and raises the
// step-side key or mouse flags of the slots they hit. EnsureTable has to run first, since
// updating, drawing and slot lookup do nothing while g_count is 0. The hits of one update are kept
// for the next, so press, hold and release come from comparing two steps. A load reads all its
// data before the step it returns replaces the table.
constexpr int32_t kSaveMagic = 852;

VirtualKey g_keys[IO_VIRTUAL_KEY_SLOTS];
int32_t g_count = 0;
// Bit i is set if slot i was hit in the last update.
uint32_t g_previousMask = 0;
std::string g_texture; // read from options.ini, kept, not drawn

// options.ini is read before input starts: the first of the two makes the table.
void EnsureTable()
{
    // An existing table is left alone, so a later IO_InitVirtualKeys does not wipe the keys read
    // from options.ini.
    if (g_count) return;
    std::memset(g_keys, 0, sizeof g_keys);
    for (int32_t i = 0; i < IO_VIRTUAL_KEY_SLOTS; i++) g_keys[i].index = uint16_t(i);
    g_count = IO_VIRTUAL_KEY_SLOTS;
    g_previousMask = 0;
}

// Sets at most one flag and clears none: a new hit is a press, a continued hit a hold, a lost hit
// a release. On the step of the press only the pressed flag is raised, not down.
void RaiseFlags(uint8_t* down, uint8_t* pressed, uint8_t* released, bool hit, bool changed)
{
    if (hit && changed) *pressed = 1;
    else if (hit) *down = 1;
    else if (changed) *released = 1;
}

// A key text of options.ini: "VK_" names a constant, "MB_" and blanks give 0, any other
// text its first character.
int32_t KeyFromText(const char* text)
{
    // The low byte is kept, so a constant gives 0-255. An unknown name gives 0, which means no
    // key.
    if (std::strncmp(text, "VK_", 3) == 0) {
        ScriptValue* value = Code_Constant_Find(text);
        return value ? ScriptValue_ToInt32(value) & 0xFF : 0;
    }
    // The test for > 0 keeps bytes from 0x80 up, negative where char is signed, from counting as
    // blanks; the cast below makes them 128-255.
    if (std::strncmp(text, "MB_", 3) == 0 || *text == '\0' || (*text > 0 && *text <= ' ')) return 0;
    return static_cast<unsigned char>(*text);
}

int32_t ButtonFromText(const char* text)
{
    if (std::strncmp(text, "MB_", 3) != 0) return 0;
    ScriptValue* value = Code_Constant_Find(text);
    return value ? ScriptValue_ToInt32(value) & 0xFF : 0;
}

void Put(IBuffer* buffer, int type, int32_t number)
{
    ScriptValue_SetReal(&buffer->m_scratch, number);
    buffer->Write(type, &buffer->m_scratch);
}

// Leaves out untouched on failure, which is a nonzero read result or a value that did not arrive
// as a 32-bit integer.
bool Get(IBuffer* buffer, int type, int32_t* out)
{
    ScriptValue* scratch = &buffer->m_scratch;
    if (buffer->Read(type, scratch) != 0 || ScriptValue_Kind(scratch) != VALUE_INT32) return false;
    *out = scratch->i32;
    return true;
}

// The field order must match IO_SaveVirtualKeys. A failure part way leaves the slot half filled,
// so the caller has to drop it.
bool ReadSlot(IBuffer* buffer, VirtualKey* slot)
{
    int32_t flags = 0, index = 0;
    if (!Get(buffer, buffer_s16, &flags) || !Get(buffer, buffer_s16, &index)) return false;
    // The save wrote this as a signed 16-bit number; the cast turns -32768 back into 0x8000.
    slot->flags = uint16_t(flags);
    slot->index = uint16_t(index);
    int32_t* fields[] = {&slot->x, &slot->y, &slot->right, &slot->bottom, &slot->w,
                         &slot->h, &slot->u, &slot->v,     &slot->key,    &slot->button};
    for (int32_t* field : fields)
        if (!Get(buffer, buffer_s32, field)) return false;
    return true;
}
} // namespace

void IO_InitVirtualKeys() { EnsureTable(); }

void IO_FreeVirtualKeys()
{
    // A zero count alone marks the table as gone; the slots keep their bytes until EnsureTable
    // clears them.
    g_count = 0;
    g_previousMask = 0;
    g_texture.clear();
}

int32_t IO_VirtualKeyCount() { return g_count; }

// Also null for any slot before the table exists, because g_count is then 0.
VirtualKey* IO_GetVirtualKey(int32_t slot) { return slot >= 0 && slot < g_count ? &g_keys[slot] : nullptr; }

// Free means that the whole flags word is 0, not just the in-use bit.
int32_t IO_FindFreeVirtualKey()
{
    for (int32_t i = 0; i < g_count; i++)
        if (g_keys[i].flags == 0) return i;
    return -1;
}

void IO_DeleteVirtualKey(int32_t slot)
{
    if (VirtualKey* key = IO_GetVirtualKey(slot)) key->flags = 0;
}

void IO_DeleteAllVirtualKeys()
{
    for (int32_t i = 0; i < g_count; i++) g_keys[i].flags = 0;
}

void IO_UpdateVirtualKeys()
{
    if (!g_count) return;
    float m[16];
    Platform_WindowToGuiMatrix(m);
    uint32_t hit = 0;
    for (InputEventRecord& record : g_IOEventSnapshot) {
        if (record.state >= 0) continue;
        // The matrix is column-major, with the translation in m[12] and m[13]. The cast drops the
        // fraction, so 10.7 is tested as 10.
        auto px = int32_t(m[0] * float(record.x) + m[4] * float(record.y) + m[12]);
        auto py = int32_t(m[1] * float(record.x) + m[5] * float(record.y) + m[13]);
        // Only slots 0-31 have a bit in the mask.
        for (int32_t i = 0; i < g_count && i < 32; i++) {
            const VirtualKey& k = g_keys[i];
            // Left and top edges are inside, right and bottom are not: x 10 with width 20 covers
            // 10-29, so two adjoining keys never share a point. Overlapping keys are all hit.
            if ((k.flags & VIRTUAL_KEY_IN_USE) && k.x <= px && px < k.right && k.y <= py && py < k.bottom)
                hit |= 1u << i;
        }
        // The point is used up even if it hit nothing, so later readers of this snapshot no longer
        // see it as active.
        record.state = 0;
    }

    // With a previous mask of 011 and hits of 110, changed is 101: slot 0 is released, slot 1 held
    // and slot 2 pressed.
    uint32_t changed = g_previousMask ^ hit;
    for (int32_t i = 0; i < g_count && i < 32; i++) {
        const VirtualKey& k = g_keys[i];
        if (!(k.flags & VIRTUAL_KEY_IN_USE)) continue;
        bool isHit = (hit >> i) & 1;
        bool isChanged = (changed >> i) & 1;
        // A nonzero key takes precedence over the button. One outside 1-255 raises nothing, which
        // keeps the index within the 256-entry arrays.
        if (k.key != 0) {
            if (k.key > 0 && k.key < 256)
                RaiseFlags(&g_IOStep.keys.down[k.key], &g_IOStep.keys.pressed[k.key], &g_IOStep.keys.released[k.key],
                           isHit, isChanged);
        } else if (k.button >= 1 && k.button <= 3) {
            // Device 0 owns the first three entries of the mouse arrays, so the button number less
            // one is the index.
            int32_t b = k.button - 1;
            RaiseFlags(&g_IOStep.mouseDown[b], &g_IOStep.mousePressed[b], &g_IOStep.mouseReleased[b], isHit, isChanged);
        }
    }
    g_previousMask = hit;
}

void IO_DrawVirtualKeys()
{
    int32_t count = 0;
    for (int32_t i = 0; i < g_count; i++)
        if (g_keys[i].flags & VIRTUAL_KEY_VISIBLE) count++;
    if (!count) return;

    int32_t windowWidth = 0, windowHeight = 0;
    Platform_GetWindowSize(&windowWidth, &windowHeight);
    int32_t guiWidth = g_PlatformDisplay.guiWidth >= 0 ? g_PlatformDisplay.guiWidth : windowWidth;
    int32_t guiHeight = g_PlatformDisplay.guiHeight >= 0 ? g_PlatformDisplay.guiHeight : windowHeight;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Platform_GetApplicationPosition(&x1, &y1, &x2, &y2);
    // The left margin x1 is taken to be the same on the right. A window of 1280, x1 of 160 and GUI
    // width of 480 give (1280 - 320) / 480 = 2, so GUI x 100 is drawn at 360. A GUI size of 0
    // counts as 1 to avoid a division by zero.
    float sx = float(windowWidth - 2 * x1) / float(guiWidth ? guiWidth : 1);
    float sy = float(windowHeight - 2 * y1) / float(guiHeight ? guiHeight : 1);

    Graphics_BeginWindowSpace();
    for (int32_t i = 0; i < g_count; i++) {
        const VirtualKey& k = g_keys[i];
        if (!(k.flags & VIRTUAL_KEY_VISIBLE)) continue;
        const float left = float(k.x) * sx + float(x1), top = float(k.y) * sy + float(y1);
        Graphics_DrawPlainQuad(left, top, float(k.right) * sx + float(x1), float(k.bottom) * sy + float(y1), 0.5f,
                               0xFFFFFFFF);
    }
    Graphics_EndWindowSpace();
}

void IO_ReadVirtualButtons(CIniFile* ini)
{
    if (!ini) return;
    EnsureTable();
    int32_t buttons = ini->ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    if (const IniKey* texture = ini->FindKey("IO_VIRTUAL_BUTTONS", "TEXTURE")) g_texture = texture->value;
    for (int32_t n = 0; n < buttons; n++) {
        int32_t slot = IO_FindFreeVirtualKey();
        // Every later entry would find the table full as well.
        if (slot < 0) break;
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", n);
        VirtualKey& k = g_keys[slot];
        k.x = ini->ReadInt(section, "X", 0);
        k.y = ini->ReadInt(section, "Y", 0);
        k.w = ini->ReadInt(section, "W", 0);
        k.h = ini->ReadInt(section, "H", 0);
        k.u = ini->ReadInt(section, "U", 0);
        k.v = ini->ReadInt(section, "V", 0);
        // Hit tests and drawing use right and bottom, not w and h, so these must be kept in step
        // with them.
        k.right = k.x + k.w;
        k.bottom = k.y + k.h;
        k.key = KeyFromText(ini->ReadString(section, "KEY", ""));
        k.button = ButtonFromText(ini->ReadString(section, "BUTTON", ""));
        // Without a nonzero flags word the next round would find this same slot free and overwrite
        // it.
        k.flags = VIRTUAL_KEY_IN_USE;
    }
}

void IO_SaveVirtualKeys(IBuffer* buffer)
{
    Put(buffer, buffer_s32, kSaveMagic);
    Put(buffer, buffer_s32, g_count);
    // Free slots are written too, so each key returns to the same slot number on load.
    for (int32_t i = 0; i < g_count; i++) {
        const VirtualKey& k = g_keys[i];
        Put(buffer, buffer_s16, int16_t(k.flags));
        Put(buffer, buffer_s16, int16_t(k.index));
        for (int32_t field : {k.x, k.y, k.right, k.bottom, k.w, k.h, k.u, k.v, k.key, k.button})
            Put(buffer, buffer_s32, field);
    }
}

// Changes nothing itself. A wrong magic number, a negative count or a slot that cannot be read
// gives an empty step, and the current table stays.
SaveStep IO_LoadVirtualKeys(IBuffer* buffer)
{
    int32_t magic = 0, count = 0;
    if (!Get(buffer, buffer_s32, &magic) || magic != kSaveMagic) return {};
    if (!Get(buffer, buffer_s32, &count) || count < 0) return {};
    // The table keeps its 128 slots: slots saved past them are read and dropped.
    std::vector<VirtualKey> kept;
    VirtualKey slot{};
    for (int32_t i = 0; i < count; i++) {
        if (!ReadSlot(buffer, &slot)) return {};
        if (i < IO_VIRTUAL_KEY_SLOTS) kept.push_back(slot);
    }
    // The slots are captured by value because the step outlives this function's locals.
    return [kept] {
        std::memset(g_keys, 0, sizeof g_keys);
        if (!kept.empty()) std::memcpy(g_keys, kept.data(), kept.size() * sizeof(VirtualKey));
        g_count = int32_t(kept.size());
    };
}
