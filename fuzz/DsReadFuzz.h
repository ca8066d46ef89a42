// Shared body of the data-structure text fuzz targets: read the text in both layouts, and
// check that writing and reading back settles on one text.
#pragma once

#include "Files/Debug/Console.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

template <typename T> std::string DsFuzz_WriteText(const T& structure)
{
    char* text = structure.Write();
    std::string out = text ? text : "";
    Memory_Free(text);
    return out;
}

template <typename T> std::string DsFuzz_Pass(T* structure, const std::string& text)
{
    if (!structure->Read(text.c_str(), false)) std::abort(); // own texts always read back
    return DsFuzz_WriteText(*structure);
}

// Maps keyed by arrays or pointers hash the key's address, so their walk order may change
// between passes: for them only the text's length must settle.
template <typename T, typename Make> int DsFuzz_Run(const uint8_t* data, size_t size, Make make, bool sameOrder = true)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (bool legacy : {false, true}) {
        T* structure = make();
        if (structure->Read(text.c_str(), legacy)) {
            std::string first = DsFuzz_WriteText(*structure);
            std::string second = DsFuzz_Pass(structure, first);
            std::string third = DsFuzz_Pass(structure, second);
            if (sameOrder ? second != third : second.size() != third.size()) std::abort();
        }
        delete structure;
    }
    return 0;
}
