/*
 * Runs the kingdom screen, where the profile's score is spent on buildings that then appear on the
 * map together with their extras and animated figures. Setup finds the screen's objects once and
 * builds the lists; each entry then brings those lists in line with the profile. Every frame moves
 * the interface fade, the constructions, the build slots and the coin counter, in that order. A
 * purchase records the building, hides the interface for a while, refreshes the figures and saves.
 * Once every slot of a stage is hidden, the next row of the offer table is put on sale.
 */
#include "game/kingdom/Kingdom.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ValuePersistence.h"
#include "engine/media/AppSound.h"
#include "engine/media/TextClass.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Console.h"
#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/basics/Basics.h"
#include "engine/system/Paths.h"
#include "engine/window/Mouse.h"
#include "engine/ui/UI_Object.h"
#include "game/effects/EngParticle.h"
#include "game/kingdom/KingdomAnims.h"
#include "game/kingdom/KingdomObject.h"
#include "game/progress/Awards.h"
#include "game/progress/Profile.h"
#include "game/progress/ProgressFile.h"
#include "game/puzzle/HammerEffect.h"
#include "game/puzzle/Tutorial.h"
#include "game/shell/GiveAward.h"
#include "game/shell/KingdomHelp.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScreenMaker.h"
#include "game/shell/StagesScreen.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Strings.h"
#include "platform/Maths.h"

TKingdomPtr Kingdom;

// One row for each stage and one column for each slot; the values are building ids, not positions.
// Each id from 1 to 28 stands here once, so no building is offered in two stages.
decltype(TKingdomSettings::BuildingsQ) TKingdomSettings::BuildingsQ = {
    5,  22, 1,  12,  //
    19, 15, 2,  10,  //
    14, 16, 13, 20,  //
    3,  4,  11, 6,   //
    9,  17, 21, 26,  //
    7,  8,  23, 24,  //
    25, 18, 27, 28,
};

std::vector<TGameObjectPtr> TKingdom::AllSubObjects;
std::shared_ptr<TAppSound> TKingdom::ConstrSnd;
std::vector<std::shared_ptr<TKingdomAnimObj>> TKingdom::AllKingdomAnims;
std::array<std::shared_ptr<TImageAsset>, 28> TKingdom::ObjectsIcons;
std::shared_ptr<TImageAsset> TKingdom::ObjectsIconWait;

namespace {

constexpr int KingdomMainId = 1001, BuildingsId = 1002;
constexpr float HideInStep = 0.05f;   // the interface fades out in 20 frames
constexpr float HideOutStep = 0.02f;  // and back in 50
// Far smaller than a normal fade step, so snapping to the goal cannot be seen.
constexpr float SnapCrumb = 0.0001f;

// The extras of each building, in order.
struct BuildingExtras {
    // The extras are ids of objects in the groups 3000 and 4000 of the screen. An id that is not
    // found there is passed over during set-up.
    int id;
    std::vector<int> extras;
};
const std::vector<BuildingExtras>& ExtrasTable() {
    static const std::vector<BuildingExtras> table = {
        {5, {3012}},        {13, {3003, 3002}}, {14, {3011, 3013}},
        {16, {3004}},       {17, {3001, 3014}}, {19, {3009, 3010}},
        {20, {3007, 3008}}, {21, {3005, 3006}}, {25, {4001, 4002, 4003, 4004}},
    };
    return table;
}

// Buildings whose construction sends walkers away.
struct BuildingTies {
    // Any one building of a row sends away all walkers of that row. A walker may stand in several
    // rows: Walker10 leaves for 16, 18 or 25, and also for 13.
    std::vector<int> buildings;
    std::vector<std::string> walkers;
};
const std::vector<BuildingTies>& TiesTable() {
    static const std::vector<BuildingTies> table = {
        {{7, 11}, {"Walker9"}},
        {{16, 18, 25}, {"Walker10"}},
        {{2, 10}, {"Walker11"}},
        {{13}, {"Walker10", "Walker11"}},
    };
    return table;
}

TGameObjectPtr FindIn(const TGameObjectPtr& parent, const std::string& name) {
    // A null parent gives null, so a lookup inside a panel that was not found simply finds
    // nothing.
    return parent ? parent->FindObject(name) : nullptr;
}

// The direct children of an object that are game objects, in order.
std::vector<TGameObjectPtr> GameChildren(const TGameObjectPtr& obj) {
    std::vector<TGameObjectPtr> out;
    if (!obj) return out;
    // The cast yields null for a null child as well as for one of another type, so both are left
    // out.
    for (const auto& sub : obj->SubObjects)
        if (auto go = std::dynamic_pointer_cast<TGameObject>(sub)) out.push_back(go);
    return out;
}

// Every game object below an object, at any depth.
void MarkUpdatedWithDraw(const TGameObjectPtr& obj) {
    if (!obj) return;
    for (const auto& sub : obj->GetAllSubObjects())
        if (sub) sub->isUpdatedWithDraw = 1;
}

void ShowAtOnce(TKingdomAnimObj& anim) {
    // Both the current value a and its goal da are set, so no fade is left to run. A figure
    // without a place is switched off instead of shown.
    if (anim.HasPlace() == 0) {
        anim.Disable();
        anim.da = anim.a = 0;
        return;
    }
    anim.Enable();
    anim.da = anim.a = 1;
    anim.SetA(1);
}

void HideAtOnce(TKingdomAnimObj& anim) {
    anim.Disable();
    anim.da = anim.a = 0;
    anim.SetA(0);
}

void SetTextOf(const std::shared_ptr<TUIText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

TKingdom::TKingdom() { Package = CreateEngParticlePackage(2000); }

int TKingdom::CurrentStage() {
    if (!Profile) return 0;
    // A stage read from a damaged profile is brought into the table: -3 becomes 0 and a number
    // past the end becomes the last stage. Callers can use the result as a row without another
    // check.
    return std::clamp(Profile->BuildingStage, 0, StageCount - 1);
}

std::shared_ptr<TKingdomObject> TKingdom::OfferedBuilding(int stage, int slot) {
    // The range is checked before the table is indexed. With rows of four, stage 1 and slot 2 give
    // entry 6, which is building 2. The result is also null when the screen has no building with
    // that id.
    if (stage < 0 || stage >= StageCount || slot < 0 || slot >= SlotCount) return nullptr;
    const int offer = SlotCount * stage + slot;
    return GetKingdomObject(BuildingsQ[static_cast<size_t>(offer)]);
}

// ---------------------------------------------------------------------------------------------
// Set-up

int TKingdom::OnSetup() {
    // The order matters. Buildings take their icons and extras from lists filled before them, the
    // hide twins borrow the buttons of the build slots, the figures need KingdomMain as parent,
    // and the ties need both buildings and figures.
    SetupCheats();
    SetupIcons();
    SetupShortcuts();
    SetupBuildingObjects();
    SetupBuildingHideObjects();
    SetupSubObjects();
    SetupKingdomObjects();
    SetupUpperUI();
    SetupAnims();
    SetupAnimsToBuildings();
    SetupBackground();
    SetupHammerEffect();
    SetupSounds();
    return 0;
}

int TKingdom::SetupCheats() {
    ButtonNext = As<TUIButton>(FindObject("Play"));
    return 0;
}

int TKingdom::SetupIcons() {
    ObjectsIconWait = LoadImageAsset(bDir + "Screens/Kingdom/icon1.png", 0, 0, 0);
    // The files count from 1 and the array from 0, so the icon of building 5 sits at index 4.
    for (int k = 1; k <= static_cast<int>(ObjectsIcons.size()); ++k)
        ObjectsIcons[static_cast<size_t>(k - 1)] =
            LoadImageAsset(bDir + "Screens/Kingdom/Gfx-Icons/Icon-" + std::to_string(k) + ".png", 0, 0, 0);
    return 0;
}

int TKingdom::SetupShortcuts() {
    KingdomMain = FindObjectInd(KingdomMainId);
    return 0;
}

int TKingdom::SetupBuildingObjects() {
    for (int i = 0; i < SlotCount; ++i) {
        const std::string n = std::to_string(i + 1);
        auto slot = std::make_shared<TKingdomBuildButton>();
        // Names in the screen file count from 1, slots from 0. Button, Done, Price and PriceBack
        // are searched inside the slot's own object because each slot uses the same names.
        slot->Obj = FindObject("BuildingObject" + n);
        slot->Icon = As<TUIImage>(FindObject("Image-Building-" + n));
        slot->Button = As<TUIButton>(FindIn(slot->Obj, "Button"));
        slot->Done = As<TUIImage>(FindIn(slot->Obj, "Done"));
        slot->Price = As<TUIText>(FindIn(slot->Obj, "Price"));
        slot->PriceBack = As<TUIImage>(FindIn(slot->Obj, "PriceBackImage"));
        slot->TheButtonN = i;
        BuildButton[static_cast<size_t>(i)] = slot;
    }
    return 0;
}

int TKingdom::SetupBuildingHideObjects() {
    for (int i = 0; i < SlotCount; ++i) {
        auto twin = std::make_shared<TKingdomHideBuildButton>();
        twin->Obj = FindObject("BuildingObject" + std::to_string(i + 1) + "H");
        // The twin shares the button of its build slot, so the slots must already exist here.
        twin->Button = BuildButton[static_cast<size_t>(i)]->Button;
        twin->TheButtonN = i;
        BuildHideButton[static_cast<size_t>(i)] = twin;
    }
    return 0;
}

int TKingdom::SetupSubObjects() {
    // The list is static and outlives a screen object; without clearing it, a second set-up would
    // list each extra twice.
    AllSubObjects.clear();
    for (int objectId : {3000, 4000})
        for (const auto& extra : GameChildren(FindObjectInd(objectId))) AllSubObjects.push_back(extra);
    return 0;
}

int TKingdom::SetupKingdomObjects() {
    TKingdomBuildButton::ClassCantAfford = AppClassManager::GetTextClass("KingdomPriceCantAfford");
    TKingdomBuildButton::ClassNormal = AppClassManager::GetTextClass("KingdomPriceNormal");
    TKingdomBuildButton::RibbonNormal = LoadImageAsset(bDir + "Screens/Kingdom/Ribbon.png", 0, 0, 0);
    TKingdomBuildButton::RibbonCantAfford = LoadImageAsset(bDir + "Screens/Kingdom/RibbonCantAfford.png", 0, 0, 0);
    AllKingdomObjects.clear();
    int line = 1;
    for (const auto& obj : GameChildren(FindObjectInd(BuildingsId))) {
        auto building = std::make_shared<TKingdomObject>();
        building->id = obj->id;
        building->GameObject = obj;
        obj->UpdateSettings();
        obj->UpdateSubObjectsSettings();
        building->name = GetTxt(line);
        building->opis = GetTxt(line + 1);
        // A price that is missing or not a number reads as 0.
        building->cena = StringToInt(Trim(GetTxt(line + 2)));
        line += 3;
        // An id outside the icon range leaves the building without an icon instead of reading past
        // the array.
        if (building->id >= 1 && building->id <= static_cast<int>(ObjectsIcons.size()))
            building->Icon = ObjectsIcons[static_cast<size_t>(building->id - 1)];
        for (const auto& row : ExtrasTable()) {
            if (row.id != building->id) continue;
            for (int extra : row.extras)
                if (auto sub = GetKingdomSubObject(extra)) building->SubObjects.push_back(sub);
        }
        // Called last, when the id, texts, icon and extras are all in place.
        building->Init();
        AllKingdomObjects.push_back(building);
    }
    // The progress is handed the ids of the buildings there are, so that reading a player drops
    // ids that name none (the players are read after every screen is set up).
    std::vector<int> ids;
    ids.reserve(AllKingdomObjects.size());
    for (const auto& building : AllKingdomObjects) ids.push_back(building->id);
    SetKnownBuildingIds(std::move(ids));
    return 0;
}

int TKingdom::SetupUpperUI() {
    UIUp = FindObject("UpUI");
    UIDown = FindObject("DownUI");
    auto panel = FindIn(UIUp, "Panel");
    MenuButton = As<TUIButton>(FindIn(panel, "Menu"));
    HideButton = As<TUIButton>(FindIn(panel, "Hide"));
    MoneyText = As<TUIText>(FindIn(panel, "Money"));
    LevelText = As<TUIText>(FindIn(panel, "Level"));
    StarsText = As<TUIText>(FindIn(panel, "Stars"));
    InfoText = As<TUIText>(FindObject("InfoText"));
    return 0;
}

int TKingdom::SetupAnims() {
    AllKingdomAnims.clear();
    TGameObject* parent = KingdomMain.get();
    const std::string anims = bDir + "Screens/Kingdom/Anims/";
    auto add = [](const std::shared_ptr<TKingdomAnimObj>& anim) { AllKingdomAnims.push_back(anim); };
    // The list in braces holds the buildings a figure depends on. An empty one, as for the rabbit
    // and the crow, counts as fulfilled, so these two need no building.
    add(CreateRabbit("Rabbit1", {}, anims + "Rabbit.AnimData", 1, -64, 713, parent, 10));
    add(CreateBird("Crow1", {}, anims + "Crow.AnimData", -64, 300, parent, 100, 1));
    add(CreateAnimal("Sheep1", {5}, anims + "Sheep.AnimData", 1071, 119, parent, 10));
    add(CreateHuman("Farmer1", {12}, anims + "Farmer.AnimData", 284, 400, parent, 10));
    add(CreateAnimal("Cow1", {20}, anims + "Cow.AnimData", 700, 667, parent, 10));
    add(CreateAnimal("Pig1", {19}, anims + "Pig.AnimData", 939, 629, parent, 10));
    add(CreateHuman("Farmer1", {10}, anims + "Farmer.AnimData", 361, 300, parent, 10));

    // Loaded once and handed to all the walkers below.
    const auto walking = LoadAnimObject(bDir + "screens/Kingdom/Anims/FarmerWalking.AnimData", 6);
    struct Walker {
        std::vector<int> conditions;
        float speed;
        // When this is 1 the conditions work the other way round: the walker is there from the
        // start and goes once any of the listed buildings is owned.
        int hideByConditions;
    };
    const Walker walkers[] = {
        {{7}, 0.001f, 0},  {{18}, 0.002f, 0},         {{21}, 0.0015f, 0},       {{5}, 0.001f, 0},
        {{2}, 0.0015f, 0}, {{22}, 0.002f, 0},         {{11}, 0.002f, 0},        {{28}, 0.002f, 0},
        {{11}, 0.002f, 1}, {{18, 16, 25}, 0.002f, 1}, {{2, 10, 13}, 0.002f, 1},
    };
    // The number picks the route file and also makes the walker's name. The ties refer to Walker9,
    // Walker10 and Walker11 by name, so a row inserted above those would tie the wrong walkers.
    int n = 1;
    for (const auto& walker : walkers) {
        TDimArray route = LoadDimArray(bDir + "screens/Kingdom/MoveArray-" + std::to_string(n) + ".txt");
        MoveDimArray(route, RouteShiftX, 0);
        add(CreateWalkingHuman("Walker" + std::to_string(n), walker.conditions, walking, route, parent, 10,
                               walker.speed, walker.hideByConditions));
        ++n;
    }
    return 0;
}

int TKingdom::SetupAnimsToBuildings() {
    std::vector<std::pair<std::string, std::shared_ptr<TKingdomAnimObj>>> named;
    for (const char* objectName : {"Walker9", "Walker10", "Walker11"})
        named.emplace_back(objectName, As<TKingdomAnimObj>(FindObject(objectName)));
    auto find = [&named](const std::string& objectName) {
        for (const auto& [n, anim] : named)
            if (n == objectName) return anim;
        return std::shared_ptr<TKingdomAnimObj>();
    };
    // Turns the table of ids and names into direct links on each building, so building 13 ends up
    // holding Walker10 and Walker11. A walker that was not found is left out.
    for (const auto& building : AllKingdomObjects) {
        building->isUpdatedWithDraw = 1;
        for (const auto& row : TiesTable()) {
            if (std::find(row.buildings.begin(), row.buildings.end(), building->id) == row.buildings.end()) continue;
            for (const auto& walker : row.walkers)
                if (auto anim = find(walker)) building->ObjectsToHide.push_back(anim);
        }
    }
    return 0;
}

int TKingdom::SetupBackground() {
    for (const char* objectName : {"TreesFirst", "Trees"}) MarkUpdatedWithDraw(FindObject(objectName));
    return 0;
}

int TKingdom::SetupSounds() {
    ConstrSnd = CreateAppSound(bDir + "Sound/sfx/construction.ogg", 0, 0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

int TKingdom::OnPrepare() {
    // A construction view still running from the last visit is dropped. The steps build on each
    // other: unknown ids go first, the extras look at which buildings are shown, and the tied
    // walkers are switched off only after PrepareAnims may have shown them.
    HideTime = 0;
    PrepareProfile();
    PrepareBuildings();
    PrepareSmokes();
    PrepareBuildButtons();
    PrepareAnims();
    PrepareAnimsToHide();
    PrepareUI();
    // Entering the kingdom is one of the points at which progress is saved.
    if (Profiles) Profiles->SaveAtEnd();
    PrepareData();
    return 0;
}

int TKingdom::PrepareProfile() {
    if (!Profile) return 0;
    Profile->CurrScreen = name;
    Profile->Level = std::min(Profile->Level, 100);
    // The profile keeps the ids it read; those that name no building here (a damaged file) are
    // forgotten, so that the save made on entering does not carry them on.
    if (!AllKingdomObjects.empty())
        std::erase_if(Profile->Buildings, [](int objectId) { return GetKingdomObject(objectId) == nullptr; });
    return 0;
}

int TKingdom::PrepareBuildings() {
    for (const auto& building : AllKingdomObjects) {
        if (Profile && Profile->Kingdom_HaveObject(building->id) != 0) building->ShowNow();
        else building->HideNow();
    }
    return 0;
}

int TKingdom::PrepareSmokes() {
    // Extras are all switched off first, so those of buildings the current player lacks do not
    // linger from another profile.
    for (const auto& extra : AllSubObjects)
        if (extra) extra->Disable();
    // A shown building brings its own extras back.
    for (const auto& building : AllKingdomObjects)
        if (building->dAlpha > 0) building->Show();
    return 0;
}

int TKingdom::PrepareBuildButtons() {
    const int stage = CurrentStage();
    for (int i = 0; i < SlotCount; ++i) {
        auto& slot = BuildButton[static_cast<size_t>(i)];
        auto& twin = BuildHideButton[static_cast<size_t>(i)];
        if (!slot || !twin) continue;
        auto building = OfferedBuilding(stage, i);
        // Set even when it is null, so the slot does not keep the building of an earlier stage.
        slot->SetObject(building);
        // A slot whose building the screen file lacks offers nothing.
        if (!building) {
            // UpdateButtons counts hidden slots, so a missing building does not hold up the move
            // to the next stage.
            slot->HideNow();
            twin->HideNow();
        } else if (Profile && Profile->Kingdom_HaveObject(building->id) != 0) {
            // A building already owned gives its place to the twin, which uses the same button.
            slot->HideNow();
            twin->Show(i);
        } else {
            slot->Show(i);
            twin->HideNow();
        }
    }
    return 0;
}

int TKingdom::PrepareAnims() {
    // Figures that appear with their buildings are reset and judged first. Those that disappear
    // with them are set aside and need no reset, since CheckAnimDisappear either shows or hides
    // them.
    std::vector<std::shared_ptr<TKingdomAnimObj>> checks;
    for (const auto& anim : AllKingdomAnims) {
        if (!anim) continue;
        if (anim->HideByConditions != 0) checks.push_back(anim);
        else anim->Disable();
    }
    for (const auto& anim : AllKingdomAnims) {
        if (!anim || anim->HideByConditions != 0) continue;
        // All conditions must be met here, and an empty list passes.
        const bool all = std::all_of(anim->Conditions.begin(), anim->Conditions.end(),
                                     [this](int objectId) { return isObjectAvailable(objectId) != 0; });
        if (all) ShowAtOnce(*anim);
    }
    for (const auto& anim : checks) CheckAnimDisappear(anim);
    return 0;
}

int TKingdom::CheckAnimDisappear(const std::shared_ptr<TKingdomAnimObj>& anim) {
    if (!anim) return 0;
    // One owned building is enough: Walker10 goes with 16, 18 or 25. With no conditions the walker
    // stays.
    const bool any = std::any_of(anim->Conditions.begin(), anim->Conditions.end(),
                                 [this](int objectId) { return isObjectAvailable(objectId) != 0; });
    if (any) HideAtOnce(*anim);
    else ShowAtOnce(*anim);
    return 0;
}

// With null no building is excepted, because null entries are skipped before the comparison.
int TKingdom::PrepareAnimsToHide() { return KeepTiedAnimsAway(nullptr); }

int TKingdom::KeepTiedAnimsAway(const std::shared_ptr<TKingdomObject>& except) {
    if (!Profile) return 0;
    // Needed on top of the conditions, because the ties name more buildings. Walker9 has only 11
    // as its condition but is tied to 7 as well, so a player who owns 7 alone would have it shown
    // by PrepareAnims and switched off here.
    for (int objectId : Profile->Buildings) {
        auto building = GetKingdomObject(objectId);
        if (!building || building == except) continue;
        for (const auto& anim : building->ObjectsToHide)
            if (anim) anim->Disable();
    }
    return 0;
}

int TKingdom::PrepareUI() {
    for (const auto& root : {UIUp, UIDown}) {
        if (!root) continue;
        for (const auto& obj : root->GetAllSubObjects())
            if (obj) obj->UpdateSettings();
    }
    return 0;
}

int TKingdom::PrepareData() {
    Hide = 0;
    dHide = 0;
    if (!Profile) return 0;
    Profile->Game_CountSummaryDatas();
    // The counter starts at the real score, so entering the screen does not set it counting.
    MoneyShown = Profile->Score;
    MoneySteps = 0;
    SetTextOf(MoneyText, std::to_string(MoneyShown));
    SetTextOf(LevelText, std::to_string(Profile->Level));
    SetTextOf(StarsText, std::to_string(Profile->Stars));
    return 0;
}

int TKingdom::OnLeave() { return Tutorial::Clear(); }

// ---------------------------------------------------------------------------------------------
// Frame

int TKingdom::OnUpdate() {
    if (Profile && Profile->KingdomTutorialScreenShowed == 0) {
        // Marked before the pop-up is asked for, so the help comes up once per profile and not
        // again on the next frame.
        Profile->KingdomTutorialScreenShowed = 1;
        if (KingdomHelpScreen) ShowAppPopUp(KingdomHelpScreen);
    }
    UpdateHide();
    UpdateBuildings();
    UpdateButtons();
    UpdateVars();
    return 0;
}

int TKingdom::UpdateObjects() {
    if (ActivePopUps.empty()) return TAppScreen::UpdateObjects();
    // While a pop-up is open, the objects beneath keep moving but must not react to the mouse.
    // Holds are dropped so that a press begun earlier cannot end as a click, and the pointer is
    // put far away just for the base update. It has to be restored afterwards for everything else
    // that reads it.
    DropButtonHolds();
    // Far off any picture, in either direction.
    constexpr int kPointerAway = -1000000;
    const int x = Mouse::x, y = Mouse::y;
    Mouse::x = Mouse::y = kPointerAway;
    TAppScreen::UpdateObjects();
    Mouse::x = x;
    Mouse::y = y;
    return 0;
}

int TKingdom::UpdateHide() {
    // HideTime is the moment a construction view ends, and 0 means that no view is running.
    if (HideTime != 0 && AppMilliSecs() > HideTime) {
        dHide = 0;
        HideTime = 0;
    }
    // Set again each frame while the view lasts, so a click that cleared dHide in Interface does
    // not bring the interface back early.
    if (HideTime != 0) dHide = 1;
    if (Hide < dHide) {
        // The limit stops the fade from overshooting: at 0.98 with a delta of 1 the step would
        // give 1.03, and 1 is kept.
        Hide = std::min(Hide + HideInStep * delta, dHide);
    } else if (Hide > dHide) {
        Hide = std::max(Hide - HideOutStep * delta, dHide);
    }
    // Fifty steps of 0.02 leave a rounding crumb above 0: the fade ends on its last step.
    if (std::fabs(Hide - dHide) < SnapCrumb) Hide = dHide;
    if (UIUp) UIUp->SetA(1 - Hide);
    if (UIDown) UIDown->SetA(1 - Hide);
    // The hint fades in as the bars fade out, except during a construction, when HideText keeps it
    // invisible.
    if (InfoText) InfoText->SetA(HideText == 1 ? 0.0f : Hide);
    return 0;
}

int TKingdom::UpdateBuildings() {
    bool building = false;
    // There is no early exit when one is found under construction, since each building has to be
    // updated in every frame.
    for (const auto& b : AllKingdomObjects) {
        b->UpdateObject();
        if (b->isNotBeeingBuild() == 0) building = true;
    }
    if (building) return 0;
    // Awards are handed out between constructions, at most one a frame: one earned by a purchase
    // comes up once its building stands. Handing it over records it, so it is not due again.
    auto due = CheckAwards(this);
    if (!due.empty() && GiveAward) {
        GiveAward->SetAward(due.front());
        ShowAppPopUp(GiveAward);
    }
    return 0;
}

int TKingdom::UpdateButtons() {
    bool all = true;
    for (int i = 0; i < SlotCount; ++i) {
        auto& slot = BuildButton[static_cast<size_t>(i)];
        auto& twin = BuildHideButton[static_cast<size_t>(i)];
        if (slot) slot->Update();
        if (twin) twin->Update();
        // Read after the update, so a slot that finishes hiding in this frame already counts. A
        // slot that does not exist counts as not hidden and keeps the stage where it is.
        if (!slot || slot->isHidden() == 0) all = false;
    }
    if (all) GoNextBuildingStep();
    return 0;
}

int TKingdom::DropButtonHolds() {
    for (const auto& button : {ButtonNext, MenuButton, HideButton})
        if (button) button->isHold = 0;
    for (const auto& slot : BuildButton)
        if (slot && slot->Button) slot->Button->isHold = 0;
    return 0;
}

void TKingdom::CountMoney() {
    // Profile must not be null here; UpdateVars checks it before calling.
    const int64_t target = Profile->Score;
    if (MoneyShown == target) {
        MoneySteps = 0;
        return;
    }
    // (Whole steps only: what a short frame leaves over is taken at the next.)
    MoneySteps += MoneyStep * delta;
    // Written as a negation so that a sum that is not a number also returns, as each comparison
    // with one is false.
    if (!(MoneySteps >= 1)) return;
    // Capped before the conversion, because turning a float beyond the range of int64_t into an
    // integer is undefined.
    const int64_t steps = MoneySteps >= 1e9f ? int64_t(1000000000) : static_cast<int64_t>(MoneySteps);
    MoneySteps -= static_cast<float>(steps);
    // The counter runs both ways and stops exactly on the score: from 95 towards 100 with 8 steps
    // it shows 100, not 103.
    MoneyShown = MoneyShown < target ? std::min(target, MoneyShown + steps) : std::max(target, MoneyShown - steps);
}

int TKingdom::UpdateVars() {
    if (!Profile) return 0;
    CountMoney();
    SetTextOf(MoneyText, std::to_string(MoneyShown));
    return 0;
}

int TKingdom::Interface() {
    if (dHide == 1) {
        if (Mouse::LeftPressed != 0) {
            // The click that brings the interface back is used up here. Without dropping the holds
            // and clearing the mouse it could also press a button lying under the pointer.
            dHide = 0;
            DropButtonHolds();
            Mouse::Clear();
        }
        return 0;
    }
    if (CheatsOn != 0 && KeyHit(KEY_C) != 0 && Profile) Profile->Score = SaturatingAdd(Profile->Score, 50000);
    // Buttons work only when the fade is at rest. This is an exact comparison of floats, which
    // holds because UpdateHide sets Hide to dHide at the end.
    if (Hide != dHide) return 0;
    if (ButtonNext && ButtonNext->isClick != 0) GoNext();
    if (MenuButton && MenuButton->isClick != 0) GoMenu();
    if (HideButton && HideButton->isClick != 0) GoHide();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int TKingdom::OnDraw() {
    // Drawn from back to front: particles cover the buildings, and the hammers come on top of
    // both.
    DrawKingdomObjects();
    DrawEngPackage(Package);
    DrawKingdomObjectsHammers();
    return 0;
}

int TKingdom::DrawKingdomObjects() {
    for (const auto& building : AllKingdomObjects) building->DrawMe();
    return 0;
}

int TKingdom::DrawKingdomObjectsHammers() {
    for (const auto& building : AllKingdomObjects) building->DrawHammers();
    return 0;
}

int TKingdom::DrawDebug() {
    auto label = [](const std::string& text, int x, int y, int r, int g, int b) {
        ResetDrawState();
        SetColor(0, 0, 0);
        // Black copies shifted by one pixel to the four diagonals form an outline, so the label
        // can be read on any background.
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) DrawText(text, static_cast<float>(x + dx), static_cast<float>(y + dy));
        SetColor(r, g, b);
        DrawText(text, static_cast<float>(x), static_cast<float>(y));
    };
    for (const auto& building : AllKingdomObjects) {
        if (!building->GameObject || building->GameObject->isEnabled == 0) continue;
        label(std::to_string(building->id), static_cast<int>(building->GameObject->DrawX + 64),
              static_cast<int>(building->GameObject->DrawY + 64), 255, 255, 255);
    }
    for (const auto& extra : AllSubObjects) {
        if (!extra || extra->isEnabled == 0) continue;
        // The group number is taken off, so extra 3012 is labelled 12, while extra 4001 shows as
        // 1001.
        label(std::to_string(extra->id - 3000), static_cast<int>(extra->DrawX), static_cast<int>(extra->DrawY), 255, 0,
              255);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Buttons and buying

int TKingdom::GoNext() {
    GoToScreen(StagesScreen, nullptr);
    return 0;
}

int TKingdom::GoMenu() {
    GoToScreen(MainMenu, nullptr);
    return 0;
}

int TKingdom::GoHide() {
    // No HideTime is set, so this view lasts until a click, and a HideText of 0 lets the hint
    // appear.
    dHide = 1;
    HideText = 0;
    return 0;
}

int TKingdom::GoNextBuildingStep() {
    // The last stage stays in place once it is bought out.
    if (!Profile || Profile->BuildingStage >= StageCount - 1) return 0;
    // A stage from outside the table goes on from the nearest one.
    Profile->BuildingStage = CurrentStage() + 1;
    PrepareBuildButtons();
    return 0;
}

int TKingdom::CanAfford(const std::shared_ptr<TKingdomObject>& building) {
    if (!building || !Profile) return 0;
    // A score exactly equal to the price is enough.
    return building->cena <= Profile->Score ? 1 : 0;
}

int TKingdom::BuyObject(const std::shared_ptr<TKingdomObject>& building) {
    // This also rules out a null building and a null Profile, so the lines below use both without
    // asking again.
    if (CanAfford(building) == 0) return 0;
    // BuildObject comes before OnBuild because it refreshes all the figures; walkers sent off
    // earlier would be set again by that refresh.
    BuildObject(building->id);
    building->OnBuild();
    Profile->Score = SaturatingSub(Profile->Score, building->cena);
    Profile->CashSpend = SaturatingAdd(Profile->CashSpend, building->cena);
    // The purchase is kept at once, as a won level is: a game that ends before the next save
    // (killed, its window lost) must not give the coins back and take the building away.
    if (Profiles) Profiles->SaveAtEnd();
    return 1;
}

int TKingdom::BuildObject(int objectId) {
    auto building = GetKingdomObject(objectId);
    if (!building) return 0;
    building->ShowUp();
    building->ResetAlpha();
    dHide = 1;
    HideText = 1;
    // UpdateHide compares this with the same millisecond clock and brings the interface back once
    // it has passed.
    HideTime = AppMilliSecs() + BuildViewMs;
    if (Profile) Profile->Kingdom_AddObject(building->id);
    // Must follow Kingdom_AddObject, since the conditions are checked against the buildings in the
    // profile. Figures that were waiting for this building appear now.
    PrepareAnims();
    // Walkers that earlier buildings sent away stay away; this one's leave by fading (OnBuild).
    KeepTiedAnimsAway(building);
    if (ConstrSnd) ConstrSnd->Play(1, -1, 0.05f);
    return 0;
}

TGameObjectPtr TKingdom::GetKingdomSubObject(int objectId) {
    // Gives null for an unknown id, which SetupKingdomObjects takes as no extra.
    for (const auto& extra : AllSubObjects)
        if (extra && extra->id == objectId) return extra;
    return nullptr;
}

int TKingdom::isObjectAvailable(int objectId) {
    // An id that names no building on this screen counts as not owned, whatever the profile holds.
    auto building = GetKingdomObject(objectId);
    if (!building || !Profile) return 0;
    return Profile->Kingdom_HaveObject(building->id);
}

TKingdomPtr CreateKingdomScreen() { return MakeScreen<TKingdom>("Kingdom", KingdomScreenFile); }
