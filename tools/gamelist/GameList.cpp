// Reading and checking the game's lists.
#include "tools/gamelist/GameList.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace gamelist {

namespace {

// Letters, digits and underscores pass, with no digit in front: "room_1" is accepted, "1room" is
// not. The empty check has to come first because s[0] is read right after it. The casts to
// unsigned char matter because isdigit and isalnum are undefined for negative char values, which
// bytes above 127 can give.
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A key is a non-empty run of hex digits and underscores, so "3F_0a" passes and "g1" does not. A
// collision event carries its key as its number, and FunctionName pastes that text into a C++
// name, which this alphabet keeps valid.
bool IsKey(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == '_';
           });
}


// Names the generated code declares beside the game's own in its namespace.
const std::set<std::string> kKitNames = {"self", "other", "global",    "of",       "builtin",    "Value",
                                         "Args", "arg",   "arg_count", "NewArray", "InstancesOf"};

bool IsGameFolder(const std::string& word)
{
    const std::vector<std::string>& folders = GameFolders();
    return std::find(folders.begin(), folders.end(), word) != folders.end();
}

// Fills g->objects in file order, so an object's position in the vector is its index. Parents stay
// as text here, because a parent may be listed further down; CheckObjects resolves them once the
// whole list is in.
void ReadObjects(const std::string& text, GameList* g, FaultLog& f)
{
    // Maps each key to the line that first used it; a failed emplace is what reveals a repeat.
    std::map<std::string, int> keys;
    for (const ListLine& line : ListLines(text)) {
        const auto& w = line.words;
        int32_t index = -1;
        Object o;
        // The size test must stay first, since it guards w[0] and w[2].
        if (w.size() < 4 || !ParseInt(w[0], &index) || !ParseInt(w[2], &o.depth)) {
            f.Add(line.number,
                  "expected: index name depth parent [key=KEY] [sprite=N] [persistent] [solid] [invisible]");
            continue;
        }
        // The written index is a cross-check on the position. An object with the wrong index is
        // still added, so names that refer to it resolve. A line rejected above is not added, so
        // the next good line is reported too: if line "3 ..." is malformed, "4 ..." stands at 3.
        if (index != int32_t(g->objects.size()))
            f.Add(line.number, "object " + w[1] + " has index " + w[0] + " but stands at " +
                                   std::to_string(g->objects.size()));
        o.name = w[1];
        // A "-" stands for no parent and leaves o.parent empty, which CheckObjects skips.
        if (w[3] != "-") o.parent = w[3];
        std::string sprite;
        for (size_t i = 4; i < w.size(); i++) {
            // rfind with position 0 can match only at the start, so this is a prefix test;
            // substr(4) then drops "key=".
            if (w[i].rfind("key=", 0) == 0) o.key = w[i].substr(4);
            else if (w[i].rfind("sprite=", 0) == 0) sprite = w[i].substr(7);
            else if (w[i] == "persistent") o.persistent = true;
            else if (w[i] == "solid") o.solid = true;
            else if (w[i] == "invisible") o.visible = false;
            else f.Add(line.number, "unknown object option " + w[i]);
        }
        // ParseInt accepts a minus sign, so negative indexes need their own test.
        if (!sprite.empty() && (!ParseInt(sprite, &o.sprite) || o.sprite < 0))
            f.Add(line.number, "sprite " + sprite + " is not a sprite index");
        if (!o.key.empty()) {
            if (!IsKey(o.key)) f.Add(line.number, "key " + o.key + " is not a collision key");
            else if (!keys.emplace(o.key, line.number).second) f.Add(line.number, "key " + o.key + " is used twice");
        }
        g->objects.push_back(o);
    }
}

void ReadRooms(const std::string& text, GameList* g, FaultLog& f)
{
    for (const ListLine& line : ListLines(text)) {
        int32_t index = -1;
        if (line.words.size() != 2 || !ParseInt(line.words[0], &index)) {
            f.Add(line.number, "expected: index name");
            continue;
        }
        if (index != int32_t(g->rooms.size()))
            f.Add(line.number, "room " + line.words[1] + " has index " + line.words[0] + " but stands at " +
                                   std::to_string(g->rooms.size()));
        g->rooms.push_back(line.words[1]);
    }
}

// Takes each line apart from its end: the optional placeholder word, then the folder, and what
// remains is the kind with its operands. "event oA Step 0 player placeholder" sets placeholder,
// then folder "player", and leaves four words for the event branch. Owners and event numbers are
// resolved later by CheckCode.
void ReadCode(const std::string& text, GameList* g, FaultLog& f)
{
    for (const ListLine& line : ListLines(text)) {
        // A copy, because words are popped off it below.
        std::vector<std::string> w = line.words;
        CodeEntry e;
        e.line = line.number;
        // back() is valid here because ListLines never returns a line without words.
        if (w.back() == "placeholder") {
            e.placeholder = true;
            w.pop_back();
        }
        // The size test also covers a line holding just "placeholder", where w is now empty and
        // back() would be undefined.
        bool ok = w.size() >= 2 && IsGameFolder(w.back());
        if (ok) {
            e.folder = w.back();
            w.pop_back();
        }
        // With a missing or unknown folder the kind is still matched, but ok is already false.
        // That is why the branches below write "ok = ok && ..." and never set ok to true.
        const std::string kind = w.empty() ? std::string() : w[0];
        if (kind == "script" && w.size() == 2) {
            e.kind = CodeKind::Script;
            e.name = w[1];
        } else if (kind == "event" && w.size() == 4) {
            e.kind = CodeKind::Event;
            e.name = w[1];
            e.event = w[2];
            e.number = w[3];
        } else if (kind == "room" && w.size() == 2) {
            e.kind = CodeKind::Room;
            e.name = w[1];
        } else if (kind == "roomcc" && w.size() == 3) {
            e.kind = CodeKind::RoomInstance;
            e.name = w[1];
            ok = ok && ParseInt(w[2], &e.index) && e.index >= 0;
        } else if (kind == "global" && w.size() == 2) {
            e.kind = CodeKind::GlobalScript;
            ok = ok && ParseInt(w[1], &e.index) && e.index >= 0;
        } else {
            ok = false;
        }
        if (!ok) {
            f.Add(line.number, "expected: script NAME | event OBJECT EVENT NUMBER | room ROOM | roomcc ROOM N | "
                               "global N, then the game folder that holds it (startup, player, ...), then "
                               "optionally placeholder");
            continue;
        }
        g->code.push_back(e);
    }
}

// One name a line; with `later` set, a name may be followed by the word later, and such
// names are gathered there too.
void ReadNames(const std::string& text, std::vector<std::string>* names, FaultLog& f,
               std::vector<std::string>* later = nullptr)
{
    for (const ListLine& line : ListLines(text)) {
        const std::vector<std::string>& w = line.words;
        // With a null later, as for variables, the second word is not accepted and the line is a
        // fault.
        bool marked = later && w.size() == 2 && w[1] == "later";
        if (w.size() != 1 && !marked) {
            f.Add(line.number, later ? "expected one name, optionally followed by later" : "expected one name");
            continue;
        }
        // A marked name goes into both lists, so the later list is always a subset of the names.
        names->push_back(w[0]);
        if (marked) later->push_back(w[0]);
    }
}

void CheckObjects(GameList* g, FaultLog& f)
{
    std::set<std::string> seen;
    for (Object& o : g->objects) {
        if (!IsIdentifier(o.name) || IsCppKeyword(o.name)) f.Add(0, "object name " + o.name + " is not usable in C++");
        if (!seen.insert(o.name).second) f.Add(0, "object " + o.name + " is listed twice");
    }
    // A second pass over the objects, so a child may stand before its parent in the list.
    for (Object& o : g->objects) {
        if (o.parent.empty()) continue;
        o.parentIndex = g->ObjectIndex(o.parent);
        if (o.parentIndex < 0) f.Add(0, "object " + o.name + " has the unknown parent " + o.parent);
    }
    // A parent chain must end.
    for (size_t i = 0; i < g->objects.size(); i++) {
        int32_t at = int32_t(i);
        // Follows parentIndex until it turns negative. A chain without a loop visits each of the n
        // objects at most once, so a step count above n proves a loop. With A and B as each
        // other's parent, steps 0, 1, 2 visit A, B, A and step 3 exceeds 2. Objects whose chain
        // leads into a loop are reported as well.
        for (size_t steps = 0; at >= 0; steps++) {
            if (steps > g->objects.size()) {
                f.Add(0, "the parents of object " + g->objects[i].name + " form a loop");
                break;
            }
            at = g->objects[size_t(at)].parentIndex;
        }
    }
}

// Resolves the names in the code entries to indexes and checks their numbering. The objects and
// rooms must have been read before, since the lookups go through them.
void CheckCode(GameList* g, FaultLog& f)
{
    // From collision key to object index, used to turn a collision event's key into its subtype.
    std::map<std::string, int32_t> keys;
    for (size_t i = 0; i < g->objects.size(); i++)
        if (!g->objects[i].key.empty()) keys[g->objects[i].key] = int32_t(i);

    std::set<std::string> functions;
    std::set<std::string> roomCodes;
    // operator[] creates a missing counter as 0, so each room's first instance code must be number
    // 0.
    std::map<int32_t, int32_t> nextInstanceCode; // per room
    int32_t nextGlobal = 0;
    for (CodeEntry& e : g->code) {
        switch (e.kind) {
        case CodeKind::Script:
            if (!IsIdentifier(e.name) || IsCppKeyword(e.name))
                f.Add(e.line, "script name " + e.name + " is not usable in C++");
            break;
        case CodeKind::Event: {
            e.owner = g->ObjectIndex(e.name);
            e.eventType = EventType(e.event);
            if (e.owner < 0) f.Add(e.line, "event of the unknown object " + e.name);
            if (e.eventType < 0) f.Add(e.line, "unknown event " + e.event);
            // 4 is the position of "Collision" in EventType's table, so the two must change
            // together. A collision's number is the other object's key, not a decimal number; the
            // subtype becomes that object's index.
            if (e.eventType == 4) {
                auto found = keys.find(e.number);
                if (found == keys.end()) f.Add(e.line, "no object has the collision key " + e.number);
                else e.eventSubtype = found->second;
            } else if (!ParseInt(e.number, &e.eventSubtype) || e.eventSubtype < 0) {
                f.Add(e.line, "event number " + e.number + " is not a number");
            }
            break;
        }
        case CodeKind::Room:
            e.owner = g->RoomIndex(e.name);
            if (e.owner < 0) f.Add(e.line, "creation code of the unknown room " + e.name);
            break;
        case CodeKind::RoomInstance:
            e.owner = g->RoomIndex(e.name);
            // Tested before the counter is touched, so an unknown room never gets a counter under
            // -1.
            if (e.owner < 0) {
                f.Add(e.line, "instance creation code of the unknown room " + e.name);
            } else if (e.index != nextInstanceCode[e.owner]++) {
                f.Add(e.line, "instance creation codes of " + e.name + " must count up from 0");
            }
            break;
        case CodeKind::GlobalScript:
            // The counter moves on even after a mismatch: the numbers 0, 2, 3 give faults for both
            // 2 and 3.
            if (e.index != nextGlobal++) f.Add(e.line, "global scripts must count up from 0");
            break;
        }
        // Compares the finished names, since parts that differ could still join into the same
        // function name.
        if (!functions.insert(e.FunctionName()).second) f.Add(e.line, e.FunctionName() + " is listed twice");
    }
}

// Every name the generated code puts in the game's namespace must be one C++ name.
void CheckNamespace(const GameList& g, FaultLog& f)
{
    std::map<std::string, std::string> owner;
    // The first claimant keeps the name, and a clash is reported against it. A repeat within the
    // same kind is passed over here because the checks of the single lists report it already.
    auto claim = [&](const std::string& name, const std::string& what) {
        if (kKitNames.count(name)) {
            f.Add(0, what + " " + name + " is a name of the game kit");
            return;
        }
        auto [at, fresh] = owner.emplace(name, what);
        if (!fresh && at->second != what) f.Add(0, what + " " + name + " is also the name of a " + at->second);
    };
    for (const Object& o : g.objects) claim(o.name, "object");
    for (const std::string& r : g.rooms) claim(r, "room");
    for (const CodeEntry& e : g.code)
        if (e.kind == CodeKind::Script) claim(e.name, "script");
    // A builtin that a script shares its name with is never called: the script is.
    for (const std::string& b : g.builtins) {
        // Relies on the scripts having been claimed above. A builtin that meets a script gets its
        // own message; other clashes go through claim.
        auto at = owner.find(b);
        if (at != owner.end() && at->second == "script")
            f.Add(0, "builtin " + b + " has the name of a game script, which every call reaches: drop it");
        else
            claim(b, "builtin");
    }
}

// Shared by rooms, variables and builtins. Keywords are not refused here; for variables,
// GameCode_MemberName adds "_" to them.
void CheckNames(const std::vector<std::string>& names, const char* what, FaultLog& f)
{
    std::set<std::string> seen;
    for (const std::string& n : names) {
        if (!IsIdentifier(n)) f.Add(0, std::string(what) + " name " + n + " is not an identifier");
        if (!seen.insert(n).second) f.Add(0, std::string(what) + " " + n + " is listed twice");
    }
}

// Sets *ok to false on failure and never to true, so one flag can gather the outcome of several
// reads. The caller must start it as true.
std::string ReadFile(const std::string& path, bool* ok)
{
    // Binary mode keeps carriage returns in the text; ListLines drops them, as its word splitting
    // treats them as whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *ok = false;
        return std::string();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

// Splits text into words per line and leaves out lines with none, so callers may use words[0] and
// back() freely. Numbers count the raw lines: a comment, a blank line and then "0 rA" give one
// entry with number 3.
std::vector<ListLine> ListLines(const std::string& text)
{
    std::vector<ListLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        number++;
        // A # starts a comment anywhere, even inside a word: "ab#c" reads as "ab".
        size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ListLine line{number, {}};
        std::string word;
        while (words >> word) line.words.push_back(word);
        if (!line.words.empty()) lines.push_back(line);
    }
    return lines;
}

// Takes an optional minus and decimal digits, nothing else: no plus sign, spaces or trailing text.
// *out is written on success alone, so a failed call leaves the caller's value as it was.
bool ParseInt(const std::string& s, int32_t* out)
{
    if (s.empty()) return false;
    size_t at = 0;
    if (s[0] == '-') at = 1;
    if (at == s.size()) return false;
    int64_t value = 0;
    for (; at < s.size(); at++) {
        if (!std::isdigit(static_cast<unsigned char>(s[at]))) return false;
        value = value * 10 + (s[at] - '0');
        // Checking after every digit keeps value far below the 64-bit limit however long the input
        // is. The bound applies to the magnitude, so the accepted range is -2147483647 to
        // 2147483647.
        if (value > INT32_MAX) return false;
    }
    *out = int32_t(s[0] == '-' ? -value : value);
    return true;
}

void FaultLog::Add(int line, const std::string& what)
{
    count_++;
    if (!out_) return;
    out_->append(file_);
    if (line > 0) out_->append(":").append(std::to_string(line));
    out_->append(": ").append(what).append("\n");
}

// The position in the table is the event's number, so the order must not change: Create is 0,
// Collision 4, PreCreate 14. Matching is case-sensitive, and an unknown name gives -1.
int32_t EventType(const std::string& name)
{
    static const char* const kNames[] = {"Create",   "Destroy", "Alarm", "Step",       "Collision",
                                         "Keyboard", "Mouse",   "Other", "Draw",       "KeyPress",
                                         "KeyRelease", "Trigger", "CleanUp", "Gesture", "PreCreate"};
    for (int32_t i = 0; i < int32_t(std::size(kNames)); i++)
        if (name == kNames[i]) return i;
    return -1;
}

bool IsCppKeyword(const std::string& word)
{
    static const std::set<std::string> kKeywords = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
    return kKeywords.count(word) > 0;
}

// Gives code outside this file access to the set that CheckNamespace refuses names from.
bool IsKitName(const std::string& word) { return kKitNames.count(word) > 0; }

// Built from the words of the list, not from resolved indexes, so it works before CheckCode has
// run. Object oA with "Step 0" gives "lum_Object_oA_Step_0". A collision keeps its key in the
// name, which therefore does not depend on the other object's index.
std::string CodeEntry::FunctionName() const
{
    switch (kind) {
    case CodeKind::Script: return "lum_Script_" + name;
    case CodeKind::Event: return "lum_Object_" + name + "_" + event + "_" + number;
    case CodeKind::Room: return "lum_Room_" + name + "_Create";
    case CodeKind::RoomInstance: return "lum_RoomCC_" + name + "_" + std::to_string(index) + "_Create";
    case CodeKind::GlobalScript: return "lum_GlobalScript_" + std::to_string(index);
    }
    return std::string();
}

// A linear search that returns the first match, so with a name listed twice the earlier object
// wins. -1 means not found, and callers test for a negative result.
int32_t GameList::ObjectIndex(const std::string& name) const
{
    for (size_t i = 0; i < objects.size(); i++)
        if (objects[i].name == name) return int32_t(i);
    return -1;
}

int32_t GameList::RoomIndex(const std::string& name) const
{
    for (size_t i = 0; i < rooms.size(); i++)
        if (rooms[i] == name) return int32_t(i);
    return -1;
}

// The folder words ReadCode accepts at the end of an entry; a code line naming another folder is
// rejected. The vector is static, so the returned reference stays valid.
const std::vector<std::string>& GameFolders()
{
    static const std::vector<std::string> kFolders = {"startup", "player",  "levels", "terrain",
                                                      "enemies", "bullets", "items",  "hud",
                                                      "menus",   "results", "effects", "npcs"};
    return kFolders;
}

// Compares parsed lists with what the runtime offers. Both logs append to the same errors string,
// whose earlier content is kept.
bool CheckRuntime(const GameList& list, const RuntimeNames& runtime, std::string* errors)
{
    FaultLog variables(errors, "variables.list"), builtins(errors, "builtins.list");
    const std::set<std::string> registered(runtime.builtins.begin(), runtime.builtins.end());
    const std::set<std::string> later(list.laterBuiltins.begin(), list.laterBuiltins.end());
    for (const std::string& b : list.builtins) {
        // A builtin must be either registered or marked later, and not both. Registered without a
        // mark and marked without being registered pass; the other two combinations are faults.
        const bool known = registered.count(b) > 0;
        if (!known && !later.count(b))
            builtins.Add(0, "builtin " + b + " is not registered by the runtime (mark it later if later work "
                            "brings it)");
        else if (known && later.count(b))
            builtins.Add(0, "builtin " + b + " is registered by the runtime now: drop its mark later");
    }
    std::set<std::string> builtIn;
    for (const RuntimeNames::Variable& v : runtime.variables) builtIn.insert(v.name);
    for (const std::string& v : list.variables)
        if (builtIn.count(v)) variables.Add(0, "variable " + v + " is a built-in variable of the runtime: drop it");
    return variables.Count() + builtins.Count() == 0;
}

// Reads all five lists before checking any, then runs every check even after faults, so one call
// reports as much as it can. On false, *out still holds what could be read and should not be
// relied on.
bool Parse(const Texts& texts, GameList* out, std::string* errors)
{
    *out = GameList{};
    // One log per list, so each message carries the name of its file while all of them append to
    // the same string.
    FaultLog objects(errors, "objects.list"), rooms(errors, "rooms.list"), code(errors, "code.list"),
        variables(errors, "variables.list"), builtins(errors, "builtins.list");
    ReadObjects(texts.objects, out, objects);
    ReadRooms(texts.rooms, out, rooms);
    ReadCode(texts.code, out, code);
    ReadNames(texts.variables, &out->variables, variables);
    ReadNames(texts.builtins, &out->builtins, builtins, &out->laterBuiltins);
    CheckObjects(out, objects);
    CheckNames(out->rooms, "room", rooms);
    CheckCode(out, code);
    CheckNames(out->variables, "variable", variables);
    CheckNames(out->builtins, "builtin", builtins);
    // Runs across several lists, but its faults are logged under code.list.
    CheckNamespace(*out, code);
    return objects.Count() + rooms.Count() + code.Count() + variables.Count() + builtins.Count() == 0;
}

// Tries all five files first. If one cannot be opened, nothing is parsed, *out stays untouched and
// a single message names the folder.
bool Read(const std::string& folder, GameList* out, std::string* errors)
{
    bool ok = true;
    Texts texts;
    texts.objects = ReadFile(folder + "/objects.list", &ok);
    texts.rooms = ReadFile(folder + "/rooms.list", &ok);
    texts.code = ReadFile(folder + "/code.list", &ok);
    texts.variables = ReadFile(folder + "/variables.list", &ok);
    texts.builtins = ReadFile(folder + "/builtins.list", &ok);
    if (!ok) {
        if (errors) *errors += "cannot read the lists in " + folder + "\n";
        return false;
    }
    return Parse(texts, out, errors);
}

} // namespace gamelist
