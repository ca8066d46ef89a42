// objControlerN, the run controller: one persistent instance that starts the game and its
// trophy tracker, checks the run every step, pauses and resumes, runs the ending's alarms,
// keeps the screen surfaces and draws the game image, the trophy banner, the 4:3 frame and
// the splash pages.
#include "GameNames.h"

namespace game::obj_controler_n {

constexpr int32_t kPauseSound = 326;
constexpr int32_t kEndingMusic = 199;
constexpr int32_t kEndingWallTile = 51;
constexpr int32_t kGuncutOnSound = 96;
constexpr int32_t kGuncutOffSound = 94;
constexpr int32_t kMusicChannel = 5; // "music" in global.OLchannel

constexpr int32_t kFrameSprite = 407;
constexpr int32_t kTabletBackdrop = 584;
constexpr int32_t kSplashPicture = 694;
constexpr int32_t kSplashPictureFirst = 695;
constexpr int32_t kSplashDither = 732;

// The credit lines of the splash: a name, and a handle drawn in red below it.
struct CreditLine {
    const char* name;
    const char* handle;
};
constexpr CreditLine kCredits[] = {
    {"a game by#the quorvane team", "quorvane"}, {"music", "quorvane"}, {"art", "quorvane"}};

// A pause request is acted on in the well and the surface rooms while the player has
// control; the Draw Begin snapshot and the Begin Step toggle ask the same.
bool PauseRequestHonoured()
{
    return global.pauseInput && !global.noControl && (room == rmMain || groundRoom() > 0.5);
}

Value LayerSurface() { return surface_create(160, global.g_cameraHeight); }

void DrawGameImage()
{
    if (os_type == os_ios || os_type == os_android) {
        if (surface_exists(application_surface)) draw_surface_stretched(application_surface, 0, 0, 160, 284);
        return;
    }
    self.ASAngle = 0;
    self.ASx = 0;
    self.ASy = 0;
    self.ASys = 1;
    if (global.tateRotation == 2) {
        self.ASAngle = 90;
        self.ASx = -172;
        self.ASy = 284;
        self.ASys = global.windowWidth / global.windowHeight;
    } else if (global.tateRotation == 3) {
        self.ASAngle = 270;
        self.ASx = 332;
        self.ASy = 0;
        self.ASys = global.windowWidth / global.windowHeight;
    }
    draw_surface_ext(application_surface, self.ASx, self.ASy, self.ASys, self.ASys, self.ASAngle, c_white, 1);
}

void DrawCredits()
{
    draw_set_halign(fa_center);
    if (global.disp4x3) {
        self.creditTextAx = 80;
        self.creditTextAy = 130;
        self.creditTextBx = 168;
        self.creditTextBy = 200;
        self.creditTextCx = -8;
        self.creditTextCy = 200;
    } else {
        self.creditTextAx = 80;
        self.creditTextAy = 100;
        self.creditTextBx = 80;
        self.creditTextBy = self.creditTextAy + 50;
        self.creditTextCx = 80;
        self.creditTextCy = self.creditTextAy + 50 + 40;
    }
    scrDrawBorderTextBlack(self.creditTextAx, self.creditTextAy, kCredits[0].name);
    scrDrawBorderTextRed(self.creditTextAx, self.creditTextAy + 10 + 10, kCredits[0].handle);
    scrDrawBorderTextBlack(self.creditTextBx, self.creditTextBy, kCredits[1].name);
    scrDrawBorderTextRed(self.creditTextBx, self.creditTextBy + 10, kCredits[1].handle);
    scrDrawBorderTextBlack(self.creditTextCx, self.creditTextCy, kCredits[2].name);
    scrDrawBorderTextRed(self.creditTextCx, self.creditTextCy + 10, kCredits[2].handle);
    self.splashDithFrame = 11;
}

void DrawSplash()
{
    draw_set_colour(c_black);
    if (global.showSplash < 6) draw_rectangle(-300, 0, 460, 400, false);
    if (global.showSplash == 2) {
        draw_sprite(kSplashPictureFirst, 0, 80, 140);
    } else if (global.showSplash == 3) {
        DrawCredits();
    } else if (global.showSplash == 4) {
        draw_sprite(kSplashPicture, 0, 80, 140);
        self.splashDithFrame = 11;
    } else if (global.showSplash == 5) {
        draw_sprite(kSplashPicture, 0, 80, 140);
        draw_sprite_tiled(kSplashDither, self.splashDithFrame, -300, 0);
        if (self.splashDithFrame >= 1) self.splashDithFrame -= 0.3;
    } else if (global.showSplash == 6) {
        draw_sprite_tiled(kSplashDither, self.splashDithFrame, -300, 0);
        if (self.splashDithFrame <= 11) self.splashDithFrame += 0.3;
    }
}

GAME_EVENT_INHERITED(objControlerN, PreCreate, 0)

GAME_EVENT(objControlerN, Create, 0)
{
    global.initTimes = 0;
    scrInitialize();
    scrDrawHudInitStuff();
    // The one trophy tracker, kept from room to room as the controller is.
    const Value tracker = instance_create(0, 0, objTrophy);
    of.persistent(tracker) = 1;
    self.prvRoom = room;
    self.slown = 0;
    if (global.isPC) global.showSplash = 1;
    self.afterPause = 0;
    self.vkLeftHeld = 0;
    self.vkLeftPressed = 0;
    self.vkRightHeld = 0;
    self.vkRightPressed = 0;
    self.vkUpHeld = 0;
    self.vkUpPressed = 0;
    self.vkUpReleased = 0;
    self.globalLanguageEnteringPause = "none";
}

GAME_EVENT(objControlerN, Step, 1)
{
    scrControlBeginstepCheck();
    if (gamepad_button_check_pressed(0, gp_start) || gamepad_button_check_pressed(1, gp_start))
        global.pauseInput = 1;
    if (os_is_paused() && (os_device == 3 || os_device == 4) && !global.isPaused) global.pauseInput = 1;

    if (PauseRequestHonoured()) {
        if (global.isPaused || global.death) {
            instance_activate_all();
            global.isPaused = 0;
            self.afterPause = 1;
            if (self.globalLanguageEnteringPause != global.globalLanguage) {
                WITH(objPlayer_n) self.emptyText = langString("gunEmpty");
                WITH(Shop) scrShopAssignText();
            }
        } else {
            instance_deactivate_all(true);
            self.pauseMenu = instance_create(0, 0, objPauseMenu);
            soundPlayOL(kPauseSound, 90, 0, 1, "UI");
            global.isPaused = 1;
            self.globalLanguageEnteringPause = global.globalLanguage;
        }
    }

    // The button held while resuming neither jumps nor shoots until it is let go.
    if (self.afterPause) {
        global.dUpHeld = 0;
        if (global.dUpRel) self.afterPause = 0;
    }

    // The alarm pass that follows takes the step off again: alarms 0-7 hold while paused.
    if (global.isPaused) {
        for (self.i = 0; self.i <= 7; self.i += 1)
            if (alarm[self.i] > 0) alarm[self.i] += 1;
    }
    global.pauseInput = 0;
}

GAME_EVENT(objControlerN, Step, 0)
{
    if (!global.inDebt && global.currency < 0) global.inDebt = 1;
    if (global.ammo < 0) global.ammo = 0;
}

GAME_EVENT(objControlerN, Step, 2) {}

GAME_EVENT(objControlerN, Alarm, 0)
{
    room_speed = 60;
    self.slown = 0;
}

GAME_EVENT(objControlerN, Alarm, 1) { global.stammoRepDelay = 0; }

GAME_EVENT(objControlerN, Alarm, 2)
{
    if (room == rmMain) WITH(objPlayer_n) levelBeginCue();
}

GAME_EVENT(objControlerN, Alarm, 3)
{
    global.wallTile = kEndingWallTile;
    WITH(parentCamera) self.endingCamera = 1;
}

GAME_EVENT(objControlerN, Alarm, 4) {}

GAME_EVENT(objControlerN, Alarm, 5)
{
    instance_create(0, 0, endingSparkle);
    alarm[3] = 180;
    alarm[7] = 300;
    alarm[6] = alarm[7] + 222;
}

GAME_EVENT(objControlerN, Alarm, 6)
{
    instance_create(x, y, Credit);
    camera_set_view_border(view_camera[0], 80, 150);
}

GAME_EVENT(objControlerN, Alarm, 7)
{
    global.bgm = kEndingMusic;
    soundPlayOL(global.bgm, 100, 0, 1, "music");
}

GAME_EVENT(objControlerN, Alarm, 8) { window_center(); }

// The keyboard flags: held between press and release; the pulses are cleared by the
// player's control script once it has read them.
GAME_EVENT(objControlerN, KeyPress, 39)
{
    self.vkRightHeld = 1;
    self.vkRightPressed = 1;
}

GAME_EVENT(objControlerN, KeyRelease, 39) { self.vkRightHeld = 0; }

GAME_EVENT(objControlerN, KeyPress, 37)
{
    self.vkLeftHeld = 1;
    self.vkLeftPressed = 1;
}

GAME_EVENT(objControlerN, KeyRelease, 37) { self.vkLeftHeld = 0; }

GAME_EVENT(objControlerN, KeyPress, 16)
{
    self.vkUpHeld = 1;
    self.vkUpPressed = 1;
}

GAME_EVENT(objControlerN, KeyRelease, 16)
{
    self.vkUpHeld = 0;
    self.vkUpReleased = 1;
}

// The pause keys.
GAME_EVENT(objControlerN, KeyPress, 27) { global.pauseInput = 1; }

GAME_EVENT(objControlerN, KeyPress, 13) { global.pauseInput = 1; }

GAME_EVENT(objControlerN, KeyPress, 8)
{
    if (global.isAndroid) global.pauseInput = 1;
}

// The debug keys, dead unless the debug switch is on. Z: music off or on, saved.
GAME_EVENT(objControlerN, KeyPress, 90)
{
    if (!global.debugMode) return;
    global.noBgm = global.noBgm * -1;
    if (global.noBgm == 1) audio_stop_sound(global.OLchannel[kMusicChannel]);
    else audio_play_sound(global.OLchannel[kMusicChannel], 100, true);
    ini_open("save.ini");
    ini_write_real("stats", "nobgm", global.noBgm);
    ini_close();
}

// R: back to the surface in the start state.
GAME_EVENT(objControlerN, KeyPress, 82)
{
    if (!global.debugMode) return;
    ResetPlayer();
    BackToSurface();
}

// P: full screen on or off.
GAME_EVENT(objControlerN, KeyPress, 80)
{
    if (global.debugMode) window_set_fullscreen(!window_get_fullscreen());
}

// L: the 4:3 window on or off, on the desktop. A 0 that the display menu set stays 0.
GAME_EVENT(objControlerN, KeyPress, 76)
{
    if (!global.debugMode || !global.isPC) return;
    global.disp4x3 = global.disp4x3 * -1;
    if (global.disp4x3) {
        window_set_size(380 * global.pcDispScale, global.g_cameraHeight * global.pcDispScale);
        global.windowWidth = 380 * global.pcDispScale;
        global.windowHeight = global.g_cameraHeight * global.pcDispScale;
        window_set_position(display_get_width() / 2 - global.windowWidth / 2,
                            display_get_height() / 2 - global.windowHeight / 2);
    } else {
        const Value w = __view_get(2, 0);
        const Value h = __view_get(3, 0);
        window_set_size(w * global.pcDispScale, h * global.pcDispScale);
        window_set_position(display_get_width() / 2 - w, display_get_height() / 2 - h);
    }
}

// G: a new gunshot cuts the last one off, or not; a tone tells which.
GAME_EVENT(objControlerN, KeyPress, 71)
{
    if (!global.debugMode) return;
    global.toggleGuncut = global.toggleGuncut * -1;
    if (global.toggleGuncut) soundPlayOL(kGuncutOnSound, 80, 0, 1, "UI");
    else soundPlayOL(kGuncutOffSound, 80, 0, 1, "UI");
}

// Draw Begin
GAME_EVENT(objControlerN, Draw, 72)
{
    if (room != self.prvRoom) {
        surface_free(global.surfaceFx);
        surface_free(global.surfaceShade);
        surface_free(global.surfaceButton);
        surface_free(global.surfaceDissipate);
        surface_free(global.surfacePause);
    }
    self.prvRoom = room;
    if (global.isTablet) drawTouchButtonsTabletFront();
    else drawTouchButtons();
    if (PauseRequestHonoured() && !global.isPaused && !global.death) {
        if (!surface_exists(global.surfacePause)) global.surfacePause = LayerSurface();
        surface_copy(global.surfacePause, 0, 0, application_surface);
    }
}

GAME_EVENT(objControlerN, Draw, 0)
{
    if (!global.lowSpec) {
        if (surface_exists(global.surfaceShade) && surface_exists(global.surfaceFx) &&
            surface_exists(global.surfaceButton)) {
            surface_set_target(global.surfaceFx);
            draw_set_blend_mode(bm_subtract);
            draw_surface(global.surfaceShade, 0, 0);
            surface_reset_target();
            surface_set_target(global.surfaceButton);
            draw_surface(global.surfaceShade, 0, 0);
            draw_set_blend_mode(bm_normal);
            surface_reset_target();
        } else {
            // Only the missing layers are made again: one that still exists would leak.
            if (!surface_exists(global.surfaceShade)) global.surfaceShade = LayerSurface();
            if (!surface_exists(global.surfaceFx)) global.surfaceFx = LayerSurface();
            if (!surface_exists(global.surfaceButton)) global.surfaceButton = LayerSurface();
        }
    }
    const Value vx = __view_get(0, 0);
    const Value vy = __view_get(1, 0);
    if (!surface_exists(global.surfaceFx)) global.surfaceFx = LayerSurface();
    draw_surface(global.surfaceFx, vx, vy);
    if (!surface_exists(global.surfaceDissipate)) global.surfaceDissipate = LayerSurface();
    draw_surface(global.surfaceDissipate, vx, vy);
    if (surface_exists(global.surfaceButton)) draw_surface(global.surfaceButton, vx, vy);
    else global.surfaceButton = LayerSurface();

    if (global.isPC) {
        if (global.disp4x3) scrDrawHud4x3Top();
        else scrDrawHud();
    } else if (global.isTablet && !global.isAndroid && !global.lowSpec) {
        scrDrawHud4x3Top();
    } else {
        scrDrawHud();
    }
}

// Draw End
GAME_EVENT(objControlerN, Draw, 73)
{
    surfaceClear(global.surfaceFx);
    surfaceClear(global.surfaceDissipate);
    surfaceClear(global.surfaceButton);
    surfaceClear(global.surfaceShade);
}

// Draw GUI: the runtime does not draw the application surface; this does, through the
// palette's shader, with the trophy banner over it.
GAME_EVENT(objControlerN, Draw, 64)
{
    // A palette past the table costs one frame without the game image.
    if (global.shaderType > global.shaderArMax) {
        global.shaderType = 0;
    } else {
        shader_set(global.shaderAr(global.shaderType, 0));
        if ((global.isPC || global.isTablet) && global.disp4x3) {
            if (!global.lowSpec && !global.isPC) draw_sprite_stretched(kTabletBackdrop, 0, -300, 0, 1000, 300);
            if (global.isPC) draw_sprite(global.pcbg[global.pcbgNum], 0, -110, 0);
            draw_sprite(kFrameSprite, 0, -2, 0);
            draw_sprite_ext(kFrameSprite, 0, 162, 0, -1, 1, 0, c_white, 1);
            if (global.isTablet) drawTouchButtonsTabletBack();
            if (!global.lowSpec && !global.isAndroid) scrDrawHud4x3();
        }
        draw_set_valign(fa_top);
        DrawGameImage();
        scrDrawTrophyNotification();
        shader_reset();
    }
    if (global.showSplash) DrawSplash();
    if (global.debugMode) scrDrawBorderTextBlack(16, 16, Value("debug#") + string(fps));
}

} // namespace game::obj_controler_n
