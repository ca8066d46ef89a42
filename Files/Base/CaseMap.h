// The runtime's one Unicode table, for the whole code space: simple case mappings and
// general categories, fixed at build time so that text never depends on the process
// locale. The data is Unicode 14.0.
#pragma once

#include <cstdint>

// Code points without a simple mapping map to themselves.
uint32_t CaseMap_ToLower(uint32_t codePoint);
uint32_t CaseMap_ToUpper(uint32_t codePoint);

// General categories in the object runtime's numbering: 0 unassigned (and anything past
// U+10FFFF), then Unicode's order.
enum UnicodeCategory : uint8_t {
    UNICODE_UNASSIGNED,
    UNICODE_LU, UNICODE_LL, UNICODE_LT, UNICODE_LM, UNICODE_LO,
    UNICODE_MN, UNICODE_MC, UNICODE_ME,
    UNICODE_ND, UNICODE_NL, UNICODE_NO,
    UNICODE_PC, UNICODE_PD, UNICODE_PS, UNICODE_PE, UNICODE_PI, UNICODE_PF, UNICODE_PO,
    UNICODE_SM, UNICODE_SC, UNICODE_SK, UNICODE_SO,
    UNICODE_ZS, UNICODE_ZL, UNICODE_ZP,
    UNICODE_CC, UNICODE_CF, UNICODE_CS, UNICODE_CO,
};
UnicodeCategory JS_UnicodeCategory(uint32_t codePoint);
