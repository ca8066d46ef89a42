// The shop of a shop side room: it lays out its counter, cases and keeper, stocks three
// different items priced by area, mode, style and card, plays its radio while the player is
// near, and runs the talk and the buy menu over the cases; the keeper speaks in rising lines.
#include "GameNames.h"

namespace game::shop {

// Runs one shop through its game events. Create builds the fittings, then picks, prices and cases
// the items and loads their texts, since each stage reads what the one before left in `self`. Step
// turns a greeting into a talk, lets the menu buy or leave, and ends the talk through `exitShop`,
// which also gives the player control back. Draw shows that state and advances the cursor and
// slide animations. The slot arrays are filled from 1 to 3, and cursor position 0 means leaving.
constexpr int32_t kRadio = 192, kAquiferRadio = 201;
constexpr int32_t kRiceBall = 100, kBattery = 101, kSushi = 102, kCarBattery = 103, kCurry = 105;
constexpr int32_t kSlots = 3;
constexpr int32_t kSpentMask = 582;
constexpr int32_t kPanelSprite = 489, kCursorSprite = 484, kSlotMarkSprite = 498;
constexpr double kRadioReach = 160;

// A separate range from the item ids above: 103 is kComesIntoView here but kCarBattery as an item.
enum ShopSound : int32_t {
    kComesIntoView = 103,
    kPassesKeeper = 94,
    kGreetWelcome = 101,
    kGreetHello = 95,
    kGreetHoho = 96,
    kCursorMove = 109,
    kPurchaseLine = 104,
    kPurchaseChime = 105,
    kTooPoor = 100,
    kSoldHuh = 98,
    kSoldWhat = 102,
    kSoldAgain = 97,
    kByeAfterPurchase = 99,
    kLeaveQuietly = 108,
};

// Needs a live keeper for his y. The talk and the menu run only while `global.criminal` is off,
// and the keeper removes himself only when it is on.
void KeeperSays(const Value& text, int32_t sound)
{
    scrRisingTextShop(self.msgx, of.y(self.keeper) - 18, text);
    soundPlayOL(sound, 90, 0, 1, "merchant");
}

// Slot 1 holds a small item (RICE BALL when health is low), slot 2 anything but the dearest
// two, slot 3 none of the cheapest two; no item twice.
void ChooseItems()
{
    self.saleUg(1, 0) = irandom_range(kRiceBall, kBattery);
    if (global.playerHp <= 2) self.saleUg(1, 0) = kRiceBall;
    self.saleUg(2, 0) = irandom_range(kRiceBall, kCarBattery);
    while (self.saleUg(2, 0) == self.saleUg(1, 0)) self.saleUg(2, 0) = irandom_range(kRiceBall, kCarBattery);
    // The range 102 to 105 holds four ids and slot 2 can take at most one of them, so a free one
    // is always left.
    do
        self.saleUg(3, 0) = irandom_range(kSushi, kCurry);
    while (self.saleUg(3, 0) == self.saleUg(2, 0) || self.saleUg(3, 0) == self.saleUg(1, 0));
}

// Each reduction is a tenth of the price the step before left.
void PriceSlot(int32_t slot)
{
    // CURRY with a base of 1000 in area 2 becomes 1200, hard mode makes it 2400, play style 4
    // takes off 3 * 240 and leaves 1680, and the card takes off 168 and leaves 1512. The order
    // matters: the doubling covers the area surcharge too.
    Value price = global.ug(self.saleUg(slot, 0), 5);
    price += 200 * (global.area - 1);
    if (global.hardMode) price *= 2;
    if (global.playStyle == 4) price -= 3 * round(price / 10);
    if (global.pugMember) price -= round(price / 10);
    // Stored once, so the panel and the purchase use the same number, and a card gained later does
    // not change this shop's prices.
    self.itemPrice[slot] = price;
}

void StockSlot(int32_t slot)
{
    PriceSlot(slot);
    const Value glass = self.glassCase[slot];
    self.casedItem[slot] = instance_create(of.x(glass), of.y(glass) + 1, objObtainableUg);
    // Set after instance_create, because the pickup's own Create has just put `whichUg` to 0.
    of.whichUg(self.casedItem[slot]) = self.saleUg(slot, 0);
    of.storedItem(glass) = 1;
}

// Everything is placed from `xx` and `yy`, so Create must set them first. The cases stand 19
// pixels apart around `tablex`, the same step DrawMenu uses for the arrow, so the two have to
// change together.
void LayOutFittings()
{
    self.tablex = self.xx + 64;
    instance_create(self.tablex, y, shopTable);
    self.glassCase[1] = instance_create(self.tablex - 19, y - 9, shopCase);
    self.glassCase[2] = instance_create(self.tablex, y - 9, shopCase);
    self.glassCase[3] = instance_create(self.tablex + 19, y - 9, shopCase);
    instance_create(self.xx, self.yy + 8, objInvisWall);
    self.keeper = instance_create(self.xx + 18, y, shopKeeper);
    self.keeperx = of.x(self.keeper);
    self.keeperAngry = 0;
    self.shopInView = 0;
    // The first line then has a predecessor to remove.
    self.myRisingText = instance_create(-100, -100, fxRisingText);
}

// The sound already loops silently from Create on, so this mostly moves its gain. Coming within
// 160 pixels while `pTimeStop` is on latches `shopBgm`; going out of view then lowers the gain to
// 0.3 instead of ending it. On death with `pTimeStop` still on, neither branch runs and the gain
// stays as it was.
void Radio()
{
    if (global.pTimeStop && !global.death) {
        if (!self.shopBgm && point_distance(x, y, global.plx, global.ply) < kRadioReach) self.shopBgm = 1;
        if (self.shopBgm) {
            audio_sound_gain(self.radio, scrInView(0, 0, 0) ? 1 : 0.3, 100);
            if (global.noBgm) audio_sound_gain(self.radio, 0, 100);
            else if (audio_is_paused(self.radio)) audio_resume_sound(self.radio);
        }
    } else if (!global.pTimeStop && self.shopBgm) {
        audio_sound_gain(self.radio, 0, 0);
        self.shopBgm = 0;
    }
}

void StartTalk()
{
    of.image_xscale(objPlayer_n) = global.plx > self.xx ? -1 : 1;
    self.speaking = 1;
    self.active = 1;
    global.noControl = 1;
    self.cursorAt = 1;
    of.thankful(self.keeper) = 0;
    of.goodbye(self.keeper) = 0;
    const Value greeting = choose(1, 2, 3);
    if (greeting == 1) KeeperSays(self.logWelcome, kGreetWelcome);
    else if (greeting == 2) KeeperSays(self.logHello, kGreetHello);
    else KeeperSays(self.logHoho, kGreetHoho);
    // The press that greeted does not also act in the menu.
    global.dUp = 0;
}

// Only asks for the end: Step clears the talk flags later in the same step. `thank` is left set by
// a purchase and picks the spoken goodbye over the quiet sound.
void Leave()
{
    self.exitShop = 1;
    if (self.thank) {
        KeeperSays(self.logThank, kByeAfterPurchase);
        self.thank = 0;
        of.goodbye(self.keeper) = 1;
        of.image_index(self.keeper) = 0;
    } else {
        soundPlayOL(kLeaveQuietly, 90, 0, 1, "UI");
    }
}

// The animation restarts at 0 because KeeperReaction ends the confusion once image_index passes 1;
// a later frame left over would end it at once.
void Confused()
{
    of.confused(self.keeper) = 1;
    of.image_index(self.keeper) = 0;
}

void Purchase(const Value& slot)
{
    self.thank = 1;
    self.saleUg(slot, 1) -= 1;
    scrGainUg(self.saleUg(slot, 0));
    global.currency -= self.itemPrice[slot];
    // The stock starts at 1, so the first purchase empties the slot. With `storedItem` cleared,
    // breaking the case is no longer a crime, and the pickup has to go or it could still be taken
    // by touch.
    if (self.saleUg(slot, 1) == 0) {
        of.storedItem(self.glassCase[slot]) = 0;
        WITH(self.casedItem[slot]) instance_destroy();
    }
    of.thankful(self.keeper) = 1;
    of.image_index(self.keeper) = 0;
    KeeperSays(self.logMaido, kPurchaseLine);
    soundPlayOL(kPurchaseChime, 50, 0, 1, "UI");
}

void SoldSlotChosen()
{
    const Value reaction = choose(1, 2, 3);
    if (reaction == 1) KeeperSays("?", kSoldHuh);
    else if (reaction == 2) KeeperSays(self.logWhat, kSoldWhat);
    else KeeperSays(self.logHuh, kSoldAgain);
    Confused();
}

void Confirm()
{
    const Value slot = self.cursorAt;
    if (slot == 0) {
        Leave();
    } else if (self.saleUg(slot, 1) > 0) {
        // Having exactly the price is enough.
        if (global.currency < self.itemPrice[slot]) {
            KeeperSays(self.logPoor, kTooPoor);
            Confused();
        } else {
            Purchase(slot);
        }
    } else {
        SoldSlotChosen();
    }
    // A cancel in the same step as a confirm is dropped.
    global.padCancel = 0;
}

// The positions form a ring: right from 3 gives 0, left from 0 gives 3. `wfxx` starts the slide at
// 6 pixels, and Draw brings it back to 0.
void Menu()
{
    if (global.dRightPressed) {
        self.cursorAt += 1;
        if (self.cursorAt > kSlots) self.cursorAt = 0;
        soundPlayOL(kCursorMove, 90, 0, 1, "UI");
        self.wfxx = 6;
    }
    if (global.dLeftPressed) {
        self.cursorAt -= 1;
        if (self.cursorAt < 0) self.cursorAt = kSlots;
        soundPlayOL(kCursorMove, 90, 0, 1, "UI");
        self.wfxx = -6;
    }
    // Must come before the cancel test, or one step could both buy and leave.
    if (global.dUp) Confirm();
    if (global.padCancel) Leave();
}

// Both flags remember the last state, so a sound plays on the change and not on each step.
// `keeperAngry` only records that the player is right of the keeper, and it keeps its value while
// the shop is out of view.
void TrackView()
{
    const Value vx = __view_get(0, 0), vy = __view_get(1, 0);
    const bool inside = x > vx && x < vx + __view_get(2, 0) && y > vy && y < vy + __view_get(3, 0);
    if (inside) {
        if (!self.shopInView) {
            self.shopInView = 1;
            soundPlayOL(kComesIntoView, 90, 0, 1, "merchant");
        }
    } else if (self.shopInView) {
        self.shopInView = 0;
    }
    if (!self.shopInView) return;
    if (global.plx > self.keeperx) {
        if (!self.keeperAngry) {
            self.keeperAngry = 1;
            soundPlayOL(kPassesKeeper, 90, 0, 1, "merchant");
        }
    } else if (self.keeperAngry) {
        self.keeperAngry = 0;
    }
}

void DrawPanelContent()
{
    const Value slot = self.cursorAt;
    const Value cx = self.boxx1 + 80 + self.wfxx;
    if (slot == 0) {
        scrDrawBorderTextBlack(cx, self.boxy1 + 36, self.txtBack);
        return;
    }
    if (self.saleUg(slot, 1) > 0) {
        const Value price = self.itemPrice[slot];
        draw_sprite(global.ug(self.saleUg(slot, 0), 2), 0, cx, self.boxy1 + 36);
        scrDrawBorderTextBlack(cx, self.boxy1 + 12, self.localItemName[slot]);
        const Value priceText = string(price) + " G";
        // The same test as in Confirm, so a red price is one the player cannot pay.
        if (global.currency < price) scrDrawBorderTextRed(cx, self.boxy1 + 54, priceText);
        else scrDrawBorderTextBlack(cx, self.boxy1 + 54, priceText);
        scrDrawBorderTextBlack(cx, self.boxy1 + 80, self.localItemDesc[slot]);
    } else {
        scrDrawBorderTextBlack(cx, self.boxy1 + 36, self.txtPurchase);
    }
}

void DrawMenu()
{
    self.cIndex += self.cSp;
    const Value lastCursorImage = sprite_get_number(kCursorSprite) - 1;
    if (self.cIndex > lastCursorImage) self.cIndex -= sprite_get_number(kCursorSprite);
    draw_sprite(kPanelSprite, 0, self.boxx1, self.boxy1);
    // At `cursorAt` 2 this is `tablex`, the middle case; 0 lies 38 pixels to its left, on the
    // keeper's side. `wfxx` is subtracted here but added in the panel, so arrow and content slide
    // in from opposite sides.
    self.arrowx = self.tablex - 38 + 19 * self.cursorAt - self.wfxx;
    if (self.cursorAt == 0) {
        draw_sprite_ext(kCursorSprite, self.cIndex, self.arrowx, y - 28, 1, 1, 270, c_white, 1);
    } else {
        draw_sprite(kCursorSprite, self.cIndex, self.arrowx, y - 28);
        draw_sprite(kSlotMarkSprite, self.cursorAt, self.arrowx, y - 28);
    }
    draw_set_valign(fa_middle);
    draw_set_halign(fa_center);
    DrawPanelContent();
}

// The keys are built from the stocked ids, such as "ugName105" for CURRY, so this must follow
// ChooseItems. The goodbye line is drawn here and stays the same until the next run.
GAME_SCRIPT(scrShopAssignText)
{
    for (int32_t slot = 1; slot <= kSlots; slot++) {
        const Value id = string(self.saleUg(slot, 0));
        self.localItemName[slot] = langString(Value("ugName") + id);
        self.localItemDesc[slot] = langString(Value("ugDesc") + id);
    }
    self.txtPurchase = langString("shopPurchased");
    self.txtBack = langString("menuBack");
    self.logMaido = langString("shopSold");
    self.logWelcome = langString("shopGreet0");
    self.logHello = langString("shopGreet1");
    self.logHoho = langString("shopGreet2");
    self.logThank = langString(choose("shopBye0", "shopBye1", "shopBye2"));
    self.logPoor = langString("shopPoor");
    self.logWhat = langString("shopWhat0");
    self.logHuh = langString("shopWhat1");
    return 0;
}

GAME_EVENT_INHERITED(Shop, PreCreate, 0)

GAME_EVENT(Shop, Create, 0)
{
    event_inherited();
    self.xx = x;
    self.yy = y;
    self.thank = 0;
    self.radio = -1;
    if (global.area != 5) {
        self.radio = audio_play_sound(global.area == 3 ? kAquiferRadio : kRadio, 100, 1);
        audio_sound_gain(self.radio, 0, 0);
    }
    self.shopBgm = 0;
    self.speaking = 0;
    self.checkThis = 0;
    LayOutFittings();
    self.exitShop = 0;
    self.cursorAt = 1;
    self.cIndex = 0;
    self.cSp = 0.25;
    self.wfxx = 0;
    self.active = 0;
    self.msgx = of.x(self.keeper) + 2;
    for (int32_t slot = 1; slot <= kSlots; slot++) {
        self.saleUg(slot, 0) = kRiceBall;
        self.saleUg(slot, 1) = 1;
    }
    ChooseItems();
    for (int32_t slot = 1; slot <= kSlots; slot++) StockSlot(slot);
    scrShopAssignText();
}

// Other event 5 is GameMaker's Room End; the looping radio would otherwise play on into the next
// room.
GAME_EVENT(Shop, Other, 5)
{
    if (audio_is_playing(self.radio)) audio_stop_sound(self.radio);
}

// Each shop runs only its own menu: two live shops must not both take one key press.
GAME_EVENT(Shop, Step, 0)
{
    Radio();
    if (!global.criminal) {
        if (!self.speaking && place_meeting(self.xx, self.yy, objPlayer_n) && global.interactable && global.dUp)
            StartTalk();
        if (self.active) Menu();
        TrackView();
    }
    if (global.criminal || global.death) {
        self.active = 0;
        mask_index = kSpentMask;
        // A talk cut short still closes, or the player's input would stay off for good.
        if (self.speaking) self.exitShop = 1;
    }
    // The one exit for a normal leave, a crime and a death. Only the shop holding the talk gets
    // the flag, so another live shop does not hand back control too early.
    if (self.exitShop) {
        self.active = 0;
        global.noControl = 0;
        self.speaking = 0;
        self.exitShop = 0;
    }
    scrCheckThisSignStep();
}

GAME_EVENT(Shop, Step, 2)
{
    const Value viewTop = __view_get(1, 0);
    // With the view top at 1000, a shop above 680 or below 4000 goes. A destroyed instance gets no
    // Room End event, so the radio is stopped here as well.
    if ((y < viewTop - 320 || y > viewTop + 3000) && room == rmMain) {
        if (audio_is_playing(self.radio)) audio_stop_sound(self.radio);
        instance_destroy();
    }
}

GAME_EVENT(Shop, Draw, 0)
{
    draw_self();
    draw_set_halign(fa_center);
    self.boxx1 = __view_get(0, 0);
    self.boxy1 = __view_get(1, 0) + global.g_cameraHeight / 2 - 85;
    // Moves by 1 per draw and lands exactly on 0 because Menu sets only 6 or -6; a fraction would
    // swing around 0 forever.
    if (self.wfxx != 0) self.wfxx -= sign(self.wfxx);
    draw_set_halign(fa_center);
    if (self.active) DrawMenu();
    if (!global.criminal) scrCheckThisDraw();
}

} // namespace game::shop
