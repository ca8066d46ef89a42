// A text in UTF-16 code units beside its UTF-8 form: String objects index and search by
// code units, as ECMAScript counts them.
#pragma once

#include "Files/Code/Value.h"

#include <cstdint>

class C_UTF16String : public COwnedObject {
public:
    // Decodes the UTF-8 text by the runtime's lenient rule (the lead byte decides the
    // sequence length), to its terminating zero: a code point above U+FFFF becomes a
    // surrogate pair. A null text is empty.
    explicit C_UTF16String(const char* text);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    uint16_t* m_units = nullptr; // not zero-terminated; memory manager
    int32_t m_length = 0;
};
