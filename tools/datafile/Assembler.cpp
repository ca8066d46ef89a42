// The bytecode assembler: one instruction per line, "label:" lines, ";" comments.
#include "tools/datafile/Assembler.h"

#include "tools/datafile/DataFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace datafile {

namespace {

struct Opcode {
    const char* mnemonic;
    uint8_t byte;
};
// Longer mnemonics first, so that "push.i" is tried before "push".
const Opcode kOpcodes[] = {
    {"push.i", 0x84}, {"push.l", 0xC1}, {"push.g", 0xC2}, {"push.b", 0xC3}, {"pushenv", 0xBA}, {"popenv", 0xBB},
    {"pushv", 0x80},  {"push", 0xC0},   {"popv", 0x05},   {"popz", 0x9E},   {"pop", 0x45},     {"conv", 0x07},
    {"mul", 0x08},    {"div", 0x09},    {"rem", 0x0A},    {"mod", 0x0B},    {"add", 0x0C},     {"sub", 0x0D},
    {"and", 0x0E},    {"or", 0x0F},     {"xor", 0x10},    {"neg", 0x11},    {"not", 0x12},     {"shl", 0x13},
    {"shr", 0x14},    {"set", 0x15},    {"dup", 0x86},    {"callv", 0x99},  {"call", 0xD9},    {"ret", 0x9C},
    {"exit", 0x9D},   {"bt", 0xB7},     {"bf", 0xB8},     {"b", 0xB6},      {"break", 0xFF},
};

const std::map<std::string, uint32_t> kSuffixes = {
    {"d", 0}, {"f", 1}, {"i", 2}, {"l", 3}, {"b", 4}, {"v", 5}, {"s", 6}, {"ds", 7}, {"~", 8}, {"u", 9}, {"e", 15},
};

const std::map<std::string, int32_t> kKinds = {
    {"self", -1},  {"other", -2},  {"all", -3},     {"noone", -4},    {"global", -5},    {"builtin", -6},   {"local", -7},
    {"localself", -8}, {"target", -9}, {"container", -10}, {"scope", -11}, {"locals", -12}, {"argument", -13}, {"nothing", -14},
};

const std::map<std::string, uint32_t> kComparisons = {
    {"lt", 1}, {"le", 2}, {"eq", 3}, {"ne", 4}, {"ge", 5}, {"gt", 6},
};

uint32_t OperandSize(uint32_t type)
{
    if (type == 0 || type == 3) return 8;
    return type <= 7 ? 4 : 0;
}

struct Line {
    int number;
    std::vector<std::string> tokens;
};

[[noreturn]] void Fail(int line, const std::string& what)
{
    throw std::invalid_argument("bytecode line " + std::to_string(line) + ": " + what);
}

// The opcode and the type suffixes of a mnemonic token such as "pop.v.i".
bool SplitMnemonic(const std::string& token, uint8_t* byte, std::vector<uint32_t>* types)
{
    for (const Opcode& op : kOpcodes) {
        size_t n = std::strlen(op.mnemonic);
        if (token.compare(0, n, op.mnemonic) != 0 || (token.size() > n && token[n] != '.')) continue;
        size_t wanted = (op.byte & 0x20) ? 0 : (op.byte & 0x80) ? 1 : 2;
        std::vector<uint32_t> found;
        for (size_t at = n; at < token.size();) {
            size_t next = token.find('.', at + 1);
            auto s = kSuffixes.find(token.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
            if (s == kSuffixes.end()) {
                found.assign(wanted + 1, 0);
                break;
            }
            found.push_back(s->second);
            at = next == std::string::npos ? token.size() : next;
        }
        // Branch forms may name two types: they set bits 16-23 (pushenv.d.~: the target is a
        // value; popenv.d.e: the block is left).
        if (found.size() != wanted && !((op.byte & 0x20) && found.size() == 2)) continue;
        *byte = op.byte;
        *types = found;
        return true;
    }
    return false;
}

int64_t Integer(int line, const std::string& token)
{
    try {
        size_t used = 0;
        long long v = std::stoll(token, &used, 0);
        if (used == token.size()) return v;
    } catch (const std::exception&) {
    }
    Fail(line, "not a number: " + token);
}

double Real(int line, const std::string& token)
{
    try {
        size_t used = 0;
        double v = std::stod(token, &used);
        if (used == token.size()) return v;
    } catch (const std::exception&) {
    }
    Fail(line, "not a number: " + token);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    PutU32(out, uint32_t(v));
    PutU32(out, uint32_t(v >> 32));
}

// "[kind.]$name$[[]][!]": the reference word's flags and the instruction's 16-bit kind.
uint32_t VariableReference(int line, const std::string& token, int32_t defaultKind, std::string* name, int32_t* kind,
                           uint32_t* field)
{
    size_t first = token.find('$'), last = token.rfind('$');
    if (first == std::string::npos || last == first) Fail(line, "not a variable reference: " + token);
    *name = token.substr(first + 1, last - first - 1);
    std::string prefix = token.substr(0, first);
    std::string modifiers = token.substr(last + 1);
    uint32_t word = 0x80000000u | 0x20000000u;
    *kind = defaultKind;
    if (!prefix.empty()) {
        if (prefix.back() != '.') Fail(line, "a scope ends with '.': " + token);
        prefix.pop_back();
        auto k = kKinds.find(prefix);
        if (prefix == "stack") word &= ~0x20000000u;
        else if (k != kKinds.end()) *kind = k->second;
        else *kind = int32_t(Integer(line, prefix));
    }
    for (size_t i = 0; i < modifiers.size(); i++) {
        if (modifiers.compare(i, 2, "[]") == 0) {
            word &= ~0x80000000u;
            i++;
        } else if (modifiers[i] == '!') {
            word |= 0x10000000u;
        } else {
            Fail(line, "unknown modifier in " + token);
        }
    }
    int32_t encoded = *kind;
    if (encoded >= 100000) {
        word |= 0x40000000u;
        encoded -= 100000;
    }
    *field = (word & 0x20000000u) ? uint32_t(uint16_t(int16_t(encoded))) : 0;
    return word;
}

std::vector<Line> Lines(const std::string& text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); number++) {
        Line line{number, {}};
        std::string token;
        bool quoted = false;
        for (char c : raw) {
            if (c == '"') quoted = !quoted;
            if (!quoted && c == ';') break;
            if (!quoted && (c == ' ' || c == '\t' || c == ',')) {
                if (!token.empty()) line.tokens.push_back(token);
                token.clear();
            } else {
                token += c;
            }
        }
        if (quoted) Fail(number, "unterminated string");
        if (!token.empty()) line.tokens.push_back(token);
        if (!line.tokens.empty()) lines.push_back(line);
    }
    return lines;
}

} // namespace

Assembled Assemble(const std::string& text)
{
    std::vector<Line> lines = Lines(text);
    // First pass: the offset of every label.
    std::map<std::string, uint32_t> labels;
    uint32_t at = 0;
    for (const Line& line : lines) {
        const std::string& head = line.tokens[0];
        if (head.back() == ':') {
            if (!labels.emplace(head.substr(0, head.size() - 1), at).second) Fail(line.number, "label twice: " + head);
            continue;
        }
        uint8_t byte;
        std::vector<uint32_t> types;
        if (!SplitMnemonic(head, &byte, &types)) Fail(line.number, "unknown instruction: " + head);
        at += 4 + ((byte & 0x40) ? OperandSize(types.empty() ? 0 : types[0]) : 0);
    }

    Assembled out;
    for (const Line& line : lines) {
        const std::string& head = line.tokens[0];
        if (head.back() == ':') continue;
        uint8_t byte = 0;
        std::vector<uint32_t> types;
        SplitMnemonic(head, &byte, &types);
        uint32_t type1 = types.size() > 0 ? types[0] : 0, type2 = types.size() > 1 ? types[1] : 0;
        uint32_t offset = uint32_t(out.bytecode.size());
        uint32_t low = 0;
        std::vector<uint8_t> operand;
        std::vector<std::string> args(line.tokens.begin() + 1, line.tokens.end());
        auto take = [&]() {
            if (args.empty()) Fail(line.number, head + " needs an operand");
            std::string a = args.front();
            args.erase(args.begin());
            return a;
        };

        if (byte & 0x20) {
            std::string target = take();
            auto label = labels.find(target);
            int64_t words = label != labels.end() ? (int64_t(label->second) - int64_t(offset)) / 4 : Integer(line.number, target);
            low = byte == 0xFF ? uint32_t(words) & 0xFFFF : uint32_t(words) & 0x7FFFFF;
        } else if (byte & 0x40) {
            switch (type1) {
            case 0: {
                double d = Real(line.number, take());
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                PutU64(operand, bits);
                break;
            }
            case 1: {
                float f = float(Real(line.number, take()));
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                PutU32(operand, bits);
                break;
            }
            case 2: {
                std::string a = take();
                if (byte == 0xD9 && !a.empty() && !(std::isdigit(uint8_t(a[0])) || a[0] == '-')) {
                    out.functions.push_back({a, offset, 0});
                    PutU32(operand, 0);
                } else if (!a.empty() && a[0] == '@') {
                    // A label's byte offset, as try statements name their catch and finally.
                    auto label = labels.find(a.substr(1));
                    if (label == labels.end()) Fail(line.number, "no label " + a);
                    PutU32(operand, label->second);
                } else {
                    PutU32(operand, uint32_t(Integer(line.number, a)));
                }
                break;
            }
            case 3: PutU64(operand, uint64_t(Integer(line.number, take()))); break;
            case 4: {
                std::string a = take();
                PutU32(operand, a == "true" ? 1 : a == "false" ? 0 : uint32_t(Integer(line.number, a)));
                break;
            }
            case 5: {
                int32_t defaultKind = byte == 0xC1 ? -7 : byte == 0xC2 ? -5 : byte == 0xC3 ? -6 : -1;
                std::string name;
                int32_t kind;
                PutU32(operand, VariableReference(line.number, take(), defaultKind, &name, &kind, &low));
                // Built-in variables (push.b, "builtin.") are looked up by name at load.
                int32_t scope = kind == -5 || kind == -7 || kind == -6 ? kind : -1;
                out.variables.push_back({name, offset, scope});
                break;
            }
            case 6:
            case 7: {
                std::string a = take();
                if (type1 == 6 && a.size() >= 2 && a.front() == '"' && a.back() == '"') {
                    out.strings.push_back({a.substr(1, a.size() - 2), offset, 0});
                    PutU32(operand, 0);
                } else {
                    PutU32(operand, uint32_t(Integer(line.number, a)));
                }
                break;
            }
            default: break; // types 8 to 15 carry no operand bytes
            }
        }
        // What is left sets fields of the word: a comparison, "mode=N", "unsigned", or
        // the 16-bit field.
        for (const std::string& a : args) {
            auto comparison = kComparisons.find(a);
            if (comparison != kComparisons.end()) low = (low & ~0xF00u) | comparison->second << 8;
            else if (a.rfind("mode=", 0) == 0) low = (low & ~0xF00u) | (uint32_t(Integer(line.number, a.substr(5))) & 0xF) << 8;
            else if (a == "unsigned") low |= 0x8000;
            else if (kKinds.count(a)) low = (low & ~0xFFFFu) | uint16_t(int16_t(kKinds.at(a)));
            else low = (low & ~0xFFFFu) | (uint32_t(Integer(line.number, a)) & 0xFFFF);
        }
        PutU32(out.bytecode, uint32_t(byte) << 24 | (type2 & 0xF) << 20 | (type1 & 0xF) << 16 | low);
        out.bytecode.insert(out.bytecode.end(), operand.begin(), operand.end());
    }
    return out;
}

uint32_t AddAssembledCode(DataFile& df, const std::string& name, const std::string& text)
{
    Assembled a = Assemble(text);
    uint32_t index = uint32_t(df.code.size());
    // String constants name their index in the data file's table.
    for (const AssembledReference& r : a.strings) {
        auto found = std::find(df.strings.begin(), df.strings.end(), r.name);
        uint32_t fileIndex = uint32_t(found - df.strings.begin());
        if (found == df.strings.end()) df.strings.push_back(r.name);
        for (int k = 0; k < 4; k++) a.bytecode[r.offset + 4 + k] = uint8_t(fileIndex >> (8 * k));
    }

    CodeEntry entry;
    entry.name = name;
    entry.bytecode = a.bytecode;
    df.code.push_back(entry);

    for (const AssembledReference& r : a.variables) {
        auto v = std::find_if(df.variables.begin(), df.variables.end(), [&](const Variable& x) { return x.name == r.name; });
        if (v == df.variables.end() && r.instanceKind == -6) {
            df.variables.push_back({r.name, -6, -6, {}});
            v = df.variables.end() - 1;
        } else if (v == df.variables.end()) {
            // With the object runtime every object, the global one too, reads a name by
            // one slot id: globals and instance names count together.
            const bool shared = (df.header.infoFlags & kInfoObjectRuntime) != 0;
            uint32_t& count = r.instanceKind == -7                   ? df.localCount
                              : r.instanceKind == -5 && !shared       ? df.globalCount
                                                                      : df.instanceCount;
            df.variables.push_back({r.name, r.instanceKind, int32_t(count++), {}});
            v = df.variables.end() - 1;
        }
        v->occurrences.push_back({index, r.offset});
    }
    for (const AssembledReference& r : a.functions) {
        auto f = std::find_if(df.functions.begin(), df.functions.end(), [&](const Function& x) { return x.name == r.name; });
        if (f == df.functions.end()) {
            df.functions.push_back({r.name, {}});
            f = df.functions.end() - 1;
        }
        f->occurrences.push_back({index, r.offset});
    }
    return index;
}

} // namespace datafile
