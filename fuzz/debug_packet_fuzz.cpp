// Debugger packets from a hostile tool, in a loaded game with bytecode, data structures
// and a buffer: each chunk of the input is one packet ({u8 command, u16 payload length,
// payload}, the 16-byte header added). Nothing a packet names may be read or written
// unless the link knows it, and evaluated expressions run under the branch limit.
#include "DataFileFuzz.h"
#include "GameFuzz.h"
#include "Files/Code/VM.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Javascript/JS_Exception.h"
#include "tests/support/FakeClock.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void NoTable(CompiledCodeLink* link) { link->functionCount = 0; }

std::vector<uint8_t> Game()
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    const uint32_t add =
        datafile::AddAssembledCode(df, "lum_Script_scrAdd", "push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v");
    df.scripts.push_back(datafile::Script{"scrAdd", add, std::nullopt});
    df.AddFirstRoom();
    return df.WriteToBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> game = [] {
        datafile_fuzz::Setup(true);
        Error_SetHeadless(true);
        static FakeClock clock(1000);
        Host::System_SetClockBackEnd(&clock);
        Code_SetCompiledCodeProvider(NoTable);
        return Game();
    }();
    if (size > (1u << 16)) return 0;
    std::vector<uint8_t> file = game;
    if (!game_fuzz::Load(file)) std::abort();
    // A buffer for the buffer requests.
    Buffer_Create(100, buffer_grow, 1);

    IBuffer* reply = new Buffer_Standard(1024, buffer_grow, 1);
    g_VMBranchLimit = 1u << 14;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint32_t command = data[at];
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at) length = size - at;
        // An exact-size packet: a read past it reaches the sanitizer.
        std::vector<uint8_t> packet(16 + length);
        const uint32_t header[4] = {0xBE11C0DE, 44, uint32_t(packet.size()), command};
        std::memcpy(packet.data(), header, sizeof header);
        if (length) std::memcpy(packet.data() + 16, data + at, length);
        at += length;
        ProcessDebugPacket(nullptr, reply, packet.data(), int32_t(packet.size()));
        g_VMCurrentFrame = nullptr;
    }
    if (JS_ExceptionPending()) {
        ScriptValue thrown;
        JS_TakeException(&thrown);
    }
    g_VMBranchLimit = 0;
    Debug_ConnectionClosed();
    g_DebugStepMode = -1;
    delete reply;
    game_fuzz::Unload();
    return 0;
}
