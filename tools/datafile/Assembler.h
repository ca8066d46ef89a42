// Bytecode from text in the listing notation, for tests: mnemonics with type suffixes,
// operands, labels for branches, $name$ variable references and function names in
// calls, which become the VARI and FUNC occurrences that the loader patches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datafile {

struct DataFile;

struct AssembledReference {
    std::string name;
    uint32_t offset;      // byte offset of the instruction word
    int32_t instanceKind; // variables: the scope the name is registered in
    // (for strings, name is the text)
};

struct Assembled {
    std::vector<uint8_t> bytecode;
    std::vector<AssembledReference> variables;
    std::vector<AssembledReference> functions;
    std::vector<AssembledReference> strings; // quoted ".s" constants (operand left 0)
};

// Throws std::invalid_argument naming the line for text it cannot read.
Assembled Assemble(const std::string& text);

// Assembles the text into a new code entry of the data file: its string constants go
// into (or are found in) the STRG table, each variable is registered once by name in
// VARI with the next slot of its scope, each called name once in FUNC. The entry's index.
uint32_t AddAssembledCode(DataFile& df, const std::string& name, const std::string& text);

} // namespace datafile
