// The game with the object runtime on: scripts whose calls throw, construct and dispose,
// and a first room whose creation code runs try, catch and finally, new, instanceof,
// typeof, delete, a for-in loop, method values, lookups in the resource-name object and a
// struct with a "dispose" method, leaving what it found in globals. Its object, sprite and
// room tables have gaps, and a sprite and a room share the name "shared".
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <string>

namespace datafile {

namespace {
// A script's body when it was given arguments: with the collector on, every script's own
// statements also run once at start, with none.
std::string WithArguments(const std::string& body)
{
    return "push.b.v $argument_count$\npush.d 0\nset.d.v gt\nbf bare\n" + body + "bare:\nexit.i\n";
}

const char* const kCreation = R"(
    ; Point: one function object of scrPoint, for new and instanceof alike.
    push.v global.$scrPoint$
    pop.v.v global.$Point$
    push.d 3
    conv.d.v
    push.v global.$Point$
    call.i @@new@@ 2
    pop.v.v global.$made$
    push.v global.$made$
    push.v target.$px$
    pop.v.v global.$pointX$
    push.v global.$made$
    push.v global.$Point$
    call.i @@instanceof@@ 2
    pop.v.v global.$isPoint$
    push.v global.$Point$
    call.i @@typeof@@ 1
    pop.v.v global.$kind$
    push.v global.$made$
    call.i @@delete@@ 1
    call.i @@typeof@@ 1
    pop.v.v global.$gone$

    ; try { scrThrow(7) } catch (e) { caught = e } finally { finals += 1 }
    push.d 0
    conv.d.v
    pop.v.v global.$finals$
    push.i @fin
    conv.i.v
    push.i @catch
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.d 7
    conv.d.v
    call.i scrThrow 1
    popz.v
    call.i @@try_unhook@@ 0
    popz.v
    push.d 0
    conv.d.v
    b fin
    catch:
    pop.v.v global.$caught$
    call.i @@finish_catch@@ 0
    popz.v
    call.i @@try_unhook@@ 0
    popz.v
    push.d 0
    conv.d.v
    fin:
    popz.v
    push.v global.$finals$
    push.d 1
    add.d.v
    pop.v.v global.$finals$
    call.i @@finish_finally@@ 0
    popz.v

    ; for (key in {a: 1, b: 2}) sum += pair[key]
    push.d 0
    conv.d.v
    pop.v.v global.$sum$
    push.d 2
    conv.d.v
    push.s "b"
    conv.s.v
    push.d 1
    conv.d.v
    push.s "a"
    conv.s.v
    call.i @@NewObject@@ 4
    pop.v.v global.$pair$
    push.v global.$pair$
    call.i @@ForInIterator@@ 1
    next:
    dup.v 0
    call.i @@ForInIteratorGetNext@@ 1
    dup.v 0
    call.i @@typeof@@ 1
    push.s "undefined"
    conv.s.v
    set.v.v ne
    bf done
    pop.v.v global.$key$
    push.v global.$sum$
    push.v global.$key$
    push.v global.$pair$
    push.v container.$k$
    add.v.v
    pop.v.v global.$sum$
    b next
    done:
    popz.v
    call.i @@ForInIteratorDelete@@ 1
    popz.v

    ; Method values of a builtin and of a script, called.
    push.d -3
    conv.d.v
    push.v global.$abs$
    push.v global.$abs$
    callv.v 1
    pop.v.v global.$len$
    push.d 3
    conv.d.v
    push.d 2
    conv.d.v
    push.v global.$scrAdd$
    push.v global.$scrAdd$
    callv.v 2
    pop.v.v global.$added$

    ; What the resource-name object holds: an object after a gap, and a sprite and a
    ; room of one name.
    push.v global.$resource$
    push.v target.$objFourth$
    pop.v.v global.$fourthIndex$
    push.v global.$resource$
    push.v target.$shared$
    pop.v.v global.$sharedIndex$

    ; A struct with a "dispose" method, left to the collector.
    push.v global.$scrDispose$
    push.s "dispose"
    conv.s.v
    call.i @@NewObject@@ 2
    popz.v
    exit.i
)";
} // namespace

DataFile DataFile::ObjectRuntimeGame(uint8_t formatVersion)
{
    DataFile df = ObjectRuntime(formatVersion);
    // The global initialisation runs before the scripts' own statements.
    uint32_t init = AddAssembledCode(df, "lum_GlobalScript_objectRuntime", "push.d 0\nconv.d.v\npop.v.v global.$disposed$\nexit.i");
    df.globalInit.push_back(init);

    auto script = [&df](const char* name, const std::string& body) {
        uint32_t code = AddAssembledCode(df, std::string("lum_Script_") + name, body);
        df.scripts.push_back(Script{name, code, std::nullopt});
    };
    script("scrThrow", WithArguments("push.b.v $argument0$\ncall.i @@throw@@ 1\npopz.v\n"));
    script("scrPoint", WithArguments("push.b.v $argument0$\npop.v.v self.$px$\n"));
    script("scrAdd", WithArguments("push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v\n"));
    script("scrDispose", "push.v global.$disposed$\npush.d 1\nadd.d.v\npop.v.v global.$disposed$\nexit.i");

    // Resource tables with gaps, and a sprite and a room that share a name.
    Object fourth;
    fourth.name = "objFourth";
    df.objects.resize(3);
    df.objects.push_back(fourth);
    Sprite shared;
    shared.name = "shared";
    df.sprites = {std::nullopt, shared};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");

    df.AddFirstRoom();
    df.rooms.back()->creationCode = int32_t(AddAssembledCode(df, "lum_RoomCC_room_objectRuntime", kCreation));
    Room sharedRoom;
    sharedRoom.name = "shared";
    df.rooms.push_back(std::nullopt);
    df.rooms.push_back(sharedRoom);
    return df;
}

} // namespace datafile
