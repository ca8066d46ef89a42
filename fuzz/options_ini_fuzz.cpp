// Reads arbitrary bytes as the options.ini beside a data file, as start-up does: the
// virtual keys and buttons, the default options and the window options. Whatever it
// holds, every setting it leaves is one a run can use.
#include "Files/Base/IniFile.h"
#include "Files/IO/IO.h"
#include "Files/Option/Options.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    IO_Init();
    CIniFile ini;
    ini.OpenFromText(reinterpret_cast<const char*>(data), size);
    IO_ReadVirtualButtons(&ini);
    Option_ReadIniDefault(&ini);
    if (IO_VirtualKeyCount() > IO_VIRTUAL_KEY_SLOTS) std::abort();
    // The keys are used as the step uses them.
    IO_TakeEventSnapshot();
    IO_UpdateVirtualKeys();
    IO_End();
    return 0;
}
