// The colour palettes: each row a shader of the data file and its name.
#include "GameNames.h"

#include <iterator>

namespace game::palettes {

// Fills the global palette table from a constant list and steps the chosen palette through its
// unlocked rows. scrShaderListInit has to run first, since it writes the table and sets the
// unlocked range to row 0 alone. scrShaderToggle changes an index into that table, and this index,
// not the shader number, goes into the save file, so reordering the rows changes what an existing
// save selects.
struct Palette {
    int32_t shader;
    const char* name;
};
constexpr Palette kPalettes[] = {
    {0, "QUORVANE"},  {26, "MATCHA"},   {43, "AQUA"},      {46, "PELOX"},      {47, "RUDVA"},
    {57, "PASTEL"},   {58, "UMEKOBCHA"}, {59, "NUCLEAR"},  {60, "GRANDMA"},    {45, "GRAYSCALE"},
    {28, "1BIT"},     {52, "MARS"},     {53, "MIRSA"},     {56, "PURPLY"},     {44, "VIVID"},
    {41, "OLDNCOLD"}, {50, "MOSSY"},    {40, "GLOW"},      {49, "LAVENDER"},   {55, "FOREST"},
    {48, "WINTER"},   {42, "ANTIQUE"},  {51, "DIRTSNOW"},  {32, "JUNGLE"},     {16, "SLEEPY"},
    {19, "TORVELI"},  {20, "RHENIUM"},  {18, "SEWERS"},    {38, "MAD"},        {17, "KADRIME"},
    {37, "MOLYBDENUM"}, {30, "SEPIA"},  {31, "WETLAND"},   {34, "RGB"},        {35, "NOSTALGIA"},
    {36, "CHARCOAL"}, {61, "AERIAL"},   {54, "HELL"},
};

GAME_SCRIPT(scrShaderListInit)
{
    global.shaderAr(0, 0) = kPalettes[0].shader;
    global.shaderAr(0, 1) = kPalettes[0].name;
    self.i = 1;
    for (int32_t row = 1; row < int32_t(std::size(kPalettes)); row++) {
        global.shaderAr(self.i, 0) = kPalettes[row].shader;
        global.shaderAr(self.i, 1) = kPalettes[row].name;
        // Not advanced after the final row, so self.i ends as the last index: 38 rows give a
        // shaderArMax of 37.
        if (row + 1 < int32_t(std::size(kPalettes))) self.i += 1;
    }
    global.shaderArMax = self.i;
    global.shaderArUnlocked = 0;
    return 0;
}

// The next unlocked palette, back to the first after the last, saved at once.
GAME_SCRIPT(scrShaderToggle)
{
    WITH(objControlerN)
    {
        global.shaderType += 1;
        // The last unlocked row is itself usable: with shaderArUnlocked at 2 the index runs 0, 1,
        // 2, 0.
        if (global.shaderType > global.shaderArUnlocked) global.shaderType = 0;
        ini_open("save.ini");
        ini_write_real("stats", "shader", global.shaderType);
        ini_close();
    }
    return 0;
}

} // namespace game::palettes
