// Test-side reader of written data files: bounded little-endian reads, the chunk walk and texts.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace datafile_test {

struct FormChunk {
    std::string tag;
    size_t body = 0; // absolute position of the body
    uint32_t size = 0;
};

class FormReader {
public:
    explicit FormReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

    uint8_t U8(size_t pos) const { return bytes_.at(pos); }
    uint16_t U16(size_t pos) const { return uint16_t(U8(pos) | U8(pos + 1) << 8); }
    uint32_t U32(size_t pos) const { return uint32_t(U16(pos)) | uint32_t(U16(pos + 2)) << 16; }
    int32_t S32(size_t pos) const { return int32_t(U32(pos)); }
    uint64_t U64(size_t pos) const { return uint64_t(U32(pos)) | uint64_t(U32(pos + 4)) << 32; }
    float F32(size_t pos) const
    {
        uint32_t bits = U32(pos);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::string Tag(size_t pos) const
    {
        std::string t;
        for (size_t i = 0; i < 4; ++i)
            t += char(U8(pos + i));
        return t;
    }

    // The chunks after the FORM header, walked by their lengths; stops at the end or a chunk that overruns.
    std::vector<FormChunk> Chunks() const
    {
        std::vector<FormChunk> out;
        size_t pos = 8;
        while (pos + 8 <= bytes_.size()) {
            FormChunk c{Tag(pos), pos + 8, U32(pos + 4)};
            if (c.body + c.size > bytes_.size())
                break;
            out.push_back(c);
            pos = c.body + c.size;
        }
        return out;
    }

    FormChunk Chunk(const std::string& tag, int occurrence = 0) const
    {
        for (const FormChunk& c : Chunks()) {
            if (c.tag == tag && occurrence-- == 0)
                return c;
        }
        throw std::out_of_range("no chunk " + tag);
    }

    // A text offset points at the text; its length word sits just before it and must agree.
    std::string Text(size_t offset) const
    {
        if (offset < 4)
            throw std::out_of_range("text offset below 4");
        uint32_t length = U32(offset - 4);
        std::string s;
        for (size_t i = 0; i < length; ++i)
            s += char(U8(offset + i));
        if (U8(offset + length) != 0)
            throw std::runtime_error("text not zero-terminated");
        return s;
    }

    // A STRG list entry points at the length word.
    std::string StringEntry(size_t offset) const { return Text(offset + 4); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace datafile_test
