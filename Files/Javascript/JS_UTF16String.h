// A text in UTF-16 code units beside its UTF-8 form: String objects index and search by
// code units, as ECMAScript counts them.
#pragma once

#include "Files/Code/Value.h"

#include <cstdint>
#include <string>

class C_UTF16String : public COwnedObject {
public:
    // Decodes the UTF-8 text by the runtime's lenient rule (the lead byte decides the
    // sequence length), to its terminating zero: a code point above U+FFFF becomes a
    // surrogate pair. A null text is empty.
    explicit C_UTF16String(const char* text);
    // A copy shares the units: the last of the views to go frees them.
    C_UTF16String(const C_UTF16String& shared);
    ~C_UTF16String() override;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // The units from start up to end (clamped to the string) as UTF-8 text.
    std::string Text(int32_t start, int32_t end) const;

    uint16_t* m_units = nullptr; // not zero-terminated; in m_block
    int32_t m_length = 0;

private:
    int32_t* m_block = nullptr; // the views' count, then the units; memory manager
};

// UTF-8 text of code units: a high surrogate followed by a low one is one code point; a
// high one followed by anything else is dropped, unless it is the last unit; every other
// unit is a code point of its own. A unit 0 ends the text.
std::string JS_UnitsToText(const uint16_t* units, int32_t count);
