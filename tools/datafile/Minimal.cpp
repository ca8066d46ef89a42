// Ready-made games for fixtures: the minimal valid game and its named broken variants.
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <algorithm>

namespace datafile {

namespace {

// Appends w low byte first, whatever the host's byte order: 0x9E050000 goes out as 00 00 05 9E, so
// the opcode is the last of an instruction's four bytes.
void Word(std::vector<uint8_t>& code, uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        code.push_back(uint8_t(w >> (8 * i)));
}

// Instruction words used by the minimal game's bytecode.
constexpr uint32_t kPushString = 0xC0060000;    // push.s, operand: string index
constexpr uint32_t kCallInt = 0xD9020001;       // call.i with one argument, operand: function index
constexpr uint32_t kPopDiscard = 0x9E050000;    // popz.v
constexpr uint32_t kPushImmediate5 = 0x840F0005; // push.i 5
constexpr uint32_t kPopSelf = 0x4525FFFF;        // pop.v.i to self, operand: variable reference
constexpr uint32_t kPushSelf = 0xC005FFFF;       // push.v from self, operand: variable reference
constexpr uint32_t kExit = 0x9D020000;
constexpr uint32_t kVarRef = 0xA0000000; // no array index, kind in the instruction

// Instructions and operands are both plain words here, so word i sits at byte 4 * i. The
// occurrences in Minimal are counted by that rule.
CodeEntry Entry(const std::string& name, std::initializer_list<uint32_t> words)
{
    CodeEntry e;
    e.name = name;
    for (uint32_t w : words)
        Word(e.bytecode, w);
    return e;
}

void AppendEmptyExtra(DataFile& df, const std::string& tag)
{
    ExtraChunk e;
    e.tag = tag;
    df.extraChunks.push_back(e);
}

} // namespace

// Scripts, events and the start and end lists name code by its index in df.code, so the push order
// below is fixed: 0 the script, 1 Create, 2 Step, 3 the global initialisation, 4 the game end. An
// entry inserted in between shifts the later indices.
DataFile DataFile::Minimal(uint8_t formatVersion)
{
    DataFile df;
    df.header.formatVersion = formatVersion;
    df.strings = {"Hello"};

    df.code.push_back(Entry("lum_Script_scrHello", {kPushString, 0, kCallInt, 0, kPopDiscard, kExit}));
    df.code.push_back(Entry("lum_Object_objMain_Create_0", {kPushImmediate5, kPopSelf, kVarRef, kExit}));
    df.code.push_back(Entry("lum_Object_objMain_Step_0", {kPushSelf, kVarRef, kPopDiscard, kExit}));
    df.code.push_back(Entry("lum_GlobalScript_init", {kExit}));
    df.code.push_back(Entry("lum_GameEnd_0", {kExit}));

    // An occurrence is a code index and the byte offset of the instruction, not of its operand.
    // The call is word 2 of entry 0, so {0, 8}; the pop of score is word 1 of entry 1, {1, 4}, and
    // its push is word 0 of entry 2, {2, 0}.
    df.functions.push_back({"show_debug_message", {{0, 8}}});
    df.variables.push_back({"score", -1, 0, {{1, 4}, {2, 0}}});
    df.instanceCount = 1;
    df.codeLocals.push_back({"scrHello", {}});

    df.scripts.push_back(Script{"scrHello", 0, std::nullopt});

    Object main;
    main.name = "objMain";
    main.events = {{0, 0, 1}, {3, 0, 2}};
    df.objects.push_back(main);

    df.globalInit = {3};
    df.gameEnd = {4};

    df.debugInfo.lineTables = {std::vector<uint32_t>{0, 0}, std::vector<uint32_t>{0, 0}, std::nullopt};
    df.debugInfo.sources = {std::string("show_debug_message(\"Hello\");\n"), std::string("score = 5;\n"),
                            std::nullopt};
    return df;
}

DataFile DataFile::ObjectRuntime(uint8_t formatVersion)
{
    DataFile df = Minimal(formatVersion);
    df.header.infoFlags |= kInfoObjectRuntime;
    // With the collector on, script bodies run at start: the script's call takes a value.
    Assembled hello = Assemble("push.s \"Hello\"\nconv.s.v\ncall.i show_debug_message 1\npopz.v\nexit.i");
    df.code[0].bytecode = hello.bytecode;
    // conv.s.v now stands between the push and the call, so the call is no longer at byte 8.
    // Assemble isn't given df, so the new offset has to be recorded here.
    df.functions[0].occurrences = {{0, hello.functions[0].offset}};
    return df;
}

// Appends a room with one instance of object 0 and makes it the whole room order. The id is taken
// before the counter moves: from a lastInstanceId of 100000 the instance gets 100001 and the
// header then says 100010, so a second call starts at 100011.
void DataFile::AddFirstRoom()
{
    Room room;
    RoomInstance instance;
    instance.x = 320;
    instance.y = 240;
    instance.object = 0;
    instance.id = int32_t(header.lastInstanceId) + 1;
    room.instances.push_back(instance);
    rooms.push_back(room);
    header.roomOrder = {uint32_t(rooms.size() - 1)};
    header.lastInstanceId += 10;
    // A repeated call must not list ROOM twice. The tag goes in before the last one, so chunkOrder
    // may not be empty here.
    if (std::find(chunkOrder.begin(), chunkOrder.end(), "ROOM") == chunkOrder.end())
        chunkOrder.insert(chunkOrder.end() - 1, "ROOM");
}

std::vector<std::string> BrokenKinds()
{
    std::vector<std::string> kinds = {"form-short",  "form-long",      "form-zero",      "empty-chunks",      "unknown-chunk",
            "repeated-chunk", "short-vari",  "bad-string-offset", "bad-object-offset", "bad-code-index",
            "huge-count",  "truncated",      "optn-version3",  "no-strings",        "bad-function-address",
            "empty-room-order", "missing-first-room", "bad-tpag-entry", "bad-txtr-image", "bad-embi-offset", "bad-tgin-list"};
    std::vector<std::string> shaders = ShaderBrokenKinds();
    kinds.insert(kinds.end(), shaders.begin(), shaders.end());
    return kinds;
}

std::optional<DataFile> Broken(const std::string& kind)
{
    // The base is picked by name: bad-tpag-entry, bad-txtr-image and bad-tgin-list match the
    // prefix, and bad-embi-offset is spelled out. A new kind that damages texture data needs a
    // name that passes this test.
    DataFile df = kind.rfind("bad-t", 0) == 0 || kind == "bad-embi-offset" ? DataFile::Textured() : DataFile::Minimal();
    df.functions[0].name = "string_length";
    df.AddFirstRoom();
    Damage& d = df.damage;
    if (ShaderBreak(kind, &df))
        return df;
    if (kind == "form-short")
        d.formLengthShortBy = 1;
    else if (kind == "form-long")
        d.formLengthShortBy = uint32_t(-1); // one byte longer than the file
    else if (kind == "form-zero")
        d.formLength = 0;
    else if (kind == "empty-chunks") {
        d.emptyChunks = {"OBJT", "CODE"};
        AppendEmptyExtra(df, "ZZZZ");
    } else if (kind == "unknown-chunk") {
        ExtraChunk e;
        e.tag = "QQQQ";
        e.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
        e.position = 2;
        df.extraChunks.push_back(e);
    } else if (kind == "repeated-chunk") {
        auto at = std::find(df.chunkOrder.begin(), df.chunkOrder.end(), "OBJT");
        df.chunkOrder.insert(at, "OBJT");
    } else if (kind == "short-vari")
        d.cutChunks.push_back({"VARI", 31});
    else if (kind == "bad-string-offset")
        d.patches.push_back({"GEN8", 4, 0xFFFFFF00u});
    else if (kind == "bad-object-offset")
        d.patches.push_back({"OBJT", 4, 0x7FFFFFF0u});
    else if (kind == "bad-code-index") {
        // Every event names a missing entry: the Step would read what Create never set.
        for (Event& e : df.objects[0]->events) e.codeIndex = 9999;
        // Minimal has five code entries, 0 to 4, so 9999, 0xFFFFFFFF and 12345 are all out of
        // range.
        df.globalInit = {9999};
        df.gameEnd = {uint32_t(-1)};
        df.scripts[0]->codeIndex = 12345;
    } else if (kind == "huge-count")
        d.patches.push_back({"OBJT", 0, 0x10000000u});
    else if (kind == "truncated") {
        // Only the tail is dropped; lengths already written into the bytes stay as they were. The
        // ten bytes kept of the body are the object count, one slot offset and two bytes more.
        d.corrupt = [](std::vector<uint8_t>& bytes, const Layout& layout) {
            bytes.resize(layout.Find("OBJT")->bodyOffset + 10);
        };
    } else if (kind == "optn-version3")
        df.options.layoutVersion = 3;
    else if (kind == "no-strings")
        df.chunkOrder.erase(std::find(df.chunkOrder.begin(), df.chunkOrder.end(), "STRG"));
    else if (kind == "bad-function-address")
        d.patches.push_back({"FUNC", 12, 0xFFFFFFF0u});
    else if (kind == "empty-room-order")
        df.header.roomOrder.clear();
    else if (kind == "missing-first-room")
        df.header.roomOrder = {7};
    else if (kind == "bad-tpag-entry")
        d.patches.push_back({"TPAG", 8, 0x7FFFFFF0u}); // the second entry
    else if (kind == "bad-txtr-image")
        df.texturePages[1].image = RawImage(1000, 1000, false, {}); // pixels run past the file
    else if (kind == "bad-embi-offset")
        d.patches.push_back({"EMBI", 12, 0x7FFFFFF0u}); // the first image's data
    else if (kind == "bad-tgin-list") {
        // The place to damage is found only by following offsets in the finished bytes, which a
        // patch at a fixed position can't do: the TGIN body gives the group, and the group gives
        // its page list. Byte 3 is the top byte of the list's count, and 0x10 << 24 is 268435456.
        d.corrupt = [](std::vector<uint8_t>& bytes, const Layout& layout) {
            auto word = [&bytes](size_t at) {
                return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                       uint32_t(bytes[at + 3]) << 24;
            };
            size_t group = word(layout.Find("TGIN")->bodyOffset + 8);
            size_t pages = word(group + 4);
            bytes[pages + 3] = 0x10; // the page list claims 2^28 entries
        };
    }
    else
        return std::nullopt;
    return df;
}

} // namespace datafile
