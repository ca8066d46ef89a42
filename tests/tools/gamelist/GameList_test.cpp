// The game's lists: what they resolve to, the faults they refuse, and the C++ that the
// code generator makes of them.
#include "tools/gamelist/GameCode.h"
#include "tools/gamelist/GameList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses small game lists written as text and checks what they resolve to, which faults are
// refused and what C++ is generated from them. Small gives lists that pass and Runtime gives the
// names the runtime offers; the fault tests damage a fresh copy of the lists, while the generator
// tests search the output for exact pieces. Many expected numbers come straight from these two
// fixtures, such as the 9 functions, the variable positions and the line number 10 in error
// messages. Adding a line to either one moves them.
gamelist::Texts Small()
{
    gamelist::Texts t;
    t.objects = "# comment\n"
                "0 objPlayer  -50 -  key=4859914a_2f6a_451c_bb16_857a8b1bf8bf\n"
                "1 objEnemy   0   -  key=d4f7046c_7f2b_41aa_93ed_c4462a64c7d3 persistent\n"
                "2 objBat     -10 objEnemy sprite=7\n";
    t.rooms = "0 rmStart\n1 rmWell\n";
    t.code = "global 0 startup placeholder\n"
             "script scrHit player\n"
             "script instance_create startup placeholder\n"
             "event objBat Collision 4859914a_2f6a_451c_bb16_857a8b1bf8bf enemies\n"
             "event objEnemy Step 2 enemies placeholder\n"
             "event objPlayer KeyPress 49 player placeholder\n"
             "room rmWell startup\n"
             "roomcc rmWell 0 startup placeholder\n"
             "roomcc rmWell 1 startup placeholder\n";
    t.variables = "hp\nnew\n";
    t.builtins = "room_goto\nachievement_login later\n";
    return t;
}

// What the runtime's tables offer the small lists.
gamelist::RuntimeNames Runtime()
{
    // Chosen so that names collide with the small lists: rmWell is also a room, objBat also an
    // object, true a C++ keyword and self a scope. c_red stands twice to check that it comes out
    // once. achievement_login is missing, as its mark later in the lists demands.
    gamelist::RuntimeNames r;
    r.builtins = {"room_goto", "instance_destroy"};
    // The flag tells where a variable lives: true puts it on the global object, false on the
    // instance. The names header makes its bare names from this.
    r.variables = {{"x", false}, {"depth", false}, {"argument0", false}, {"room_width", true}, {"rmWell", true}};
    r.constants = {{"noone", -4}, {"c_red", 255}, {"c_red", 255}, {"true", 1}, {"self", -1}, {"objBat", 7}};
    return r;
}

std::string Faults(const gamelist::Texts& t)
{
    // Uses EXPECT because the ASSERT macros need a function that returns void. If parsing passes
    // unexpectedly, the caller then fails too, as the returned text lacks its fault.
    gamelist::GameList list;
    std::string errors;
    EXPECT_FALSE(gamelist::Parse(t, &list, &errors));
    return errors;
}

} // namespace

TEST(GameList, ResolvesObjectsEventsAndCodes)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Parse(Small(), &list, &errors)) << errors;
    ASSERT_EQ(list.objects.size(), 3u);
    // The parent is given by name in the list and resolved to its index, here objEnemy at 1.
    EXPECT_EQ(list.objects[2].parentIndex, 1);
    EXPECT_EQ(list.objects[2].depth, -10);
    EXPECT_EQ(list.objects[2].sprite, 7);
    // An object without a sprite gets -1, since 0 is a usable index.
    EXPECT_EQ(list.objects[1].sprite, -1);
    EXPECT_TRUE(list.objects[1].persistent);

    ASSERT_EQ(list.code.size(), 9u);
    // Entries keep the order of the code list, so index 3 is its fourth line, the collision event.
    const gamelist::CodeEntry& collision = list.code[3];
    EXPECT_EQ(collision.FunctionName(), "lum_Object_objBat_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf");
    // The owner is an index into the list that fits the kind of code: object 2 here, room 1 for
    // the room code further down.
    EXPECT_EQ(collision.owner, 2);
    EXPECT_EQ(collision.eventType, 4);
    EXPECT_EQ(collision.eventSubtype, 0) << "a collision's subtype is the object that has the key";
    EXPECT_FALSE(collision.placeholder);
    EXPECT_EQ(list.code[4].FunctionName(), "lum_Object_objEnemy_Step_2");
    // Event names become type numbers: KeyPress is 9, and the 49 from the list stays as its
    // subtype.
    EXPECT_EQ(list.code[5].eventType, 9);
    EXPECT_EQ(list.code[5].eventSubtype, 49);
    EXPECT_EQ(list.code[0].FunctionName(), "lum_GlobalScript_0");
    EXPECT_EQ(list.code[6].FunctionName(), "lum_Room_rmWell_Create");
    EXPECT_EQ(list.code[8].FunctionName(), "lum_RoomCC_rmWell_1_Create");
    EXPECT_EQ(list.code[8].owner, 1);
    EXPECT_EQ(collision.folder, "enemies");
    EXPECT_EQ(list.code[5].folder, "player") << "the folder stands before placeholder";
    // A builtin marked later stays in the full list and is repeated in the list of later ones, so
    // its position among the builtins does not depend on the mark.
    EXPECT_EQ(list.builtins, (std::vector<std::string>{"room_goto", "achievement_login"}));
    EXPECT_EQ(list.laterBuiltins, std::vector<std::string>{"achievement_login"});
}

TEST(GameList, ChecksBuiltinsAndVariablesAgainstTheRuntime)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing and work on the
        // copy passed in.
        void (*damage)(gamelist::Texts&);
        const char* fault; // null: the lists pass
    };
    const Case cases[] = {
        {"the small lists", [](gamelist::Texts&) {}, nullptr},
        {"a misspelt builtin", [](gamelist::Texts& t) { t.builtins += "instance_destory\n"; },
         "builtins.list: builtin instance_destory is not registered by the runtime"},
        {"a later builtin the runtime has", [](gamelist::Texts& t) { t.builtins += "instance_destroy later\n"; },
         "builtin instance_destroy is registered by the runtime now: drop its mark later"},
        {"a built-in variable among the game's", [](gamelist::Texts& t) { t.variables += "depth\n"; },
         "variables.list: variable depth is a built-in variable of the runtime"},
    };
    for (const Case& c : cases) {
        gamelist::Texts t = Small();
        c.damage(t);
        gamelist::GameList list;
        std::string errors;
        // These lists are well formed and must parse. The faults show up when they are compared
        // with the runtime's tables, which the parser does not get.
        ASSERT_TRUE(gamelist::Parse(t, &list, &errors)) << c.what << ": " << errors;
        // Passing is expected exactly where the case names no fault, so the first case guards
        // against a check that refuses everything.
        EXPECT_EQ(gamelist::CheckRuntime(list, Runtime(), &errors), c.fault == nullptr) << c.what;
        if (c.fault) {
            EXPECT_NE(errors.find(c.fault), std::string::npos) << c.what << ":\n" << errors;
        }
    }
}

TEST(GameList, RefusesFaultyLists)
{
    struct Case {
        const char* what;
        void (*damage)(gamelist::Texts&);
        const char* fault;
    };
    const Case cases[] = {
        {"an index out of place", [](gamelist::Texts& t) { t.objects += "7 objLate 0 -\n"; }, "stands at 3"},
        {"a sprite that is no index", [](gamelist::Texts& t) { t.objects += "3 objFx 0 - sprite=x\n"; },
         "sprite x is not a sprite index"},
        {"an unknown parent", [](gamelist::Texts& t) { t.objects += "3 objOrphan 0 objNone\n"; }, "unknown parent"},
        {"a parent loop",
         [](gamelist::Texts& t) { t.objects = "0 objA 0 objB\n1 objB 0 objA\n"; t.code = ""; },
         "form a loop"},
        {"an unknown event", [](gamelist::Texts& t) { t.code += "event objBat Jump 0 enemies\n"; }, "unknown event Jump"},
        {"a key no object has",
         [](gamelist::Texts& t) { t.code += "event objBat Collision 12345678_aaaa_bbbb_cccc_ddddeeeeffff enemies\n"; },
         "no object has the collision key"},
        {"a function listed twice", [](gamelist::Texts& t) { t.code += "script scrHit player\n"; }, "listed twice"},
        {"instance codes out of order", [](gamelist::Texts& t) { t.code += "roomcc rmWell 5 startup\n"; }, "count up from 0"},
        {"a builtin with a script's name",
         [](gamelist::Texts& t) { t.builtins += "instance_create\n"; },
         "builtin instance_create has the name of a game script"},
        {"a script that is also an object", [](gamelist::Texts& t) { t.code += "script objBat enemies\n"; },
         "is also the name of a object"},
        {"a name of the kit", [](gamelist::Texts& t) { t.code += "script self player\n"; }, "a name of the game kit"},
        {"a C++ keyword as a script", [](gamelist::Texts& t) { t.code += "script delete player\n"; }, "not usable in C++"},
        {"a malformed line", [](gamelist::Texts& t) { t.code += "event objBat enemies\n"; }, "code.list:10: expected"},
        {"a line without its folder", [](gamelist::Texts& t) { t.code += "script scrMiss\n"; }, "code.list:10: expected"},
        {"a folder that holds no game code", [](gamelist::Texts& t) { t.code += "script scrMiss kit\n"; },
         "code.list:10: expected"},
        {"a folder after placeholder", [](gamelist::Texts& t) { t.code += "global 1 placeholder startup\n"; },
         "code.list:10: expected"},
        {"a builtin with a word besides later", [](gamelist::Texts& t) { t.builtins += "abs soon\n"; },
         "builtins.list:3: expected one name, optionally followed by later"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one damage cannot cause the fault expected from
        // another.
        gamelist::Texts t = Small();
        c.damage(t);
        std::string faults = Faults(t);
        // Looks for the text anywhere in the report, since a single damaged line can cause more
        // than one message.
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.what << ":\n" << faults;
    }
}

TEST(GameCode, NamesHeaderAndTable)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Parse(Small(), &list, &errors)) << errors;
    std::string names = gamelist::GameCode_NamesHeader(list, Runtime());
    // The constant is the object's index in the list, so generated code can use the name wherever
    // the number is needed.
    EXPECT_NE(names.find("inline constexpr int32_t objBat = 2;"), std::string::npos);
    EXPECT_NE(names.find("inline constexpr int32_t rmWell = 1;"), std::string::npos);
    EXPECT_NE(names.find("#define GAME_KEY_objPlayer 4859914a_2f6a_451c_bb16_857a8b1bf8bf\n"), std::string::npos);
    EXPECT_NE(names.find("#define GAME_KEY_objEnemy d4f7046c_7f2b_41aa_93ed_c4462a64c7d3\n"), std::string::npos);
    EXPECT_EQ(names.find("GAME_KEY_objBat"), std::string::npos) << "an object without a key has no alias";
    // Variables are numbered in list order, the game's own first: hp is 0 and new is 1.
    EXPECT_NE(names.find("    static constexpr M hp{g_GameVariables + 0};"), std::string::npos);
    EXPECT_NE(names.find("    static constexpr M new_{g_GameVariables + 1};"), std::string::npos)
        << "a C++ keyword gets a _";
    // The address of a table slot is taken, so the name stays tied to the position of room_goto in
    // the builtins list.
    EXPECT_NE(names.find("inline constexpr kit::Builtin room_goto{&g_GameBuiltins[0]};"), std::string::npos);
    EXPECT_NE(names.find("inline constexpr kit::Script instance_create{lum_Script_instance_create};"),
              std::string::npos);

    std::string table = gamelist::GameCode_Table(list, Runtime());
    // The table follows the list's order exactly; built entries name their function,
    // placeholders the shared empty event or a script that returns 0.
    size_t global = table.find("{\"lum_GlobalScript_0\", kit::PlaceholderEvent},");
    // A script leaves the second place empty and puts its entry in the third, while events and
    // rooms use the second. The wrapper is built for this one function.
    size_t script = table.find("{\"lum_Script_scrHit\", nullptr, kit::ScriptEntry<lum_Script_scrHit>},");
    size_t event = table.find("{\"lum_Object_objBat_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf\", "
                              "lum_Object_objBat_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf},");
    size_t room = table.find("{\"lum_RoomCC_rmWell_1_Create\", kit::PlaceholderEvent},");
    // find returns the largest size_t when nothing matches, so without these checks a missing last
    // entry would still pass the order comparisons below.
    ASSERT_NE(global, std::string::npos);
    ASSERT_NE(script, std::string::npos);
    ASSERT_NE(event, std::string::npos);
    ASSERT_NE(room, std::string::npos);
    EXPECT_LT(global, script);
    EXPECT_LT(script, event);
    EXPECT_LT(event, room);
    // The placeholder script needs a body, because other code may refer to it by name. A built one
    // must not get a second definition, as the next check shows.
    EXPECT_NE(table.find("kit::Value lum_Script_instance_create(kit::Args) { return 0; }"), std::string::npos);
    EXPECT_EQ(table.find("kit::Value lum_Script_scrHit(kit::Args) { return 0; }"), std::string::npos)
        << "a built script is defined by the game, not by the table";
    // One for each line of the code list, placeholders included.
    EXPECT_NE(table.find("link->functionCount = 9;"), std::string::npos);
    EXPECT_NE(table.find("{\"hp\", -1},\n    {\"new\", -1},\n    {\"x\", -1},"), std::string::npos)
        << "the built-in variables follow the game's in the link record";
    // Two variables of the game and four of the runtime: hp, new, x, depth, room_width and rmWell.
    EXPECT_NE(table.find("link->globalCount = 6;"), std::string::npos) << "argument0 is left out";
}

TEST(GameCode, BuiltinVariablesAndConstants)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Parse(Small(), &list, &errors)) << errors;
    const std::string names = gamelist::GameCode_NamesHeader(list, Runtime());
    // Members of every scope (other.x), and bare on self or on the global object.
    EXPECT_NE(names.find("    static constexpr M depth{g_GameVariables + 3};"), std::string::npos);
    // The line break before the text matters: it matches a definition at the start of a line, not
    // the indented member inside a scope. x follows hp and new, so it stands at 2.
    EXPECT_NE(names.find("\ninline constexpr kit::SelfScope::Member x{g_GameVariables + 2};"), std::string::npos);
    EXPECT_NE(names.find("\ninline constexpr kit::GlobalScope::Member room_width{g_GameVariables + 4};"),
              std::string::npos);
    EXPECT_EQ(names.find("argument0"), std::string::npos) << "compiled scripts take arg(n)";
    // A built-in variable whose name the game's lists take is reached as builtin.name only.
    EXPECT_NE(names.find("    static constexpr kit::GlobalScope::Member rmWell{g_GameVariables + 5};"),
              std::string::npos);
    // The bare name already belongs to the room constant, and a second definition of it would not
    // compile. The variable keeps its place in the table and is reached through the scope.
    EXPECT_EQ(names.find("\ninline constexpr kit::GlobalScope::Member rmWell"), std::string::npos);
    EXPECT_NE(names.find("operator Value() const { return Scope::target; }"), std::string::npos);

    const std::string constants = gamelist::GameCode_ConstantsHeader(list, Runtime());
    // Constants are written as doubles with a decimal point, so the integer -4 from the runtime
    // appears as -4.0.
    EXPECT_NE(constants.find("inline constexpr double noone = -4.0;\n"), std::string::npos);
    EXPECT_NE(constants.find("inline constexpr double c_red = 255.0;\n"), std::string::npos);
    // Searches again from just after the first match. The check above has made sure that there is
    // a first one.
    EXPECT_EQ(constants.find("c_red", constants.find("c_red") + 1), std::string::npos) << "one per name";
    // The type stands before each name to match a definition, not the same letters inside another
    // word.
    for (const char* taken : {"double true", "double self", "double objBat"})
        EXPECT_EQ(constants.find(taken), std::string::npos) << taken << ": a keyword, a scope and an object keep theirs";
}

TEST(GameCode, ProgressCountsPerFolder)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Parse(Small(), &list, &errors)) << errors;
    // Each line of the code list counts once, under its folder. startup has the room code as built
    // and the global, instance_create and both instance codes as placeholders, so 1 and 4. The
    // totals, 3 and 6, add up to the nine entries. The spacing is part of the expected text.
    EXPECT_EQ(gamelist::GameCode_Progress(list), "folder          built  placeholder\n"
                                                 "startup             1            4\n"
                                                 "player              1            1\n"
                                                 "enemies             1            1\n"
                                                 "all                 3            6\n"
                                                 "\n"
                                                 "builtins the runtime registers later: achievement_login\n");
}
