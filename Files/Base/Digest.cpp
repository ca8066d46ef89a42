// Digest texts over MD5 and SHA-1, and file digests read from the save area or the bundle.
#include "Files/Base/Digest.h"

#include "Files/Base/Utf8.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Turns texts and files into lowercase hexadecimal MD5 or SHA-1 strings. Both digest structs have
// the same Add and Finish, so one set of templates serves them: each makes a fresh digest, feeds
// it the bytes in order and reads the result. Finish comes last and once per object, since only
// the constructor sets up the context. Texts are hashed as their own bytes or as 16-bit units,
// files from the save area or else the bundle.
Md5Digest::Md5Digest() { MD5_Init(&context); }
void Md5Digest::Add(const void* bytes, size_t length) { MD5_Update(&context, bytes, uint32_t(length)); }
std::string Md5Digest::Finish()
{
    MD5_Final(&context);
    char text[33];
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator takes the 33rd place.
    for (int i = 0; i < 16; i++) std::snprintf(text + i * 2, 3, "%02x", context.digest[i]);
    return text;
}

Sha1Digest::Sha1Digest() { SHA1_Reset(&context); }
void Sha1Digest::Add(const void* bytes, size_t length) { SHA1_Input(&context, bytes, uint32_t(length)); }
std::string Sha1Digest::Finish()
{
    SHA1_Result(&context);
    char text[41];
    // The hash words are printed as numbers, highest digit first, so the byte order of the machine
    // does not matter: 0x1F gives 0000001f.
    for (int i = 0; i < 5; i++) std::snprintf(text + i * 8, 9, "%08x", context.hash[i]);
    return text;
}

namespace {
// U+0041 gives the bytes 41 00; U+1F600 gives the units F600 and 0001, so 00 F6 01 00.
std::vector<uint8_t> UnitBytes(const std::string& text)
{
    int32_t count = Utf8_CountUtf16Units(text.c_str());
    std::vector<uint16_t> units(size_t(count) + 1);
    Utf8_ToUtf16Units(text.c_str(), count, units.data());
    std::vector<uint8_t> bytes(size_t(count) * 2);
    for (int32_t i = 0; i < count; i++) {
        bytes[size_t(i) * 2] = uint8_t(units[size_t(i)]);
        bytes[size_t(i) * 2 + 1] = uint8_t(units[size_t(i)] >> 8);
    }
    return bytes;
}

// Feeds whole files in pieces that fit the digests' 32-bit lengths.
template <typename Digest>
void AddAll(Digest& digest, const uint8_t* bytes, size_t length)
{
    // Add narrows its length to 32 bits: 4 GB passed at once would count as 0.
    constexpr size_t kPiece = size_t(1) << 30;
    while (length > 0) {
        size_t take = length < kPiece ? length : kPiece;
        digest.Add(bytes, take);
        bytes += take;
        length -= take;
    }
}

template <typename Digest>
std::string DigestText(const char* text)
{
    Digest digest;
    AddAll(digest, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    return digest.Finish();
}

template <typename Digest>
std::string DigestUnits(const std::string& text)
{
    Digest digest;
    std::vector<uint8_t> bytes = UnitBytes(text);
    AddAll(digest, bytes.data(), bytes.size());
    return digest.Finish();
}

template <typename Digest>
std::optional<std::string> DigestFile(const DigestFileSource& source)
{
    Digest digest;
    // This branch returns on every path, so a failed open here does not fall back to the bundle.
    if (source.inSaveArea) {
        FILE* file = std::fopen(source.savePath.c_str(), "rb");
        if (!file) return std::nullopt;
        std::fseek(file, 0, SEEK_END);
        long size = std::ftell(file);
        if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
            std::fclose(file);
            return std::nullopt;
        }
        uint8_t chunk[2048];
        while (size > 0) {
            // The size measured above bounds the reading, so bytes appended to the file meanwhile
            // are not hashed.
            size_t want = size < long(sizeof(chunk)) ? size_t(size) : sizeof(chunk);
            size_t got = std::fread(chunk, 1, want, file);
            if (got == 0) break;
            digest.Add(chunk, got);
            size -= long(got);
        }
        std::fclose(file);
        return digest.Finish();
    }
    if (source.inBundle) {
        FILE* file = std::fopen(source.bundlePath.c_str(), "rb");
        if (!file) return std::nullopt;
        std::vector<uint8_t> whole;
        uint8_t chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) whole.insert(whole.end(), chunk, chunk + got);
        // fread gives 0 both at the end and on an error; only ferror tells them apart, and a
        // partial read must not yield a digest.
        bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) return std::nullopt;
        AddAll(digest, whole.data(), whole.size());
        return digest.Finish();
    }
    return std::nullopt;
}
} // namespace

int32_t Utf8_CountUtf16Units(const char* text)
{
    if (!text) return 0;
    int32_t count = 0;
    // Utf8_GetChar moves p on. The 0xFFFF test must match the one in Utf8_ToUtf16Units, because
    // UnitBytes sizes its buffer by this count.
    for (const char* p = text; *p;) count += Utf8_GetChar(&p) > 0xFFFF ? 2 : 1;
    return count;
}

void Utf8_ToUtf16Units(const char* text, int32_t unitCount, uint16_t* output)
{
    const char* p = text ? text : "";
    int32_t written = 0;
    while (written < unitCount) {
        if (!*p) {
            output[written] = 0;
            return;
        }
        uint32_t code = Utf8_GetChar(&p);
        output[written++] = uint16_t(code);
        // With one place left, a large code point writes only its low half instead of running past
        // the output.
        if (code > 0xFFFF && written < unitCount) output[written++] = uint16_t(code >> 16);
    }
}

std::string MD5_StringUtf8(const std::string& text) { return DigestText<Md5Digest>(text.c_str()); }
std::string MD5_StringUnicode(const std::string& text) { return DigestUnits<Md5Digest>(text); }
std::string SHA1_StringUtf8(const std::string& text) { return DigestText<Sha1Digest>(text.c_str()); }
std::string SHA1_StringUnicode(const std::string& text) { return DigestUnits<Sha1Digest>(text); }

std::optional<std::string> MD5_File(const DigestFileSource& source) { return DigestFile<Md5Digest>(source); }
std::optional<std::string> SHA1_File(const DigestFileSource& source) { return DigestFile<Sha1Digest>(source); }
