// The UTF-8 toolkit and string cores over arbitrary bytes, every text in a block of
// exactly its size, so a read past a terminator reaches the sanitizer. The first zero
// byte splits the input into a needle and a text.
#include "Files/Base/Utf8.h"
#include "Files/Function/StringCore.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {
std::unique_ptr<char[]> Exact(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    return text;
}

void Use(char* block, const int32_t& length)
{
    if (block && int32_t(std::strlen(block)) > length) __builtin_trap();
    Memory_Free(block);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t needleSize = split ? size_t(split - data) : 0;
    size_t textOffset = split ? needleSize + 1 : 0;
    auto needle = Exact(data, needleSize);
    auto text = Exact(data + textOffset, size - textOffset);
    const char* s = text.get();
    const char* sub = needle.get();

    int32_t codePoints = Utf8_Length(s);
    for (const char* p = s; *p;) Utf8_GetChar(&p);
    Utf8_Find(sub, s);
    Utf8_FindPointer(s, sub);
    Utf8_FindLastOfTwo(s, '/', '\\');
    Utf8_CompareNoCase(s, sub);
    String_Count(sub, s);
    for (int32_t n : {-1, 0, 1, 2, codePoints, codePoints + 1}) {
        String_CharAtRange(s, n);
        String_OrdAt(s, n);
        String_ByteAt(s, n);
        String_CopyRange(s, n, 3);
        String_DeleteRange(s, n, 2);
        String_InsertOffset(s, n);
    }
    int32_t length = 0;
    Use(String_Replace(s, sub, "<>", true, &length), length);
    Use(String_Lower(s, &length), length);
    Use(String_Upper(s, &length), length);
    Use(String_HashToNewline(s, &length), length);
    Use(String_Filter(s, true, true, &length), length);

    char* out = nullptr;
    Utf8_Substring(&out, s, 1, 4);
    Memory_Free(out);
    auto editable = Exact(data + textOffset, size - textOffset);
    Utf8_DeleteChars(editable.get(), 1, 2);
    return 0;
}
