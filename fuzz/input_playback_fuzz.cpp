// Plays back an input recording made of arbitrary bytes, record by record, and reads
// the step side as builtins and variables do.
#include "Files/IO/IO.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    IO_Init();
    for (size_t at = 0; at + IO_RECORD_SIZE <= size; at += IO_RECORD_SIZE) {
        uint8_t record[IO_RECORD_SIZE];
        std::memcpy(record, data + at, IO_RECORD_SIZE);
        IO_ApplyRecordedStep(record);
        if (std::strlen(IO_GetKeyboardString()) > size_t(IO_KEYBOARD_STRING_MAX) * 4) std::abort();
        for (int32_t key = -1; key <= 256; key++) (void)(IO_KeyDown(key) || IO_KeyPressed(key) || IO_KeyReleased(key));
        for (int32_t device = 0; device < IO_MOUSE_DEVICES; device++)
            (void)(IO_MouseButtonDown(1, device) || IO_GetMouseX(device) || IO_MouseWheelUp(device));
        IO_SetLastChar(IO_GetLastChar());
    }
    IO_End();
    return 0;
}
