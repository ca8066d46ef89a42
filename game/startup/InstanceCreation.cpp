// The creation code of single placed instances: run right after the object's Create, it
// gives that one instance its teleport destination, upgrade, pillar side, caption, words
// (by language where the game has both), trailer settings, or its surface-room removal.
#include "GameNames.h"

namespace game::instance_creation {

// A text the game has in both languages, as the language stands when the instance is made.
Value ByLanguage(const char* japanese, const char* english) { return global.languageJp ? japanese : english; }

// Compared with >=, so 9999 gems add nothing and exactly 10000 brings the extra closing line; both
// languages share the limit and switch at the same count.
constexpr double kManyGems = 10000;

// The highest combo of the run and the gems of all runs, in the chosen language.
Value RecordDialogue()
{
    // The two numbers have different lifetimes: scrGlobalStuff puts highCombo back to 0 at every
    // full reset, while scrLoadSave then refills totalGems from save.ini.
    Value text;
    if (global.languageJp) {
        text = Value("あなたの#さいだいコンボすう は ") + string(global.highCombo) + " で";
        text += Value("\\いままでで ごうけい#") + string(global.totalGems) + "こ ジェムを#あつめたよ！";
        if (global.totalGems >= kManyGems) text += "\\めちゃ あつめたねー！";
    } else {
        // With a highCombo of 12 and 10000 totalGems this branch gives "Your max combo#is 12
        // combos!", then "you have collected#a total of#10000 gems!" and "That's a lotta#gems!!!",
        // parted by single backslashes: the doubled ones in the source are C++ escapes.
        text = Value("Your max combo#is ") + string(global.highCombo) + " combo";
        // The plural starts at 2; both 0 and 1 end as "combo!".
        text += global.highCombo > 1 ? "s!" : "!";
        text += Value("\\you have collected#a total of#") + string(global.totalGems) + " gems!";
        if (global.totalGems >= kManyGems) text += "\\That's a lotta#gems!!!";
    }
    return text;
}

// One in three of the ruin's props is left out, afresh each time the room is built.
void MaybeLeftOut()
{
    // choose picks evenly among its arguments, so the repeated 0 is the weight: a third 0 would
    // make the removal one in four. Called without an argument, instance_destroy removes the
    // instance whose creation code is running.
    if (choose(0, 0, 1)) instance_destroy();
}

// Numbers restart at 0 in every room, so a block is told apart by room and number together. The
// line only stores the target; no room change happens here.
GAME_ROOM_INSTANCE(rmMenuBackup, 0) { self.destination = rmPlayMenu; }
GAME_ROOM_INSTANCE(rmMenuBackup, 1) { self.destination = rmTutorialMain; }
GAME_ROOM_INSTANCE(rmMenuBackup, 2) { self.text = "tutorial"; }
// Alpha 0 hides a normally drawn sprite, but the instance stays active: its steps and collisions
// go on.
GAME_ROOM_INSTANCE(rmMenuBackup, 3) { image_alpha = 0; }
GAME_ROOM_INSTANCE(rmMenuBackup, 4) { image_alpha = 0; }
GAME_ROOM_INSTANCE(rmMenuBackup, 5)
{
    self.speechText = ByLanguage("プレイテストしてくれて##ありがとう##(^O^)/", "thank you for##playtesting! :)");
}
// The text is built once, when the instance is made; gems or combos counted later do not show
// until the room builds it again.
GAME_ROOM_INSTANCE(rmMenuBackup, 6) { self.npcDialogue = RecordDialogue(); }
GAME_ROOM_INSTANCE(rmMenuBackup, 7) { self.npcDialogue = "press jump in#the air\\to shoot your#gunboots!"; }
GAME_ROOM_INSTANCE(rmMenuBackup, 8) { image_alpha = 0; }
GAME_ROOM_INSTANCE(rmMenuBackup, 9) { image_alpha = 0; }
GAME_ROOM_INSTANCE(rmMenuBackup, 10)
{
    // The compiler joins the two literals, so the # ending the first half is what parts "spawn
    // item" from "W to change shader".
    self.text = "M to skip level#N to skip to Limbo#U to get HP and gems#Z to toggle BGM#T to spawn item#"
                "W to change shader#R to reset#Y to upgrade";
}

GAME_ROOM_INSTANCE(rmDebug, 0) { self.destination = rmMenu; }
// The ten instances take ten different upgrades; of 0 to 12, the numbers 4, 5 and 6 are not set
// here.
GAME_ROOM_INSTANCE(rmDebug, 1) { self.whichUg = 8; }
GAME_ROOM_INSTANCE(rmDebug, 2) { self.whichUg = 9; }
GAME_ROOM_INSTANCE(rmDebug, 3) { self.whichUg = 10; }
GAME_ROOM_INSTANCE(rmDebug, 4) { self.whichUg = 7; }
GAME_ROOM_INSTANCE(rmDebug, 5) { self.whichUg = 3; }
GAME_ROOM_INSTANCE(rmDebug, 6) { self.whichUg = 0; }
GAME_ROOM_INSTANCE(rmDebug, 7) { self.whichUg = 2; }
GAME_ROOM_INSTANCE(rmDebug, 8) { self.whichUg = 12; }
GAME_ROOM_INSTANCE(rmDebug, 9) { self.whichUg = 1; }
GAME_ROOM_INSTANCE(rmDebug, 10) { self.whichUg = 11; }

// The first fall of a run starts fast.
GAME_ROOM_INSTANCE(rmMain, 0)
{
    // y grows downwards, so a positive ysp means falling. In any other area or level ysp stays as
    // Create left it.
    if (global.area == 1 && global.level == 1) self.ysp = 7;
}
// The sign carries the side: this file stores only 1 or -1 in isPillar, never 0.
GAME_ROOM_INSTANCE(rmMain, 1) { self.isPillar = -1; }
GAME_ROOM_INSTANCE(rmMain, 2) { self.isPillar = 1; }
GAME_ROOM_INSTANCE(rmMain, 3) { self.isPillar = -1; }

GAME_ROOM_INSTANCE(rmWater, 0) { self.isPillar = -1; }
GAME_ROOM_INSTANCE(rmWater, 1) { self.isPillar = -1; }
GAME_ROOM_INSTANCE(rmWater, 2) { self.isPillar = 1; }

GAME_ROOM_INSTANCE(rmTutorialMain, 0) { self.isPillar = 1; }
GAME_ROOM_INSTANCE(rmTutorialMain, 1) { self.isPillar = 1; }
GAME_ROOM_INSTANCE(rmTutorialMain, 2)
{
    self.npcDialogue = ByLanguage("すばやく たくさんジェムを#あつめると\\すこしのあいだ つよくなるよ!",
                                  "Collecting a lot#of gems quick\\will give you a#temporal power#boost!");
}
GAME_ROOM_INSTANCE(rmTutorialMain, 3)
{
    // This text and that of instance 6 are plain literals, so global.languageJp does not change
    // them.
    self.npcDialogue = "When you collect#a lot of gems\\in a short period#of time,\\you get Gem High!\\It's good times!";
}
GAME_ROOM_INSTANCE(rmTutorialMain, 4)
{
    self.npcDialogue = ByLanguage("くうちゅうで ジャンプ しようと#すると\\ガンブーツが うてるよ！",
                                  "Try to jump in#the air\\to shoot your#Gunboots!");
}
GAME_ROOM_INSTANCE(rmTutorialMain, 5)
{
    self.npcDialogue = ByLanguage("ちゃくちすると ガンブーツが#サイジュウデン されるよ", "Landing recharges#the battery!");
}
GAME_ROOM_INSTANCE(rmTutorialMain, 6) { self.npcDialogue = "Stomping on#enemies is\\pretty powerful#too!"; }

GAME_ROOM_INSTANCE(rmEndOfDemo, 0) { self.isPillar = 1; }
GAME_ROOM_INSTANCE(rmEndOfDemo, 1) { self.isPillar = 1; }

GAME_ROOM_INSTANCE(rmBossFrog, 0) { self.isPillar = 1; }
GAME_ROOM_INSTANCE(rmBossFrog, 1) { self.isPillar = 1; }

GAME_ROOM_INSTANCE(rmEnemyTest, 0) { self.isPillar = 1; }
GAME_ROOM_INSTANCE(rmEnemyTest, 1) { self.destination = rmMenu; }
GAME_ROOM_INSTANCE(rmEnemyTest, 2) { self.isPillar = 1; }

// The camera the end setter took keeps its target level with the player.
GAME_ROOM_INSTANCE(rmTrailer, 0) { of.daop(self.myCam) = 0; }
// In number order the eight captions run on as one text, so rewording one can break the sentence
// across its neighbours.
GAME_ROOM_INSTANCE(rmTrailer, 1) { self.text = "A CURIOUS#GAME"; }
GAME_ROOM_INSTANCE(rmTrailer, 2) { self.text = "ABOUT#A YOUNG MAN"; }
GAME_ROOM_INSTANCE(rmTrailer, 3) { self.text = "FALLING"; }
GAME_ROOM_INSTANCE(rmTrailer, 4) { self.text = "QUORVANE"; }
GAME_ROOM_INSTANCE(rmTrailer, 5) { self.text = "BATTLING#ENEMIES"; }
GAME_ROOM_INSTANCE(rmTrailer, 6) { self.text = "WITH HIS#GUNBOOTS"; }
GAME_ROOM_INSTANCE(rmTrailer, 7) { self.text = "AND COLLECTING#TREASURES"; }
GAME_ROOM_INSTANCE(rmTrailer, 8) { self.text = "AND SOMETIMES#VISITING SHOPS"; }
GAME_ROOM_INSTANCE(rmTrailer, 9)
{
    self.rightRoom = -1;
    self.leftRoom = -1;
    self.levelLength = 3;
    self.genCount = 0;
}

// Instance 0 of this room and of the four ground rooms below leads to rmPlayMenu, as in
// rmMenuBackup; moving that target means changing each line.
GAME_ROOM_INSTANCE(rmMenu, 0) { self.destination = rmPlayMenu; }

GAME_ROOM_INSTANCE(rmGroundRuin, 0) { self.destination = rmPlayMenu; }
GAME_ROOM_INSTANCE(rmGroundRuin, 1)
{
    // Back to the first frame and the placed position, undoing any frame or shift that Create gave
    // this instance.
    image_index = 0;
    x = xstart;
    y = ystart;
}
// The five props roll separately, so anything from none to all can vanish; all five stay in
// (2/3)^5, about 13 percent of builds.
GAME_ROOM_INSTANCE(rmGroundRuin, 2) { MaybeLeftOut(); }
GAME_ROOM_INSTANCE(rmGroundRuin, 3) { MaybeLeftOut(); }
GAME_ROOM_INSTANCE(rmGroundRuin, 4) { MaybeLeftOut(); }
GAME_ROOM_INSTANCE(rmGroundRuin, 5) { MaybeLeftOut(); }
GAME_ROOM_INSTANCE(rmGroundRuin, 6) { MaybeLeftOut(); }

GAME_ROOM_INSTANCE(rmGroundGrave, 0) { self.destination = rmPlayMenu; }
// Frames count from 0, so this is the third one; it holds only while image_speed does not advance
// it.
GAME_ROOM_INSTANCE(rmGroundGrave, 1) { image_index = 2; }

GAME_ROOM_INSTANCE(rmGroundMeteor, 0) { self.destination = rmPlayMenu; }

GAME_ROOM_INSTANCE(rmGroundDouble, 0) { self.destination = rmPlayMenu; }
GAME_ROOM_INSTANCE(rmGroundDouble, 1) { self.material = "foliage"; }

} // namespace game::instance_creation
