// String entries of compiled code.
#include "Files/Code/CodeString.h"

#include "Files/Code/Value.h"
#include "Platform/MemoryManager.h"

#include <cstring>

// Both functions build a new text under the "string copy" memory tag, one as the counted string of
// a value, the other as a plain joined text.
void ScriptValue_SetFromCountedString(ScriptValue* value, const CountedString* source)
{
    Memory_PushTag("string copy");
    CountedString* copy = source && source->text ? CountedString_Create(source->text, source->length)
                                                 : CountedString_Create(nullptr, 0);
    Memory_PopTag();
    // The copy exists before this release, because the source may be the very string the value
    // holds.
    ScriptValue_Release(value);
    value->flags = 0;
    value->str = copy;
    value->kind = VALUE_STRING;
}

char* String_Concat(const char* a, const char* b)
{
    if (!a && !b) return nullptr;
    if (!a || !b) return String_Duplicate(a ? a : b);
    size_t lengthA = std::strlen(a);
    size_t lengthB = std::strlen(b);
    Memory_PushTag("string copy");
    auto* text = static_cast<char*>(
        Memory_Alloc(uint32_t(lengthA + lengthB + 1), "Files\\Code\\VM_Exec", __LINE__, false));
    Memory_PopTag();
    std::memcpy(text, a, lengthA);
    // Copying lengthB + 1 bytes brings b's terminator along: "ab" and "c" fill 4 bytes.
    std::memcpy(text + lengthA, b, lengthB + 1);
    return text;
}
