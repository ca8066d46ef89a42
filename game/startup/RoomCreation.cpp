// The rooms' creation code: every room sizes view 0's camera to the game's view; the
// menu and surface rooms start the surface music and a fade-in without control, the
// well gives control back, and the tutorial sets its area.
#include "GameNames.h"

namespace game::room_creation {

constexpr int32_t kViewWidth = 160;
constexpr int32_t kSurfaceMusic = 193;

void ViewSetUp() { camera_set_view_size(view_camera[0], kViewWidth, global.g_cameraHeight); }

void MenuAndSurfaceStart()
{
    ViewSetUp();
    global.bgm = kSurfaceMusic;
    audio_sound_gain(global.bgm, 1, 0);
    soundPlayOL(global.bgm, 100, 1, 1, "music");
    instance_create(0, 0, ditherFade);
    // The fade gives control back at the end of its animation.
    global.noControl = 1;
}

GAME_ROOM(rmInit) { ViewSetUp(); }
GAME_ROOM(rmPlayMenu) { ViewSetUp(); }
GAME_ROOM(rmMenuBackup) { MenuAndSurfaceStart(); }
GAME_ROOM(rmDebug) { ViewSetUp(); }

GAME_ROOM(rmMain)
{
    ViewSetUp();
    global.noControl = 0;
}

GAME_ROOM(room11) { ViewSetUp(); }
GAME_ROOM(rmWater) { ViewSetUp(); }

GAME_ROOM(rmTutorialMain)
{
    ViewSetUp();
    global.area = 1;
}

GAME_ROOM(rmEndOfDemo) { ViewSetUp(); }
GAME_ROOM(rmResult) { ViewSetUp(); }
GAME_ROOM(rmBossFrog) { ViewSetUp(); }
GAME_ROOM(rmEnemyTest) { ViewSetUp(); }
GAME_ROOM(rmTrailer) { ViewSetUp(); }
GAME_ROOM(rmMenu) { MenuAndSurfaceStart(); }
GAME_ROOM(rmGroundRuin) { MenuAndSurfaceStart(); }
GAME_ROOM(rmGroundGrave) { MenuAndSurfaceStart(); }
GAME_ROOM(rmGroundMeteor) { MenuAndSurfaceStart(); }
GAME_ROOM(rmGroundDouble) { MenuAndSurfaceStart(); }

} // namespace game::room_creation
