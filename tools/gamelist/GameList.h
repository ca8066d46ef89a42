// The compiled game's lists (game/list): objects, rooms, the code entries in code-entry
// order, and the variable and builtin names the game code uses. Read and checked here;
// the code generator and the stand-in generator both build from what this returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gamelist {

struct Object {
    std::string name;
    int32_t depth = 0;
    std::string parent;     // empty: none
    int32_t parentIndex = -1;
    std::string key;        // the object's identity in collision event names; empty: none
    int32_t sprite = -1;    // the object's own sprite in the stand-in; -1: none
    bool persistent = false;
    bool solid = false;
    bool visible = true;
};

enum class CodeKind { Script, Event, Room, RoomInstance, GlobalScript };

struct CodeEntry {
    CodeKind kind = CodeKind::Script;
    std::string name;     // script, object or room name
    std::string event;    // events: PreCreate, Create, Step, Collision, ...
    std::string number;   // events: the subtype, or the other object's key for collisions
    int32_t index = 0;    // room instance codes and global scripts: their number
    std::string folder;   // the game folder that holds its function, which its line ends with
    bool placeholder = false;
    // Resolved: events' type and subtype, the object of an event or the room of a room code.
    int32_t eventType = -1;
    int32_t eventSubtype = 0;
    int32_t owner = -1;
    int line = 0;

    // The compiled function's name: lum_Script_X, lum_Object_<object>_<Event>_<n>,
    // lum_Room_<room>_Create, lum_RoomCC_<room>_<n>_Create, lum_GlobalScript_<n>.
    std::string FunctionName() const;
};

struct GameList {
    std::vector<Object> objects;
    std::vector<std::string> rooms;
    std::vector<CodeEntry> code;
    std::vector<std::string> variables;
    std::vector<std::string> builtins;
    // The builtins marked "later": the runtime registers them in later work.
    std::vector<std::string> laterBuiltins;

    int32_t ObjectIndex(const std::string& name) const;
    int32_t RoomIndex(const std::string& name) const;
};

// Reads objects.list, rooms.list, code.list, variables.list and builtins.list from the
// folder and checks them. False with one line per fault in `errors`.
bool Read(const std::string& folder, GameList* out, std::string* errors);

// The same from texts (tests); each text is the whole of that list.
struct Texts {
    std::string objects, rooms, code, variables, builtins;
};
bool Parse(const Texts& texts, GameList* out, std::string* errors);

// A list's lines as words, with comments ("#" to the end of the line) and blank lines
// dropped; each keeps its line number.
struct ListLine {
    int number;
    std::vector<std::string> words;
};
std::vector<ListLine> ListLines(const std::string& text);
// A whole decimal int32 (an optional minus sign, digits only).
bool ParseInt(const std::string& s, int32_t* out);

// Faults found in one list file, one line each ("file:line: what") appended to `out`.
class FaultLog {
public:
    FaultLog(std::string* out, const char* file) : out_(out), file_(file) {}
    // Line 0: a fault of the list as a whole.
    void Add(int line, const std::string& what);
    int Count() const { return count_; }

private:
    std::string* out_;
    const char* file_;
    int count_ = 0;
};

// The folders under game/ that hold the game's functions, in the order of game/README.md's
// map: startup, player, levels, ...
const std::vector<std::string>& GameFolders();

// What the runtime offers the game by name, read from its own tables: the builtin
// registry, the built-in variables (instance ones first) and the named constants.
struct RuntimeNames {
    struct Variable {
        std::string name;
        bool global = false; // a variable of the game as a whole, not of an instance
    };
    struct Constant {
        std::string name;
        double value = 0;
    };
    std::vector<std::string> builtins;
    std::vector<Variable> variables;
    std::vector<Constant> constants;
};

// Checks the lists against the runtime: every builtin of builtins.list is registered
// unless it is marked "later" (and one so marked is not registered yet), and no game
// variable of variables.list is a built-in one. False with one line per fault.
bool CheckRuntime(const GameList& list, const RuntimeNames& runtime, std::string* errors);

// The event type of a name in compiled function names (Create 0 ... PreCreate 14), or -1.
int32_t EventType(const std::string& name);
// True for words C++ keeps for itself: such a game name cannot be a C++ name as it is.
bool IsCppKeyword(const std::string& word);
// True for the names the game kit declares in namespace game (self, other, Value, ...).
bool IsKitName(const std::string& word);

} // namespace gamelist
