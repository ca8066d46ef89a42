// buffer_load_partial over arbitrary files and offsets: the file's bytes land only inside
// the buffer, whatever its kind, size and alignment, and every byte of it reads back.
// Input: one byte of kind and alignment, a 16-bit little-endian buffer size, the source
// offset, length and destination offset as 32-bit little-endian numbers, then the file.
// A grow buffer grows to the destination offset as asked: that offset is kept within
// 1 MiB, so that each input stays small.
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// A program folder and a per-user data folder of their own, removed at exit.
struct Folders {
    std::filesystem::path root;
    std::string file;
    Folders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_partial_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::filesystem::create_directories(root / "prog");
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        Platform_SetGameFile((root / "prog" / "data.win").c_str());
        Platform_SetGameName("PartialFuzz");
        char path[2048];
        File_ResolveSavePath(path, sizeof path, "partial.bin");
        file = path;
        if (file.empty() || !File_CreateParentDirectory(path)) std::abort();
    }
    ~Folders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

int32_t Int32(const uint8_t* at)
{
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

ScriptValue Real(double v)
{
    ScriptValue value{};
    ScriptValue_SetReal(&value, v);
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    static Folders folders;
    static const int32_t load = [] {
        Function_RegisterBuffers();
        int32_t index = -1;
        if (!Function_Find("buffer_load_partial", &index)) std::abort();
        return index;
    }();
    constexpr size_t kHeader = 15;
    if (size < kHeader || size > (1u << 20)) return 0;

    // Written plainly: the save area's own writer would put every input on the disk.
    std::ofstream(folders.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + kHeader), std::streamsize(size - kHeader));
    const int kind = data[0] % 5;
    const int alignment = 1 << ((data[0] >> 3) % 8);
    const int bytes = data[1] | data[2] << 8;
    const int id = Buffer_Create(bytes, kind, alignment);
    if (id < 0) return 0;

    const int32_t destination = kind == buffer_grow ? Int32(data + 11) % (1 << 20) : Int32(data + 11);
    ScriptValue values[5] = {Real(id), {}, Real(Int32(data + 3)), Real(Int32(data + 7)), Real(destination)};
    ScriptValue_InitString(&values[1], "partial.bin");
    ScriptValue* args[5] = {&values[0], &values[1], &values[2], &values[3], &values[4]};
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    Function_CallByIndex(nullptr, nullptr, &result, 5, load, args);

    const IBuffer* buffer = Buffer_Get(id);
    if (!buffer || buffer->m_usedSize > buffer->m_size || buffer->m_size < 0) std::abort();
    volatile uint32_t sum = 0;
    for (int i = 0; i < buffer->m_size; i++) sum = sum + buffer->m_data[i];
    Buffer_Delete(id);
    ScriptValue_Release(&values[1]);
    ScriptValue_Release(&result);
    return 0;
}
