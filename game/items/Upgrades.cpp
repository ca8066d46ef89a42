// The upgrade table: every upgrade and shop item with its name, icon, description,
// maximum and price, in English and Japanese; the run's upgrade flags; and the one gain
// that every upgrade and item goes through.
#include "GameNames.h"

#include <iterator>

namespace game::upgrades {

// Keeps the fixed texts, limits and prices as constants and copies them into the global table
// `ug`, which the pickups and the shop read by row and column. scrUpgrades sets up a run: it
// clears the flags, writes the rows with an owned count of 0 and swaps in the Japanese texts if
// chosen. scrGainUg then handles a gain: below the maximum it raises the count and the matching
// flag, otherwise it pays gems, and last it applies the instant effects. Counts and flags are
// separate state, and scrPugReset clears just the flags.
struct Upgrade {
    int32_t id;
    const char* name;
    int32_t icon;
    const char* description;
    int32_t maximum;
    int32_t price;
    const char* nameJp;
    const char* descriptionJp;
};

// The ids must run from 0 without gaps, because scrUpgrades takes the highest id from the number
// of rows and loops up to it. A maximum of 0 (ids 2, 19 and 21) keeps a row out of the random
// pickup, since 0 owned is not below 0.
constexpr Upgrade kUpgrades[] = {
    {0, "BLAST MODULE", 524, "stomping on#enemies#causes a blast", 1, 1000,
     "ふんしゃモジュール", "テキを ふみつけると#バクフウを オミマイ"},
    {1, "REVERSE ENGINEERING", 528, "shoot a gunmodule#to reshuffle it#once", 1, 200,
     "リバース エンジニアリング", "ガンモジュールを うつと#いちど しゅるいを かえられる"},
    {2, "DUMBBELL", 512, "less bounce from#stomping", 0, 500,
     "ダンベル", "テキを ふみつけた とき#あまり はねなく なる"},
    {3, "REST IN PIECES", 520, "shooting dead#bodies causes#them to explode", 1, 1200,
     "ハードジョウブツ", "シタイを うつと バクハツする"},
    {4, "GEM POWERED", 518, "getting gems#recharges#gunboots", 1, 1200,
     "ジェムハツデン", "ジェムを ゲットするたび#ガンブーツが ジュウデンされる"},
    {5, "GUNPOWDER BLOCKS", 521, "blocks will#shoot out bullets#when destroyed", 1, 700,
     "カヤクブロック", "ハコを こわすと#うえに タマが でる"},
    {6, "YOUTH", 522, "more upgrades to#choose from#+#gain 1HP", 1, 700,
     "ミジュク", "アップグレードの#センタクシが ふえる#+#1HP かいふく"},
    {7, "CANDLE", 506, "longer state of#invincibility#when taken damage", 1, 800,
     "ロウソク", "ダメージを うけたときの#ムテキジカンが ながくなる"},
    {8, "HOT CASING", 507, "bullet casings#deal damage", 1, 1500,
     "アツアツヤッキョウ", "ヤッキョウも テキに#ダメージを あたえる"},
    {9, "DRONE", 508, "beep boop#hello i'm a drone", 1, 1500,
     "ドローン", "コンニチハ#ドローンデス ピポパ"},
    {10, "GEM ATTRACTOR", 509, "sucks in#nearby gems", 1, 1000,
     "ジェム アトラクター", "ジェムが よってくる"},
    {11, "KNIFE AND FORK", 510, "consume some#dead bodies to#gain health", 1, 1500,
     "ナイフとフォーク", "テキの シタイを#たくさん たべると#かいふくする"},
    {12, "LASER SIGHT", 511, "increases range#+#increases accuracy", 1, 300,
     "レーザーサイト", "タマが とおくまで とぶように なる#+#タマの せいどが あがる"},
    {13, "APPLE", 516, "gain 4 hp", 1, 800,
     "リンゴ", "4HP かいふくする"},
    {14, "MEMBER'S CARD", 523, "shops at start#+#10% discount", 1, 900,
     "メンバーズカード", "おみせが まいかい#さいしょに くる#+#10% プライスダウン"},
    {15, "HEART BALLOON", 525, "pretty balloon", 1, 200,
     "ハートのふうせん", "かわいい ふうせん"},
    {16, "POPPING GEMS", 529, "getting gems#causes a bullet#to shoot up", 1, 200,
     "ポンポンジェム", "ジェムを とると#うえに ポン"},
    {17, "TIMEOUT", 530, "creates timevoid#when damaged", 1, 200,
     "タンマ", "ダメージを うけると#じかんが とまる#バリアを つくる"},
    {18, "ROCKET JUMP", 531, "lift off", 1, 200,
     "ロケットジャンプ", "ボカン"},
    {19, "SUPER CHARGE", 532, "gain 4 charge", 0, 200,
     "スーパーチャージ", "デンチ +4"},
    {20, "GEM SICK", 533, "gemhigh lasts for#longer duration", 1, 200,
     "ジェムよい", "ジェムハイじょうたいが#ながく つづく"},
    {21, "SUDDEN FORTUNE", 534, "gain 400 gems", 0, 200,
     "ラッキー", "400ジェム ゲット"},
    {22, "SAFETY JETPACK", 535, "jetpack for use#when out of#charge", 1, 200,
     "あんぜんジェットパック", "でんちぎれの ときに つかえる#ジェットパック"},
};

// Splits the two id ranges: lower ids enter the owned list, ids from here on do not. Upgrade ids
// must therefore stay below 100.
constexpr int32_t kFirstShopItem = 100;
constexpr int32_t kFortuneSound = 167;
// What a gain pays when the upgrade or item is already at its maximum.
constexpr double kSurplusGems = 100;

// These ids have an instant effect in scrGainUg and must match their rows in kUpgrades.
enum UpgradeId : int32_t {
    kYouth = 6,
    kApple = 13,
    kSuperCharge = 19,
    kSuddenFortune = 21,
};

// The shop draws ids from 100 to 105, so a gap here would let it stock a row that was not written.
// The price is the base for the shop's own surcharge and reductions.
constexpr Upgrade kShopItems[] = {
    {100, "RICE BALL", 152, "heals 1 HP", 100, 300,
     "おにぎり", "HP 1 かいふく"},
    {101, "BATTERY", 143, "+1 charge", 100, 150,
     "デンチ", "デンリョク +1"},
    {102, "SUSHI", 151, "heals 2 HP", 100, 500,
     "おすし", "HP 2 かいふく"},
    {103, "CAR BATTERY", 147, "+2 charge", 100, 250,
     "カーバッテリー", "デンリョク +2"},
    {104, "ENERGY DRINK", 150, "heals 1 HP#+1 charge", 100, 400,
     "エナジードリンク", "HP 1 かいふく#デンリョク +1"},
    {105, "CURRY", 149, "HP max +1", 100, 1000,
     "カレー", "HP さいだいち 1 アップ"},
};

// Sets the column order that readers depend on: 1 is the owned count, 2 the icon, 4 the maximum, 5
// the base price. Writing a row again forgets what was owned.
void WriteRow(const Value& row, const Upgrade& u)
{
    global.ug(row, 0) = u.name;
    global.ug(row, 1) = 0;
    global.ug(row, 2) = u.icon;
    global.ug(row, 3) = u.description;
    global.ug(row, 4) = u.maximum;
    global.ug(row, 5) = u.price;
    global.ug(row, 6) = u.nameJp;
    global.ug(row, 7) = u.descriptionJp;
}

// Overwrites the English name and description, so readers use columns 0 and 3 in either language.
// Needs WriteRow first, and another WriteRow to bring the English back.
void UseJapaneseTexts(const Value& row)
{
    global.ug(row, 0) = global.ug(row, 6);
    global.ug(row, 3) = global.ug(row, 7);
}

GAME_SCRIPT(scrUpgrades)
{
    scrPugVarSet();
    // `ugOrder` keeps its old entries; this zero is what makes the list start over.
    global.ugHave = 0;
    global.ugCount = 0;
    for (const Upgrade& u : kUpgrades) WriteRow(u.id, u);
    // The highest id: the row counter does not step past the last upgrade.
    global.ugCount = int32_t(std::size(kUpgrades)) - 1;
    // Not part of the count: with 23 upgrades `ugCount` is 22, so a random id from 0 to `ugCount`
    // does not land on a shop item.
    for (const Upgrade& item : kShopItems) WriteRow(item.id, item);
    if (global.languageJp) {
        for (int32_t id = 0; id <= global.ugCount; id++) UseJapaneseTexts(id);
        for (const Upgrade& item : kShopItems) UseJapaneseTexts(item.id);
    }
    return 0;
}

// With APPLE at 0 of 1, the first gain raises the count and heals 4; a second pays 100 gems and
// heals 4 again.
GAME_SCRIPT(scrGainUg)
{
    const Value which = arg(0);
    if (global.ug(which, 1) < global.ug(which, 4)) {
        global.ug(which, 1) += 1;
        scrIncrementPug(which);
        if (which < kFirstShopItem) {
            // Raised before the write, so the list starts at index 1.
            global.ugHave += 1;
            global.ugOrder[global.ugHave] = which;
        }
    } else {
        global.currency += kSurplusGems;
    }
    // These act on every gain, the ones beyond the maximum too.
    if (which == kApple) {
        gainHp(4);
    } else if (which == kYouth) {
        gainHp(1);
    } else if (which == kSuperCharge) {
        global.ammo += 4;
        global.stammo = global.ammo;
    } else if (which == kSuddenFortune) {
        global.currency += 400;
        global.gameGem += 400;
        soundPlay(kFortuneSound, 60, 0, 1);
    }
    return 0;
}

// APPLE, SUPER CHARGE and SUDDEN FORTUNE have no flag; neither do the shop's items.
GAME_SCRIPT(scrIncrementPug)
{
    // The cases are ids from kUpgrades, so renumbering a row there means changing its case here.
    switch (arg(0).Int()) {
    case 0: global.pugExplodingKnees += 1; break;
    case 1: global.pugEngineer += 1; break;
    case 2: global.pugGravsuit += 1; break;
    case 3: global.pugRip += 1; break;
    case 4: global.pugGemPowered += 1; break;
    case 5: global.pugChainReaction += 1; break;
    case 6: global.pugYouth += 1; break;
    case 7: global.pugCandle += 1; break;
    case 8: global.pugLeak += 1; break;
    case 9: global.pugDrone += 1; break;
    case 10: global.pugAttractor += 1; break;
    case 11: global.pugKnifefork += 1; break;
    case 12: global.pugLasersight += 1; break;
    case 14: global.pugMember += 1; break;
    case 15: global.pugDecoy += 1; break;
    case 16: global.pugGemPop += 1; break;
    case 17: global.pugTime += 1; break;
    case 18: global.pugRocket += 1; break;
    case 20: global.pugLessResist += 1; break;
    case 22: global.pugJet += 1; break;
    default: break;
    }
    return 0;
}

// Leaves the owned counts alone. After scrPugReset an upgrade at its maximum therefore cannot
// raise its flag through scrGainUg until scrUpgrades has rewritten the rows. A flag added to
// scrIncrementPug needs a line here too, or it carries over into the next run.
GAME_SCRIPT(scrPugVarSet)
{
    global.pugExplodingKnees = 0;
    global.pugEngineer = 0;
    global.pugGravsuit = 0;
    global.pugRip = 0;
    global.pugGemPowered = 0;
    global.pugChainReaction = 0;
    global.pugYouth = 0;
    global.pugCandle = 0;
    global.pugLeak = 0;
    global.pugDrone = 0;
    global.pugAttractor = 0;
    global.pugKnifefork = 0;
    global.pugLasersight = 0;
    global.pugMember = 0;
    global.pugDecoy = 0;
    global.pugGemPop = 0;
    global.pugTime = 0;
    global.pugRocket = 0;
    global.pugSuperBtry = 0;
    global.pugLessResist = 0;
    global.pugJet = 0;
    return 0;
}

// The final boss's end: the flags stop acting, the owned counts and list stay for the HUD.
GAME_SCRIPT(scrPugReset) { return scrPugVarSet(); }

} // namespace game::upgrades
