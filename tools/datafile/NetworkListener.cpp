// The network listener of test games: an object whose Async Networking event copies
// async_load's keys into globals, as a game's networking code reads them.
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

void DataFile::AddNetworkListener()
{
    uint32_t create = AddAssembledCode(*this, "lum_Object_objNetListener_Create_0", R"(
        push.d 0
        conv.d.v
        pop.v.v global.$net_events$
        exit.i
    )");
    std::string copy = R"(
        push.v global.$net_events$
        push.d 1
        add.d.v
        pop.v.v global.$net_events$
    )";
    for (const char* key : {"type", "id", "socket", "ip", "port", "other_port", "buffer", "size", "succeeded"}) {
        copy += std::string("push.s \"") + key + "\"\nconv.s.v\npush.v builtin.$async_load$\n";
        copy += std::string("call.i ds_map_find_value 2\npop.v.v global.$net_") + key + "$\n";
    }
    uint32_t event = AddAssembledCode(*this, "lum_Object_objNetListener_Other_68", copy + "exit.i\n");
    Object listener;
    listener.name = "objNetListener";
    listener.events = {{0, 0, int32_t(create)}, {7, 68, int32_t(event)}};
    objects.push_back(listener);
}

} // namespace datafile
