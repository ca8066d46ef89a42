// Digest texts: the cores of the md5_ and sha1_ builtins and the 16-bit units that
// the _unicode forms hash.
#pragma once

#include "Files/Base/Md5.h"
#include "Files/Base/Sha1.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Digests fed in pieces (each below 4 GB), then read as lowercase hexadecimal.
struct Md5Digest {
    MD5_CTX context;
    Md5Digest();
    void Add(const void* bytes, size_t length);
    std::string Finish();
};

struct Sha1Digest {
    SHA1Context context;
    Sha1Digest();
    void Add(const void* bytes, size_t length);
    std::string Finish();
};

// Units of a UTF-8 text as the digests count them: one per code point below 0x10000,
// two for a larger one.
int32_t Utf8_CountUtf16Units(const char* text);
// Writes at most unitCount units: a code point below 0x10000 as itself, a larger one
// as its low 16 bits and then the bits above them (not a surrogate pair). A zero unit
// ends the output when the text ends first.
void Utf8_ToUtf16Units(const char* text, int32_t unitCount, uint16_t* output);

// Lowercase hexadecimal digests. Texts end at their first zero byte; the _Unicode
// forms hash the 16-bit units low byte first.
std::string MD5_StringUtf8(const std::string& text);
std::string MD5_StringUnicode(const std::string& text);
std::string SHA1_StringUtf8(const std::string& text);
std::string SHA1_StringUnicode(const std::string& text);

// Where a file name was found, as the save and bundle resolvers answer.
struct DigestFileSource {
    bool inSaveArea = false;
    std::string savePath;
    bool inBundle = false;
    std::string bundlePath;
};

// The save-area copy wins over the bundle's; nothing when neither exists or the
// chosen copy cannot be read.
std::optional<std::string> MD5_File(const DigestFileSource& source);
std::optional<std::string> SHA1_File(const DigestFileSource& source);
