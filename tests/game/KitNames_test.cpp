// The generated names as a game function uses them: the runtime's built-in variables and
// constants by their bare names, the scopes as values, on the stand-in's start-up room.
#include "game/GameFixture.h"

#include "Files/Object/Instance.h"

namespace game {
// A game function that declares none of the names it reads.
GAME_SCRIPT(kitBareNames)
{
    depth -= 1;
    image_xscale = -1;
    if (room != rmInit || noone != -4 || os_type != os_windows) return -1;
    return room_width;
}
} // namespace game

namespace {

using namespace game;

class KitNamesTest : public GameFixture {};

TEST_F(KitNamesTest, BuiltInVariablesAndConstantsReadBare)
{
    const float depthBefore = caller->m_depth;
    EXPECT_EQ(RealOf(lum_Script_kitBareNames(kit::Args{})), 160) << "the start-up room is 160 wide";
    EXPECT_EQ(caller->m_depth, depthBefore - 1) << "depth is the caller's own";
    EXPECT_EQ(caller->m_imageXScale, -1.0f);
    EXPECT_EQ(RealOf(builtin.room_width), 160);

    EXPECT_EQ(RealOf(Value(self)), -1);
    EXPECT_EQ(RealOf(Value(other)), -2);
    EXPECT_EQ(RealOf(Value(global)), -5);
    EXPECT_EQ(c_white, 16777215);
    EXPECT_EQ(vk_left, 37);
    EXPECT_EQ(ev_step, 3);
    EXPECT_EQ(all, -3);
}

} // namespace
