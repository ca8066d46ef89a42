// Bordered, outlined and shaded text: the same text drawn at small offsets in a border
// colour, then once on top in the text colour. The arguments stay on the caller (sx, sy,
// txt; gemmyx, gemmyy, gemmyText; drawx, drawy, drawText, mainColor, shadeColor), and the
// draw colour is left at the text colour.
#include "GameNames.h"

#include <cstddef>

namespace game::bordered_text {

constexpr int32_t kRed = 0x0000FF;

struct Offset {
    int32_t dx, dy;
};
constexpr Offset kBorder[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

void TakeArguments()
{
    self.sx = arg(0);
    self.sy = arg(1);
    self.txt = string(arg(2));
}

// The text at (sx, sy) with `passes` in the border colour, then the text colour on top.
template <std::size_t N>
Value Outlined(double border, double face, const Offset (&passes)[N])
{
    TakeArguments();
    const Value text = string_hash_to_newline(self.txt);
    draw_set_colour(border);
    for (const Offset& pass : passes) draw_text(self.sx + pass.dx, self.sy + pass.dy, text);
    draw_set_colour(face);
    draw_text(self.sx, self.sy, text);
    return 0;
}

GAME_SCRIPT(scrDrawBorderText) { return Outlined(c_white, c_black, kBorder); }

GAME_SCRIPT(scrDrawBorderTextBlack) { return Outlined(c_black, c_white, kBorder); }

GAME_SCRIPT(scrDrawTextOutlineRed) { return Outlined(kRed, c_black, kBorder); }

GAME_SCRIPT(scrDrawBorderTextJp) { return Outlined(c_black, c_white, kBorder); }

GAME_SCRIPT(scrDrawBorderTextRed) { return Outlined(c_black, kRed, kBorder); }

GAME_SCRIPT(scrDrawStText)
{
    constexpr Offset kBelow[] = {{0, 1}};
    return Outlined(kRed, c_white, kBelow);
}

GAME_SCRIPT(scrDrawGemText)
{
    constexpr Offset kDrop[] = {{1, 1}, {2, 2}};
    if (global.pTimeStop) return Outlined(kRed, c_white, kBorder);
    return Outlined(kRed, c_white, kDrop);
}

// The light edge up and left, the dark edge down and right.
GAME_SCRIPT(scrGemmyText)
{
    self.gemmyx = arg(0);
    self.gemmyy = arg(1);
    self.gemmyText = arg(2);
    const Value text = string_hash_to_newline(self.gemmyText);
    draw_set_colour(kRed);
    draw_text(self.gemmyx - 1, self.gemmyy, text);
    draw_text(self.gemmyx, self.gemmyy - 1, text);
    draw_set_colour(c_black);
    draw_text(self.gemmyx + 1, self.gemmyy, text);
    draw_text(self.gemmyx, self.gemmyy + 1, text);
    draw_set_colour(c_white);
    draw_text(self.gemmyx, self.gemmyy, text);
    return 0;
}

GAME_SCRIPT(drawShadedText)
{
    self.drawx = arg(0);
    self.drawy = arg(1);
    self.drawText = arg(2);
    self.mainColor = arg(3);
    self.shadeColor = arg(4);
    const Value text = string_hash_to_newline(self.drawText);
    draw_set_colour(Value(self.shadeColor).Int());
    draw_text(self.drawx + 1, self.drawy, text);
    draw_text(self.drawx + 1, self.drawy + 1, text);
    draw_text(self.drawx, self.drawy + 1, text);
    draw_set_colour(Value(self.mainColor).Int());
    draw_text(self.drawx, self.drawy, text);
    return 0;
}

} // namespace game::bordered_text
