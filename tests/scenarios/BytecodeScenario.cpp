// A writer-made game without a compiled table, run through the program entry: its
// object event, script and room creation code are bytecode. With "object_runtime", the
// data-file writer's object-runtime game instead, its globals read back the same way. The Create events set
// instance variables and call a script with arguments; the room creation code runs
// with-blocks over the instances (in full and left early) and calls a builtin. What
// they left is read back when -headless ends the run after the creation code.
#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"
#include "Files/Runner/Exit.h"
#include "Files/Variable/Variable.h"
#include "Win32/Entry.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes a small game file into a temporary folder, starts the program entry on it and checks,
// from the exit hook, what the bytecode left in globals and instance variables. main picks one of
// two games and the hook that fits it. WinMain is not expected to return: the hook ends in Finish,
// which removes the folder and ends the process with the result. The failure count and the folder
// are globals because the hook is handed nothing but an exit code.
int g_failures = 0;
std::filesystem::path g_folder;

// The run ends the process from its exit hook: the hook removes the scenario's folder.
[[noreturn]] void Finish()
{
    // The overload with an error code does not throw, so a folder that cannot be removed leaves
    // the result as it is.
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    // _exit runs no atexit handlers and flushes no stdio buffers, so stdout is flushed by hand.
    std::fflush(stdout);
    _exit(g_failures ? 1 : 0);
}

void Expect(bool ok, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    g_failures++;
}

datafile::DataFile Game()
{
    datafile::DataFile df;
    df.strings = {"bytecode"};
    datafile::AddAssembledCode(df, "lum_Script_scrAdd", R"(
        push.b.v $argument0$
        push.b.v $argument1$
        add.v.v
        ret.v
    )");
    df.scripts.push_back(datafile::Script{"scrAdd", 0, std::nullopt});
    // Arguments are pushed last first: 5, then hp, so scrAdd gets hp as argument0 and total
    // becomes 10 + 5 = 15. The plain integers are converted to variables before they are stored or
    // passed.
    uint32_t create = datafile::AddAssembledCode(df, "lum_Object_objCounter_Create_0", R"(
        push.i.e 10
        conv.i.v
        pop.v.v self.$hp$
        push.i.e 5
        conv.i.v
        push.v self.$hp$
        call.i scrAdd 2
        pop.v.v self.$total$
        exit.i
    )");
    // with (objCounter) order = order * 10 + (id - 100000); then one visit and a break.
    uint32_t roomCode = datafile::AddAssembledCode(df, "lum_RoomCC_room0_Create", R"(
        push.d 0
        conv.d.v
        pop.v.v global.$order$
        push.i.e 0
        pushenv all_end
        all_start:
        push.v global.$order$
        push.d 10
        mul.d.v
        push.v builtin.$id$
        push.d 100000
        sub.d.v
        add.v.v
        pop.v.v global.$order$
        all_end:
        popenv all_start
        push.d 0
        conv.d.v
        pop.v.v global.$visits$
        push.i.e 0
        pushenv one_end
        one_start:
        push.v global.$visits$
        push.d 1
        add.d.v
        pop.v.v global.$visits$
        popenv.d.e 0
        b after
        one_end:
        popenv one_start
        after:
        push.d -7
        conv.d.v
        call.i abs 1
        pop.v.v global.$absolute$
        exit.i
    )");
    datafile::Object counter;
    counter.name = "objCounter";
    // The last number is the index of the code entry that AddAssembledCode returned, not an offset
    // or a name.
    counter.events = {{0, 0, int32_t(create)}};
    df.objects.push_back(counter);
    datafile::Room room;
    room.name = "room0";
    room.speed = 1000;
    room.creationCode = int32_t(roomCode);
    // The ids differ in their last digit, which is what the room code writes into order.
    for (int32_t id : {100001, 100002, 100003}) {
        datafile::RoomInstance instance;
        instance.object = 0;
        instance.id = id;
        room.instances.push_back(instance);
    }
    df.rooms.push_back(room);
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    // The position counts from the default chunk list, which must hold at least six entries for it
    // to be valid.
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    return df;
}

// Gives -1 for a value that is neither real nor boolean, so an expected value here must not be -1.
// Booleans pass because a comparison's result may be stored as one.
double Global(const char* name)
{
    ScriptValue v{};
    Variable_GetGlobal(Variable_FindIdForName(name, 0), ARRAY_NO_INDEX, &v);
    return ScriptValue_Kind(&v) == VALUE_REAL || ScriptValue_Kind(&v) == VALUE_BOOL ? v.real : -1;
}

std::string GlobalText(const char* name)
{
    ScriptValue v{};
    Variable_GetGlobal(Variable_FindIdForName(name, 0), ARRAY_NO_INDEX, &v);
    // The text is copied into the std::string before the value is released; the other order would
    // read a string already given up.
    std::string text = ScriptValue_Kind(&v) == VALUE_STRING ? ScriptValue_GetStringText(&v) : "";
    ScriptValue_Release(&v);
    return text;
}

// A missing instance, an unreadable variable and a value that is not real all give -1. Names are
// looked up with 1 here and with 0 for globals; a boolean is refused, unlike in Global.
double InstanceValue(int32_t instanceId, const char* name)
{
    ScriptValue v{};
    CInstance* instance = Instance_FindById(instanceId);
    if (!instance || !Variable_GetByIndex(instance, Variable_FindIdForName(name, 1), ARRAY_NO_INDEX, &v)) return -1;
    return ScriptValue_Kind(&v) == VALUE_REAL ? v.real : -1;
}

void AfterCreationCode(int32_t code)
{
    Expect(code == 0, "the run ends without an error");
    Expect(!g_CodeCompiled, "the code entries bind bytecode");
    for (int32_t id : {100001, 100002, 100003}) {
        Expect(InstanceValue(id, "hp") == 10, "Create set hp of " + std::to_string(id));
        Expect(InstanceValue(id, "total") == 15, "scrAdd(hp, 5) gave total of " + std::to_string(id));
    }
    // The visits give 3, then 3 * 10 + 2 = 32, then 32 * 10 + 1 = 321. Visiting in the order of
    // creation would give 123.
    Expect(Global("order") == 321, "with visits the instances last first: " + std::to_string(Global("order")));
    // The break pops the with environment and branches past the loop's end; had it gone on, three
    // instances would make this 3.
    Expect(Global("visits") == 1, "the early leave ends the with-block after one visit");
    Expect(Global("absolute") == 7, "abs(-7) through the builtin call");
    Finish();
}

// The object-runtime game: what its room's creation code found.
void AfterObjectRuntime(int32_t code)
{
    Expect(code == 0, "the run ends without an error");
    Expect(Global("caught") == 7, "the catch took what scrThrow threw");
    Expect(Global("finals") == 1, "the finally ran once");
    Expect(Global("pointX") == 3, "new ran scrPoint on the new object");
    Expect(Global("isPoint") == 1, "the new object is an instance of Point");
    Expect(GlobalText("kind") == "function", "typeof a function: " + GlobalText("kind"));
    Expect(GlobalText("gone") == "undefined", "delete gives undefined");
    Expect(Global("sum") == 3, "the for-in loop visited both properties");
    Expect(Global("len") == 3, "a builtin's method value was called");
    Expect(Global("added") == 5, "a script's method value was called");
    Expect(Global("fourthIndex") == 3, "resource names the object after the gap by its index");
    Expect(Global("sharedIndex") == 2, "the room wins over the sprite of the same name");
    Finish();
}

} // namespace

int main(int argc, char** argv)
{
    const bool objectRuntime = argc > 1 && std::string(argv[1]) == "object_runtime";
    setenv("QUORVANE_HEADLESS", "1", 1);
    // The process id keeps runs side by side apart. The path also goes into g_folder, from which
    // Finish removes it.
    const std::filesystem::path folder = g_folder =
        std::filesystem::temp_directory_path() / ("qv_bytecode_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string data = (folder / "game.win").string();
    // A file that cannot be written exits with 2, apart from the 1 of a failed check.
    if (!(objectRuntime ? datafile::DataFile::ObjectRuntimeGame() : Game()).WriteToFile(data)) {
        std::fprintf(stderr, "cannot write %s\n", data.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return 2;
    }
    Code_SetCompiledCodeProvider(nullptr);
    Runner_SetExitHook(objectRuntime ? AfterObjectRuntime : AfterCreationCode);
    std::vector<std::string> args = {"quorvane", "-game", data, "-headless"};
    std::vector<char*> entryArgs;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until WinMain is done.
    for (std::string& a : args) entryArgs.push_back(a.data());
    WinMain(int(entryArgs.size()), entryArgs.data());
    // Reached when WinMain returns without the hook having ended the process, which counts as a
    // failure.
    Expect(false, "the run ends after the creation code");
    Finish();
}
