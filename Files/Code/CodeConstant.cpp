// Named constants: one table of names and values in the order they were added; later
// entries win every lookup.
#include "Files/Code/CodeConstant.h"

#include "Files/Code/Value.h"
#include "Host/Dialog/Dialog.h"
#include "Platform/MemoryManager.h"

#include <cstdio>
#include <cstring>

namespace {
char** g_names = nullptr;
ScriptValue* g_values = nullptr;
int32_t g_count = 0;
// Entries the arrays have room for: they grow by doubling, so that filling the table at
// start-up copies it a few times rather than once per entry.
int32_t g_capacity = 0;

bool IsNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameByte(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
// Control bytes, the space and every byte of 0x80 and above.
bool IsTrimmed(char c) { return static_cast<signed char>(c) <= 32; }

int CompareIgnoringCase(const char* a, const char* b)
{
    for (;; a++, b++) {
        int ca = (*a >= 'A' && *a <= 'Z') ? *a + 32 : static_cast<unsigned char>(*a);
        int cb = (*b >= 'A' && *b <= 'Z') ? *b + 32 : static_cast<unsigned char>(*b);
        if (ca != cb || !ca) return ca - cb;
    }
}
} // namespace

void Code_Constant_Add(const char* name, const ScriptValue* value)
{
    if (g_count == g_capacity) {
        g_capacity = g_capacity ? 2 * g_capacity : 64;
        const auto capacity = uint32_t(g_capacity);
        Memory_ReallocInPlace(reinterpret_cast<void**>(&g_names), capacity * uint32_t(sizeof(char*)),
                              "Files\\Code\\Code_Constant", 74);
        Memory_ReallocInPlace(reinterpret_cast<void**>(&g_values), capacity * uint32_t(sizeof(ScriptValue)),
                              "Files\\Code\\Code_Constant", 75);
    }
    g_names[g_count] = String_Duplicate(name);
    Op_CopyValue(&g_values[g_count], value);
    g_count++;
}

void Code_Constant_AddReal(const char* name, double value)
{
    ScriptValue real{};
    real.real = value;
    real.kind = VALUE_REAL;
    Code_Constant_Add(name, &real);
}

bool Code_Constant_IsValidName(const char* text)
{
    if (!text || !IsNameStart(static_cast<unsigned char>(text[0]))) return false;
    for (const char* p = text + 1; *p; p++)
        if (!IsNameByte(static_cast<unsigned char>(*p))) return false;
    return true;
}

bool Code_Constant_Define(const char* text)
{
    if (!text) text = "";
    const char* start = text;
    const char* end = text + std::strlen(text);
    while (start < end && IsTrimmed(*start)) start++;
    while (end > start && IsTrimmed(end[-1])) end--;
    size_t length = size_t(end - start);
    auto* name = static_cast<char*>(Memory_Alloc(uint32_t(length) + 1, "Files\\Code\\Code_Constant", __LINE__, false));
    std::memcpy(name, start, length);
    name[length] = '\0';

    bool valid = Code_Constant_IsValidName(name);
    if (valid) {
        Code_Constant_AddReal(name, 0.0);
    } else {
        char message[1024];
        std::snprintf(message, sizeof message, "Constant name %s  is not valid.", name);
        Host::Dialog_MessageBox(message, "", Host::MB_OK | Host::MB_TOPMOST);
    }
    Memory_Free(name);
    return valid;
}

bool Code_Constant_Prepare(const char* const* names, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        if (!Code_Constant_Define(names[i])) return false;
    return true;
}

bool Code_Constant_CopyValue(const char* name, ScriptValue* out)
{
    if (!name) return false;
    for (int32_t i = g_count - 1; i >= 0; i--)
        if (std::strcmp(g_names[i], name) == 0) {
            ScriptValue_Release(out);
            Op_CopyValue(out, &g_values[i]);
            return true;
        }
    return false;
}

ScriptValue* Code_Constant_Find(const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = g_count - 1; i >= 0; i--)
        if (CompareIgnoringCase(g_names[i], name) == 0) return &g_values[i];
    return nullptr;
}

void Code_Constant_FreeAll()
{
    if (g_names)
        for (int32_t i = 0; i < g_count; i++) {
            Memory_Free(g_names[i]);
            ScriptValue_SetUndefined(&g_values[i]);
        }
    Memory_Free(g_names);
    Memory_Free(g_values);
    g_names = nullptr;
    g_values = nullptr;
    g_count = 0;
    g_capacity = 0;
}

int32_t Code_Constant_Count() { return g_count; }

const char* Code_Constant_GetName(int32_t index) { return index >= 0 && index < g_count ? g_names[index] : nullptr; }

const ScriptValue* Code_Constant_GetValue(int32_t index)
{
    return index >= 0 && index < g_count ? &g_values[index] : nullptr;
}
