// Text-file reading over arbitrary bytes: the read builtins over a memory file in turn,
// each call bounded, until the end.
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_File.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
int32_t Index(const char* name)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) std::abort();
    return index;
}

double Call(int32_t index, ScriptValue* arg, ScriptValue* result)
{
    ScriptValue* args[1] = {arg};
    Function_CallByIndex(nullptr, nullptr, result, 1, index, args);
    return ScriptValue_Kind(result) == VALUE_REAL ? result->real : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    static const bool registered = (Function_RegisterFile(), true);
    (void)registered;
    static const int32_t open = Index("file_text_open_from_string"), eof = Index("file_text_eof"),
                         close = Index("file_text_close");
    static const int32_t reads[] = {Index("file_text_read_string"), Index("file_text_readln"),
                                    Index("file_text_read_real"), Index("file_text_eoln")};

    ScriptValue text{}, id{}, result{};
    result.kind = VALUE_UNDEFINED;
    ScriptValue_InitString(&text, std::string(reinterpret_cast<const char*>(data), size).c_str());
    Call(open, &text, &id);
    // Every pass of the four reads passes at least one line break or number.
    for (size_t step = 0; step < 4 * size + 8 && Call(eof, &id, &result) == 0; step++) {
        Call(reads[step % 4], &id, &result);
        if (ScriptValue_Kind(&result) == VALUE_STRING && result.str->length > int32_t(size) + 1) std::abort();
    }
    Call(close, &id, &result);
    ScriptValue_Release(&text);
    ScriptValue_Release(&result);
    Scratch_Reset();
    return 0;
}
