// The texture chunks: TPAG (page entries), TXTR (page images, PNG or "RAW "), EMBI
// (embedded images) and TGIN (texture groups), and the image encoders they use.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace datafile {

namespace {

// libpng calls this with each piece of output. The pointer it hands back is the vector registered
// in PngImage through png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A ready image is used as it is. Otherwise the pixels are encoded in the page's format, and a
// page without pixels gets a plain fill.
std::vector<uint8_t> PageImage(const TexturePage& page)
{
    if (page.image) return *page.image;
    const bool sixteen = page.format == PageFormat::Raw16;
    std::vector<uint8_t> pixels = page.pixels;
    // The fill must have the exact size for the format: a 2 by 2 PNG page gets 16 bytes of 255,
    // opaque white, and a 16-bit page gets 2 zero bytes per pixel. The page itself isn't changed,
    // as this is a copy.
    if (pixels.empty()) pixels.assign(size_t(page.width) * page.height * (sixteen ? 2 : 4), sixteen ? 0 : 0xFF);
    if (page.format == PageFormat::Png) return PngImage(page.width, page.height, pixels);
    return RawImage(page.width, page.height, sixteen, pixels);
}

// The label comes from the caller because its offset was written earlier, ahead of all the group's
// lists.
void WriteList(ChunkBuilder& b, Label at, const std::vector<uint32_t>& values)
{
    b.Bind(at);
    b.U32(uint32_t(values.size()));
    for (uint32_t v : values) b.U32(v);
}

} // namespace

std::vector<uint8_t> PngImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    // The rows below are read straight from this buffer by position, so a shorter one would be
    // read past its end. A 2 by 2 image needs exactly 16 bytes.
    if (rgba.size() != size_t(width) * height * 4) throw std::invalid_argument("PNG pixels do not match the size");
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in a later libpng call jumps back to this test, and the branch then frees both
    // structs and throws. The order matters: png_jmpbuf needs a valid png, so setjmp runs only
    // after the two null tests.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a PNG image");
    }
    // Must be set before the first write call, since there is no FILE for libpng to write to.
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + size_t(row) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A 16-byte header of tag, width, height and depth flag, then the pixels as given. Their number
// isn't checked here, so the caller must pass 2 bytes per pixel with the flag set and 4 without.
std::vector<uint8_t> RawImage(uint32_t width, uint32_t height, bool sixteenBit, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out = {'R', 'A', 'W', ' '};
    for (uint32_t v : {width, height, sixteenBit ? 1u : 0u})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void WriteTexturePageChunk(const DataFile& df, ChunkBuilder& b)
{
    std::vector<Label> entries;
    b.U32(uint32_t(df.texturePageEntries.size()));
    // Named, so that other chunks (SPRT) can point at an entry.
    for (size_t i = 0; i < df.texturePageEntries.size(); ++i) {
        // The name is the shared key: SPRT and EMBI build the same "tpag:" string from an index,
        // so a change of its form must be made in all three chunks.
        entries.push_back(b.Named("tpag:" + std::to_string(i)));
        b.Offset(entries.back());
    }
    for (size_t i = 0; i < df.texturePageEntries.size(); ++i) {
        const TexturePageEntry& e = df.texturePageEntries[i];
        b.Bind(entries[i]);
        // Eleven 16-bit values, 22 bytes per entry, with nothing between entries. The cast keeps
        // the bits of a negative value.
        for (int16_t v : {e.x, e.y, e.width, e.height, e.xOffset, e.yOffset, e.cropWidth, e.cropHeight, e.frameWidth,
                          e.frameHeight, e.page})
            b.U16(uint16_t(v));
    }
}

// Records of {flags, image offset}, or {flags, mip levels, image offset} with major
// version 2 or more; then the images.
void WriteTextureChunk(const DataFile& df, ChunkBuilder& b)
{
    const bool version2 = df.header.majorVersion >= 2;
    std::vector<Label> records, images;
    b.U32(uint32_t(df.texturePages.size()));
    // Three passes: the offset table, the records, then the images. Each image's label is made
    // here because its record refers to it before the image is written.
    for (size_t i = 0; i < df.texturePages.size(); ++i) {
        records.push_back(b.NewLabel());
        images.push_back(b.NewLabel());
        b.Offset(records.back());
    }
    for (size_t i = 0; i < df.texturePages.size(); ++i) {
        b.Bind(records[i]);
        b.U32(df.texturePages[i].flags);
        if (version2) b.U32(df.texturePages[i].mipLevels);
        b.Offset(images[i]);
    }
    for (size_t i = 0; i < df.texturePages.size(); ++i) {
        b.Bind(images[i]);
        // The images follow each other without padding, each starting where the one before it
        // ends.
        b.Bytes(PageImage(df.texturePages[i]));
    }
}

void WriteEmbeddedImageChunk(const DataFile& df, ChunkBuilder& b)
{
    b.U32(df.embeddedImageVersion);
    b.U32(uint32_t(df.embeddedImages.size()));
    std::vector<Label> images;
    // The records stand directly after the count, with no offset table, so each one has the same
    // two words even when the name or the image is missing.
    for (const EmbeddedImage& image : df.embeddedImages) {
        if (image.name) b.Text(*image.name);
        else b.U32(0);
        images.push_back(b.NewLabel());
        // A page entry takes precedence over data held in the image itself; with neither, the
        // offset is 0.
        if (image.pageEntry) b.Offset(b.Named("tpag:" + std::to_string(*image.pageEntry)));
        else if (image.data) b.Offset(images.back());
        else b.U32(0);
    }
    for (size_t i = 0; i < df.embeddedImages.size(); ++i) {
        // Mirrors the choice made above: data is written only if its label was used. Labels exist
        // for all images, so the indices still match.
        if (!df.embeddedImages[i].data || df.embeddedImages[i].pageEntry) continue;
        b.Bind(images[i]);
        b.Bytes(*df.embeddedImages[i].data);
    }
}

void WriteTextureGroupChunk(const DataFile& df, ChunkBuilder& b)
{
    b.U32(df.textureGroupVersion);
    b.U32(uint32_t(df.textureGroups.size()));
    std::vector<Label> groups;
    for (size_t i = 0; i < df.textureGroups.size(); ++i) {
        groups.push_back(b.NewLabel());
        b.Offset(groups.back());
    }
    for (size_t i = 0; i < df.textureGroups.size(); ++i) {
        const TextureGroup& g = df.textureGroups[i];
        // This order is the order of the five offsets and of the lists in the file.
        const std::vector<uint32_t>* lists[5] = {&g.pages, &g.sprites, &g.skeletons, &g.fonts, &g.tilesets};
        Label at[5];
        b.Bind(groups[i]);
        b.Text(g.name);
        // All five offsets go out before the first list, so they sit at fixed positions after the
        // name whatever the lists' lengths.
        for (Label& l : at) {
            l = b.NewLabel();
            b.Offset(l);
        }
        // An empty list still has a count of 0 and a valid offset.
        for (int l = 0; l < 5; ++l) WriteList(b, at[l], *lists[l]);
    }
}

// Tags already in the order are left where they are, so a second call changes nothing.
void DataFile::AddTextureChunks()
{
    for (const char* tag : {"TPAG", "TXTR", "EMBI", "TGIN"}) {
        if (std::find(chunkOrder.begin(), chunkOrder.end(), tag) != chunkOrder.end()) continue;
        // Where the real files have them: after the resources, before the code.
        auto code = std::find(chunkOrder.begin(), chunkOrder.end(), "CODE");
        // Without a CODE chunk the new tag goes before STRG, and without either it goes at the
        // end. The position is looked up again for each tag because an insert invalidates
        // iterators. Inserting before the same chunk each time keeps the new tags in the order
        // listed above.
        if (code == chunkOrder.end()) code = std::find(chunkOrder.begin(), chunkOrder.end(), "STRG");
        chunkOrder.insert(code, tag);
    }
}

// Extends the minimal file with one page of each of two formats, and with entries, embedded images
// and a group that refer to them by index.
DataFile DataFile::Textured(uint8_t formatVersion)
{
    DataFile df = Minimal(formatVersion);
    TexturePage png;
    png.width = png.height = 2;
    // Four RGBA pixels, row by row: red and green, then blue and half-transparent white.
    png.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    TexturePage raw;
    // No pixels are set, so PageImage fills this page with 4 * 4 * 4 = 64 bytes of 0xFF.
    raw.format = PageFormat::Raw32;
    raw.width = raw.height = 4;
    raw.flags = 1;
    raw.mipLevels = 3;
    df.texturePages = {png, raw};
    // The last number of each entry is its page index and must stay below the number of pages
    // above: the first and third lie on page 0, the second on page 1.
    df.texturePageEntries = {{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0}, {0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 1},
                             {1, 1, 1, 1, 0, 0, 1, 1, 2, 2, 0}};
    df.embeddedImages = {{"particle_disk", PngImage(1, 1, {255, 255, 255, 255})},
                         {"particle_star", PngImage(1, 1, {255, 255, 0, 255})}};
    df.textureGroups = {{"Default", {0, 1}, {0}, {}, {}, {}}};
    df.AddTextureChunks();
    return df;
}

} // namespace datafile
