// The stand-in's pictures: the sprite table read and drawn, the wall tile sets and font 0,
// all packed on texture pages. Every picture is a plain shape in its family's colour, so
// that nothing pretends to be the game's own art.
#include "tools/standin/Art.h"

#include "tools/gamelist/GameList.h"
#include "tools/standin/FontData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace standin {

namespace {

// Turns the rows of a text table into generated pictures and fills the data file's sprite,
// background, font and texture page lists with them. ReadSpriteTable must accept the table first,
// because the drawing code looks families up without testing for failure. AddArt then passes one
// Packer through the sprite, tile set and font steps. Each step gives it a key and a paint
// function and stores the entry number it gets back. Those numbers become real page positions when
// Packer::Write lays out every picture at the end, so nothing may be added after it.
struct Family {
    const char* name;
    uint32_t colour;
    enum Shape { Rect, Ellipse, Diamond } shape;
};

// One colour per family; the wall families are the areas' rock.
constexpr Family kFamilies[] = {
    {"player", 0x40C8FF, Family::Rect},     {"enemies", 0xE8483C, Family::Ellipse},
    {"bullets", 0xFFE04A, Family::Ellipse}, {"pickups", 0x3CDC6E, Family::Diamond},
    {"effects", 0xFF8AD8, Family::Ellipse}, {"npcs", 0xA878FF, Family::Rect},
    {"scenery", 0xA8B45A, Family::Rect},    {"water", 0x3C78FF, Family::Rect},
    {"hud", 0xFF9A2E, Family::Rect},        {"menus", 0x9CB4D8, Family::Rect},
    {"masks", 0x808080, Family::Rect},      {"walls", 0x7C7064, Family::Rect},
    {"surface", 0x6E9A50, Family::Rect},    {"cavern", 0x9A6E4A, Family::Rect},
    {"catacombs", 0x8A8A9A, Family::Rect},  {"aquifer", 0x3A7A9A, Family::Rect},
    {"limbo", 0x7A5A9A, Family::Rect},      {"abyss", 0x7A3A3A, Family::Rect},
};

// The styles ReadSpriteTable accepts, matched by exact text in SpriteFrame. A new style needs a
// branch there as well, or it is drawn as the plain family shape with eye and frame mark.
const char* const kStyles[] = {"sheet", "digits", "dither", "curtain", "fill", "frame", "stunned", "dead"};

// A linear search by exact name. The pointer refers to the constant table, so it stays valid for
// the whole run; an unknown name gives nullptr.
const Family* FindFamily(const std::string& name)
{
    for (const Family& f : kFamilies)
        if (name == f.name) return &f;
    return nullptr;
}

// These are finished page texels with alpha in the top byte, unlike the 0xRRGGBB family colours,
// which must go through Opaque first.
constexpr uint32_t kClear = 0, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// 0xRRGGBB to an opaque RGBA texel as the page stores it (red in the low byte).
uint32_t Opaque(uint32_t rgb) { return kBlack | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

// Scales the three colour bytes separately, so none carries into its neighbour. Fractions are cut
// off and results clamp at 255: 0x40C8FF times 0.4 gives 25, 80 and 102, that is 0x195066, while a
// byte of 200 times 1.35 would be 270 and becomes 255. Bits above the low 24 are dropped, so the
// result has no alpha.
uint32_t Scale(uint32_t rgb, double factor)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = double(rgb >> shift & 0xFF) * factor;
        out |= uint32_t(std::clamp(c, 0.0, 255.0)) << shift;
    }
    return out;
}

// A picture of RGBA texels, row by row.
struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> texels;

    Image(int32_t w, int32_t h) : width(w), height(h), texels(size_t(w) * size_t(h), kClear) {}
    // No bounds test here: the caller must know that x and y lie inside. Set is the tested way in.
    uint32_t& At(int32_t x, int32_t y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Texels outside the picture are dropped silently, which lets the painters place figures and
    // marks that partly overhang a small frame.
    void Set(int32_t x, int32_t y, uint32_t texel)
    {
        if (Inside(x, y)) At(x, y) = texel;
    }
    // Both corners are inclusive, so 0, 0, 15, 15 covers a whole 16 x 16 tile. A right or bottom
    // below its left or top fills nothing.
    void Fill(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t texel)
    {
        for (int32_t y = t; y <= b; y++)
            for (int32_t x = l; x <= r; x++) Set(x, y, texel);
    }
};

// Edges are inclusive, hence the + 1 in the sizes: left 0 and right 15 make a width of 16.
struct Rect {
    int32_t left, top, right, bottom;
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
};

// The one definition of a shape, shared by fill, outline, marks and collision mask, so the mask
// matches the drawn silhouette. Distances run from the texel's centre to the rectangle's centre,
// as shares of the half size. In a 4 x 4 ellipse a corner texel is 1.5 / 2 = 0.75 away both ways;
// 0.5625 twice is 1.125, above 1, so the corner is cut.
bool InShape(Family::Shape shape, const Rect& r, int32_t x, int32_t y)
{
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) return false;
    const double cx = (r.left + r.right + 1) / 2.0, cy = (r.top + r.bottom + 1) / 2.0;
    const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    const double dx = std::abs(x + 0.5 - cx) / rx, dy = std::abs(y + 0.5 - cy) / ry;
    switch (shape) {
    // Below four texels either way the curve would leave too little to see, so the whole rectangle
    // counts.
    case Family::Ellipse: return r.Width() < 4 || r.Height() < 4 || dx * dx + dy * dy <= 1.0;
    // The slack of half a texel keeps the diamond's tips from vanishing. At 6 x 6 the limit is 1 +
    // 0.5 / 3, about 1.17: in the top row the two middle texels reach 0.83 + 0.17 = 1.0 and stay,
    // while the next ones out reach 1.33 and go.
    case Family::Diamond: return r.Width() < 4 || r.Height() < 4 || dx + dy <= 1.0 + 0.5 / std::min(rx, ry);
    case Family::Rect: break;
    }
    return true;
}

// The shape filled with `fill`, its edge texels in `outline`.
void PaintShape(Image& img, Family::Shape shape, const Rect& r, uint32_t fill, uint32_t outline)
{
    auto in = [&](int32_t x, int32_t y) { return InShape(shape, r, x, y); };
    for (int32_t y = r.top; y <= r.bottom; y++)
        for (int32_t x = r.left; x <= r.right; x++) {
            if (!in(x, y)) continue;
            // A texel is edge when one of its four direct neighbours is outside the shape. This
            // asks the geometry, not the picture, so painting order and earlier contents don't
            // matter. A shape one or two texels thick comes out as all outline.
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            img.Set(x, y, edge ? outline : fill);
        }
}

// A 3 x 5 figure for the digit sprites: digits 0-9, then "-", ":", "+" and "*" for the
// marks that follow the digits.
constexpr uint16_t kFigures[14] = {
    0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF, 0x01C0, 0x0410, 0x05D0, 0x0550,
};

// Draws the figure at the largest whole scale that fits, centred. `figure` must be 0 to 13, as it
// indexes kFigures directly.
void PaintFigure(Image& img, int32_t figure, uint32_t colour)
{
    // The - 1 on the width keeps a clear column, so digits set side by side don't touch. An 8 x 10
    // frame gives min(7 / 3, 10 / 5) = 2, a figure 6 x 10 starting at x = 1. Frames too small for
    // scale 1 still use it, and Fill clips the overhang.
    const int32_t scale = std::max(1, std::min((img.width - 1) / 3, img.height / 5));
    const int32_t x0 = (img.width - 3 * scale) / 2, y0 = (img.height - 5 * scale) / 2;
    // Bit 14 is the top left cell and bit 0 the bottom right, three bits to a row.
    for (int32_t row = 0; row < 5; row++)
        for (int32_t col = 0; col < 3; col++)
            if (kFigures[figure] >> (14 - row * 3 - col) & 1)
                img.Fill(x0 + col * scale, y0 + row * scale, x0 + col * scale + scale - 1, y0 + row * scale + scale - 1,
                         colour);
}

// Black where a 4 x 4 ordered pattern lies below the share of black wanted.
bool Dithered(int32_t x, int32_t y, double share)
{
    static constexpr int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The added half puts the sixteen thresholds strictly between 0 and 1, so share 0 blackens no
    // texel and share 1 all of them. At 0.5 the cells 0 to 7 pass, exactly half.
    return (kBayer[y & 3][x & 3] + 0.5) / 16.0 < share;
}

// Frame f of a dither: the share of black falls from all at frame 0 to none at the last.
// Between its black texels the frame is black at that share of opacity, so that what it
// lies over shows dimmed, never at full brightness, and small texts over it stay legible.
void PaintDither(Image& img, int32_t f, int32_t frames)
{
    // A single frame counts as the first, fully black, which also avoids dividing by zero. With
    // five frames the shares are 1, 0.75, 0.5, 0.25 and 0; in the middle one half the texels are
    // solid and the others have alpha 128.
    const double share = frames > 1 ? 1.0 - double(f) / double(frames - 1) : 1.0;
    const uint32_t dimmed = uint32_t(std::lround(255 * share)) << 24;
    for (int32_t y = 0; y < img.height; y++)
        for (int32_t x = 0; x < img.width; x++) img.At(x, y) = Dithered(x, y, share) ? kBlack : dimmed;
}

// A black curtain whose top and bottom quarter thin out through the dither.
void PaintCurtain(Image& img)
{
    const int32_t band = std::max(1, img.height / 4);
    for (int32_t y = 0; y < img.height; y++) {
        // The share climbs through the band from either end and is capped at 1 between. At height
        // 16 the band is 4 rows: rows 0 to 3 get 0.25, 0.5, 0.75 and 1, and rows 12 to 15 mirror
        // them. Texels that fail the dither stay clear.
        const double share = std::min({1.0, double(y + 1) / band, double(img.height - y) / band});
        for (int32_t x = 0; x < img.width; x++)
            if (Dithered(x, y, share)) img.At(x, y) = kBlack;
    }
}

// Frame f of an area's wall sheet (see kWallSheetFrames): rock in the area's colour, with a
// lit face on each side that has no wall beside it.
Image WallFrame(uint32_t rgb, int32_t f)
{
    Image img(16, 16);
    const uint32_t rock = Opaque(WallRockColour(rgb)), face = Opaque(Scale(rgb, 1.35)), dark = Opaque(Scale(rgb, 0.4));
    // Draws rock with five dark specks. It covers the whole tile, so it has to run before the lit
    // faces are laid over it.
    auto plainRock = [&] {
        img.Fill(0, 0, 15, 15, rock);
        for (auto [x, y] : {std::pair{3, 4}, {10, 2}, {6, 11}, {13, 9}, {2, 13}}) img.Set(x, y, dark);
    };
    // In frames 0 to 15 each set bit means a wall on that side: 1 above, 2 right, 4 below, 8 left.
    // Frame 5 has walls above and below, so it gets faces on the right and left; frame 15 has none
    // and is plain buried rock.
    if (f < 16) {
        plainRock();
        if (!(f & 1)) img.Fill(0, 0, 15, 1, face);   // open above
        if (!(f & 2)) img.Fill(14, 0, 15, 15, face); // open to the right
        if (!(f & 4)) img.Fill(0, 14, 15, 15, face); // open below
        if (!(f & 8)) img.Fill(0, 0, 1, 15, face);   // open to the left
    } else if (f == 16 || f == 17 || f == 22) {
        // A box: a bordered square with both diagonals crossed. Frame 17 adds a dark bar at the
        // top and frame 22 a green diamond in the middle, painted last so that it covers the
        // cross.
        PaintShape(img, Family::Rect, {0, 0, 15, 15}, face, dark);
        for (int32_t i = 2; i < 14; i++) {
            img.Set(i, i, dark);
            img.Set(15 - i, i, dark);
        }
        if (f == 17) img.Fill(6, 1, 9, 2, dark);
        if (f == 22) PaintShape(img, Family::Diamond, {5, 5, 10, 10}, Opaque(0x3CDC6E), Opaque(0x186030));
    } else if (f == 20 || f == 21 || f == 24 || f == 25) {
        // Small triangles of 4, 3, 2 and 1 texels in one corner, the rest left clear: frame 20
        // sits at the lower right, 21 lower left, 24 upper right and 25 upper left.
        const bool right = f == 20 || f == 24, down = f == 20 || f == 21;
        for (int32_t i = 0; i < 4; i++)
            for (int32_t j = 0; j < 4 - i; j++) img.Set(right ? 15 - j : j, down ? 15 - i : i, face);
    } else if (f == 23) {
        PaintShape(img, Family::Rect, {0, 0, 15, 4}, face, dark);
    } else {
        // Frames 18 and 19 arrive here, as would a number past the sheet.
        plainRock();
    }
    return img;
}

// Frame f of a sprite of the table: its shape, outline and marks.
Image SpriteFrame(const SpriteChoice& s, int32_t f)
{
    // The family must be known, which ReadSpriteTable checks; the pointer is used untested.
    const Family& family = *FindFamily(s.family);
    const uint32_t rgb = family.colour;
    // Sheet frames are 16 x 16 whatever the row says, so the reader insists on that size.
    // Otherwise the sprite's fields and its picture would disagree.
    if (s.style == "sheet") return WallFrame(rgb, f);
    Image img(s.width, s.height);
    if (s.style == "dither") {
        PaintDither(img, f, s.frames);
        return img;
    }
    if (s.style == "curtain") {
        PaintCurtain(img);
        return img;
    }
    if (s.style == "fill") {
        // Brightness climbs to the full colour at the last frame: three frames give 0.70, 0.85 and
        // 1.0. The row's rectangle plays no part, as the whole frame is filled.
        img.Fill(0, 0, s.width - 1, s.height - 1, Opaque(Scale(rgb, 0.55 + 0.45 * (f + 1) / s.frames)));
        return img;
    }
    if (s.style == "digits") {
        // Whole sets of ten show the digits again in a light and a dark shade.
        const bool sets = s.frames % 10 == 0;
        // With 30 frames, frame 23 is digit 3 of the third set. A count that isn't a multiple of
        // ten is one run through digits and marks, so frame 10 is "-", and frames beyond 13 repeat
        // the last mark to stay inside kFigures.
        const int32_t figure = sets ? f % 10 : std::min(f, 13);
        const int32_t set = sets ? f / 10 : 0;
        PaintFigure(img, figure, set == 0 ? Opaque(rgb) : set == 1 ? kWhite : kBlack);
        return img;
    }
    const Rect r{s.left, s.top, s.right, s.bottom};
    const uint32_t outline = Opaque(OutlineColour(rgb));
    if (s.style == "frame") {
        // Two nested borders, the family colour outside and its dark shade within, round a clear
        // middle. A rectangle less than three texels wide or high has no room for the inner one.
        PaintShape(img, Family::Rect, r, kClear, Opaque(rgb));
        const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        if (inner.Width() > 0 && inner.Height() > 0) PaintShape(img, Family::Rect, inner, kClear, outline);
        return img;
    }
    // A stunned look is the family's colour washed towards white.
    const uint32_t fill = Opaque(s.style == "stunned" ? Scale(rgb, 0.6) + 0x666666 : rgb);
    // The stunned fill can't overflow a byte: scaling by 0.6 leaves at most 0x99, and adding 0x66
    // gives 0xFF.
    PaintShape(img, family.shape, r, fill, outline);
    // Marks are clipped to the shape, so they don't leave stray texels in the clear corners of an
    // ellipse or diamond, where the mask has no hit either.
    auto put = [&](int32_t x, int32_t y, uint32_t texel) {
        if (InShape(family.shape, r, x, y)) img.Set(x, y, texel);
    };
    if (r.Width() >= 6 && r.Height() >= 6) {
        // The eye on the upper right shows facing and turning; a stunned look crosses it out.
        const int32_t ex = r.right - 1 - r.Width() / 4, ey = r.top + r.Height() / 4;
        if (s.style == "stunned") {
            put(ex - 1, ey - 1, outline);
            put(ex + 1, ey - 1, outline);
            put(ex, ey, outline);
            put(ex - 1, ey + 1, outline);
            put(ex + 1, ey + 1, outline);
        } else if (s.style != "dead") {
            put(ex - 1, ey, kWhite);
            put(ex, ey, kWhite);
            put(ex - 1, ey + 1, kWhite);
            put(ex, ey + 1, kWhite);
        }
        // The frame mark steps along the lower inside, a row higher each time round, so an
        // animation visibly runs.
        const int32_t span = std::max(1, r.Width() - 4);
        // In a shape 16 wide the span is 12: frames 0 to 11 step from 2 to 13 texels right of the
        // left edge, and frame 12 starts again at 2, one row higher.
        const int32_t mx = r.left + 2 + f % span, my = r.bottom - 2 - f / span;
        put(mx, my, outline);
        put(mx, my - 1, outline);
    } else if (r.Width() >= 3 && r.Height() >= 3) {
        // Too small for an eye and a frame mark, so one light texel stands for both and the frames
        // look alike.
        put(r.right - 1, r.top + 1, kWhite);
    }
    return img;
}

// Packs pictures on texture pages, one texel apart, each identical picture once.
class Packer {
public:
    // The page entry of the picture; `key` names its look, so an equal key reuses the entry.
    int32_t Add(const std::string& key, const std::function<Image()>& paint)
    {
        // The key alone decides: on a hit `paint` isn't called and texels aren't compared. A key
        // must therefore name everything its painter reads, or a sprite would get another's
        // picture.
        auto found = byKey_.find(key);
        if (found != byKey_.end()) return found->second;
        images_.push_back(paint());
        const int32_t entry = int32_t(images_.size() - 1);
        byKey_.emplace(key, entry);
        return entry;
    }

    // Runs once, after the last Add. Only `order` is sorted, not the pictures, so the entry
    // numbers already stored in sprites, tile sets and font stay right.
    void Write(datafile::DataFile* df)
    {
        // Tallest first, in rows across the page; a page that is full starts the next.
        std::vector<int32_t> order(images_.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = int32_t(i);
        // Stable, so equally tall pictures keep the order they were added in and the same input
        // gives the same pages.
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return images_[size_t(a)].height > images_[size_t(b)].height; });
        df->texturePageEntries.assign(images_.size(), {});
        std::vector<int32_t> pageHeights(1, 0);
        int32_t x = 0, y = 0, rowHeight = 0;
        for (int32_t i : order) {
            const Image& img = images_[size_t(i)];
            // Pictures 16 wide advance 17 texels each: the 60th starts at 1003 and ends within
            // 1024, the 61st would start at 1020 and opens a new row. Sorting means the first
            // picture of a row is its tallest, so the next row clears all of them.
            if (x + img.width > kPageSide) {
                x = 0;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            // Tested after the row wrap, since wrapping moves y down and may be what overfills the
            // page. A fresh page takes any picture up to 1024 on a side.
            if (y + img.height > kPageSide) {
                pageHeights.push_back(0);
                x = y = rowHeight = 0;
            }
            const auto w = int16_t(img.width), h = int16_t(img.height);
            df->texturePageEntries[size_t(i)] = {int16_t(x), int16_t(y), w, h, 0, 0, w, h, w, h,
                                                 int16_t(pageHeights.size() - 1)};
            // Pages end at their lowest picture, so a last page that is barely used stays small.
            pageHeights.back() = std::max(pageHeights.back(), y + img.height);
            x += img.width + 1;
            rowHeight = std::max(rowHeight, img.height);
        }
        df->texturePages.assign(pageHeights.size(), {});
        std::vector<std::vector<uint32_t>> texels(pageHeights.size());
        for (size_t p = 0; p < pageHeights.size(); p++)
            texels[p].assign(size_t(kPageSide) * size_t(pageHeights[p]), kClear);
        for (size_t i = 0; i < images_.size(); i++) {
            const Image& img = images_[i];
            const datafile::TexturePageEntry& e = df->texturePageEntries[i];
            for (int32_t line = 0; line < img.height; line++)
                std::copy_n(&img.texels[size_t(line) * size_t(img.width)], img.width,
                            &texels[size_t(e.page)][size_t(e.y + line) * kPageSide + size_t(e.x)]);
        }
        for (size_t p = 0; p < pageHeights.size(); p++) {
            datafile::TexturePage& page = df->texturePages[p];
            page.width = uint32_t(kPageSide);
            page.height = uint32_t(pageHeights[p]);
            page.pixels.resize(texels[p].size() * 4);
            // Splits each texel low byte first, giving red, green, blue, alpha whatever the byte
            // order of the machine.
            for (size_t t = 0; t < texels[p].size(); t++)
                for (int c = 0; c < 4; c++) page.pixels[t * 4 + size_t(c)] = uint8_t(texels[p][t] >> (8 * c));
        }
    }

private:
    static constexpr int32_t kPageSide = 1024;
    std::vector<Image> images_;
    std::map<std::string, int32_t> byKey_;
};

// Holds what SpriteFrame reads, except the frame number, which AddSprites appends. The frame count
// belongs here because dither, fill and digits draw by it. Index, origin, name and `precise` are
// left out, so sprites differing in those alone share pictures.
std::string LookKey(const SpriteChoice& s)
{
    return s.family + "/" + s.style + " " + std::to_string(s.width) + "x" + std::to_string(s.height) + " " +
           std::to_string(s.frames) + " " + std::to_string(s.left) + "," + std::to_string(s.top) + "," +
           std::to_string(s.right) + "," + std::to_string(s.bottom);
}

void AddSprites(const std::vector<SpriteChoice>& table, Packer& packer, datafile::DataFile* df)
{
    const int32_t clear = packer.Add("clear", [] { return Image(1, 1); });
    // Every slot first gets one clear texel, so an index the table lacks still names a drawable
    // sprite. The table's rows then overwrite theirs, and their indexes must lie within 0 to
    // kLastSprite.
    df->sprites.assign(size_t(kLastSprite) + 1, std::nullopt);
    for (int32_t i = 0; i <= kLastSprite; i++) {
        datafile::Sprite sprite;
        sprite.name = "spr" + std::to_string(i);
        sprite.frames = {clear};
        df->sprites[size_t(i)] = sprite;
    }
    for (const SpriteChoice& s : table) {
        datafile::Sprite& sprite = *df->sprites[size_t(s.index)];
        sprite.width = s.width;
        sprite.height = s.height;
        sprite.xOrigin = s.xOrigin;
        sprite.yOrigin = s.yOrigin;
        sprite.left = s.left;
        sprite.top = s.top;
        sprite.right = s.right;
        sprite.bottom = s.bottom;
        sprite.collisionKind = s.precise ? 1 : 0;
        // Drops the clear placeholder, which would otherwise stay as frame 0 and shift the rest.
        sprite.frames.clear();
        const std::string key = LookKey(s);
        for (int32_t f = 0; f < s.frames; f++)
            sprite.frames.push_back(packer.Add(key + " " + std::to_string(f), [&] { return SpriteFrame(s, f); }));
        // One mask of a byte per texel, 0 or 1, serves all frames. It follows the family's shape
        // and ignores style and marks, so an animated sprite's collision area holds still.
        if (s.precise) {
            const Family::Shape shape = FindFamily(s.family)->shape;
            std::vector<uint8_t> mask(size_t(s.width) * size_t(s.height));
            for (int32_t y = 0; y < s.height; y++)
                for (int32_t x = 0; x < s.width; x++)
                    mask[size_t(y) * size_t(s.width) + size_t(x)] =
                        InShape(shape, {s.left, s.top, s.right, s.bottom}, x, y);
            sprite.masks = {mask};
        }
    }
}

void AddTileSets(Packer& packer, datafile::DataFile* df)
{
    df->backgrounds.assign(size_t(kLastTileSet) + 1, std::nullopt);
    for (const TileSetChoice& choice : kTileSets) {
        const uint32_t rgb = FindFamily(choice.family)->colour;
        datafile::Background tileset;
        tileset.name = "bg" + std::to_string(choice.index);
        tileset.transparent = true;
        tileset.pageEntry = packer.Add(std::string("tiles ") + choice.family, [&] {
            Image img(kTileColumns * 16, kTileRows * 16);
            for (int32_t tile = 0; tile < kTileColumns * kTileRows; tile++) {
                // Tiles 26 to 63 repeat frame 15, rock walled in on all sides.
                const Image frame = WallFrame(rgb, tile < kWallSheetFrames ? tile : 15);
                for (int32_t y = 0; y < 16; y++)
                    for (int32_t x = 0; x < 16; x++)
                        img.At(tile % kTileColumns * 16 + x, tile / kTileColumns * 16 + y) =
                            frame.texels[size_t(y * 16 + x)];
            }
            return img;
        });
        tileset.tileWidth = tileset.tileHeight = 16;
        tileset.columns = kTileColumns;
        tileset.framesPerTile = 1;
        tileset.tileCount = kTileColumns * kTileRows;
        for (int32_t tile = 0; tile < tileset.tileCount; tile++) tileset.tileTable.push_back(uint32_t(tile));
        df->backgrounds[size_t(choice.index)] = tileset;
    }
}

// Font 0, the one font the game sets: white glyphs whose alpha is the face's coverage.
void AddFont(Packer& packer, datafile::DataFile* df)
{
    datafile::Font font;
    font.name = "fnt0";
    font.fontName = "DejaVu Sans Mono";
    font.size = 10;
    font.antialias = 1;
    font.page = packer.Add("font", [] {
        Image img(kFontSheetWidth, kFontSheetHeight);
        // Coverage goes into alpha alone. The colour stays white even where coverage is zero, so a
        // glyph's soft edges don't turn dark.
        for (size_t t = 0; t < img.texels.size(); t++) img.texels[t] = uint32_t(kFontSheet[t]) << 24 | 0xFFFFFFu;
        return img;
    });
    for (const auto& g : kFontGlyphs) {
        datafile::FontGlyph glyph;
        glyph.character = uint16_t(g[0]);
        // Positions are copied as they are, relative to the font's own sheet and not to the page
        // it is packed on.
        glyph.x = g[1];
        glyph.y = g[2];
        glyph.width = g[3];
        glyph.height = g[4];
        glyph.shift = g[5];
        font.glyphs.push_back(glyph);
    }
    df->fonts = {font};
}

} // namespace

int32_t FamilyColour(const std::string& family)
{
    const Family* f = FindFamily(family);
    // A colour fills 24 bits, so it is never negative as an int32_t and can't be mistaken for -1.
    return f ? int32_t(f->colour) : -1;
}

uint32_t OutlineColour(uint32_t colour) { return Scale(colour, 0.4); }

// Result and argument are both 0xRRGGBB without alpha. The "walls" colour 0x7C7064 gives 0x5D544B.
uint32_t WallRockColour(uint32_t colour) { return Scale(colour, 0.75); }

namespace {

// The cells of a table row: what lies between its bars, trimmed.
std::vector<std::string> Cells(const gamelist::ListLine& line)
{
    std::string joined;
    for (const std::string& w : line.words) joined += (joined.empty() ? "" : " ") + w;
    std::vector<std::string> cells;
    for (size_t start = 0;;) {
        const size_t bar = joined.find('|', start);
        std::string cell = joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // On a blank cell the search finds nothing and the whole cell is erased. The next line
        // then works on an empty string, so blank cells come out empty and still count.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
        // The text after the last bar is a cell too, so seven bars make eight cells.
        if (bar == std::string::npos) return cells;
        start = bar + 1;
    }
}

// Whole numbers parted by `separator`, as many as `out` holds.
bool ParseNumbers(const std::string& text, char separator, std::vector<int32_t*> out)
{
    size_t start = 0;
    for (size_t i = 0; i < out.size(); i++) {
        const size_t next = text.find(separator, start);
        // Every number but the last needs a separator after it and the last must have none. For
        // "WxH" both "16" and "16x24x3" fail. Numbers read before a failure have already been
        // stored.
        if ((next == std::string::npos) != (i + 1 == out.size())) return false;
        const std::string number = text.substr(start, next == std::string::npos ? next : next - start);
        if (!gamelist::ParseInt(number, out[i])) return false;
        start = next + 1;
    }
    return true;
}

// "box" or "precise", then optionally "@L,T,R,B": the drawn shape's rectangle.
bool ParseMask(const std::string& text, SpriteChoice* s)
{
    const size_t at = text.find('@');
    const std::string kind = text.substr(0, at);
    s->precise = kind == "precise";
    // The whole frame is the default, and the text after "@" replaces it. Width and height must
    // have been parsed by now.
    s->left = s->top = 0;
    s->right = s->width - 1;
    s->bottom = s->height - 1;
    if (kind != "box" && kind != "precise") return false;
    return at == std::string::npos ||
           ParseNumbers(text.substr(at + 1), ',', {&s->left, &s->top, &s->right, &s->bottom});
}

} // namespace

bool ReadSpriteTable(const std::string& text, std::vector<SpriteChoice>* out, std::string* errors)
{
    out->clear();
    gamelist::FaultLog f(errors, "sprites.table");
    std::set<int32_t> seen;
    for (const gamelist::ListLine& line : gamelist::ListLines(text)) {
        const std::vector<std::string> cells = Cells(line);
        SpriteChoice s;
        s.line = line.number;
        // The tests run left to right and stop at the first failure. That order matters: ParseMask
        // needs the size read from cell 2.
        const bool ok = cells.size() == 8 && gamelist::ParseInt(cells[0], &s.index) &&
                        ParseNumbers(cells[2], 'x', {&s.width, &s.height}) &&
                        ParseNumbers(cells[3], ',', {&s.xOrigin, &s.yOrigin}) &&
                        gamelist::ParseInt(cells[4], &s.frames) && ParseMask(cells[5], &s);
        if (!ok) {
            f.Add(line.number,
                  "expected: INDEX | FAMILY[/STYLE] | WxH | X,Y | FRAMES | box|precise[@L,T,R,B] | NAME | WHY");
            continue;
        }
        const size_t slash = cells[1].find('/');
        s.family = cells[1].substr(0, slash);
        if (slash != std::string::npos) s.style = cells[1].substr(slash + 1);
        s.name = cells[6];
        s.why = cells[7];
        const std::string sprite = "sprite " + cells[0];
        // Indexes outside the range are reported once and not entered in `seen`.
        if (s.index < 0 || s.index > kLastSprite)
            f.Add(line.number, sprite + " is outside 0.." + std::to_string(kLastSprite));
        else if (!seen.insert(s.index).second) f.Add(line.number, sprite + " twice");
        if (!FindFamily(s.family)) f.Add(line.number, "unknown family " + s.family);
        if (!s.style.empty() && std::find(std::begin(kStyles), std::end(kStyles), s.style) == std::end(kStyles))
            f.Add(line.number, "unknown style " + s.style);
        // The limit of 1024 equals the side of a texture page, so each accepted frame can be
        // packed.
        if (s.width < 1 || s.height < 1 || s.width > 1024 || s.height > 1024 || s.frames < 1 || s.frames > 64)
            f.Add(line.number, "size or frame count out of range");
        if (s.left < 0 || s.top < 0 || s.right >= s.width || s.bottom >= s.height || s.left > s.right ||
            s.top > s.bottom)
            f.Add(line.number, "the shape's rectangle lies outside the frame");
        if (s.style == "sheet" && (s.width != 16 || s.height != 16 || s.frames != kWallSheetFrames))
            f.Add(line.number, "a wall sheet is 16x16 with " + std::to_string(kWallSheetFrames) + " frames");
        // A row that parsed is kept even when its values were faulted, so one pass reports all
        // faults. Rows may be drawn only if the function returned true.
        out->push_back(s);
    }
    return f.Count() == 0;
}

void AddArt(const std::vector<SpriteChoice>& sprites, datafile::DataFile* df)
{
    Packer packer;
    // Sprites go first, which makes the shared clear texel entry 0.
    AddSprites(sprites, packer, df);
    AddTileSets(packer, df);
    AddFont(packer, df);
    packer.Write(df);
}

} // namespace standin
