#include "game/shell/LoadingScreen.h"

#include <algorithm>
#include <unordered_map>

#include "engine/screen/Asset.h"
#include "engine/screen/Control.h"
#include "engine/screen/DrawObject.h"
#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/ui/UI_Object.h"
#include "platform/Graphics.h"
#include "game/shell/ScreenMaker.h"
#include "engine/system/Setter.h"

int LoadingScreenSettings::TurnOnForEdition = 0;
int LoadingScreenSettings::OwnLoadingSteps = 0;

TLoadingScreenPtr LoadingScreen;

namespace {
// The bar's image draw object, when the bar is an image.
TAppDrawObjectImage* BarDrawObject(const std::shared_ptr<TUIImage>& bar) {
    return bar ? dynamic_cast<TAppDrawObjectImage*>(bar->DrawObject.get()) : nullptr;
}

// One step of the loading through a list of screens or pop-ups: the one at index status, when
// the list has it, goes through step, which gives the label of what was done; status moves on.
// True once status has passed the list's end.
template <class Item, class Step>
bool LoadingStep(const std::vector<std::shared_ptr<Item>>& list, int& status, std::string& label, Step step) {
    if (status < static_cast<int>(list.size()))
        if (const auto& item = list[static_cast<size_t>(status)]) label = step(*item);
    ++status;
    return status > static_cast<int>(list.size());
}

// The steps: loading a screen or pop-up, and setting it up.
std::string LoadOne(TAppScreen& screen) {
    screen.Load(nullptr, nullptr);
    return screen.name;
}
std::string SetupOne(TAppScreen& screen) {
    screen.Setup();
    return screen.name + " Setuping()";
}
}  // namespace

int TLoadingScreen::DrawAfter() {
    DrawProgress();
    DrawComment();
    return 0;
}

int TLoadingScreen::OnBegin() {
    // The renderer is made ready for every way of drawing while the loading runs, so that no
    // screen's first frame pays for it.
    WarmUpDrawing();
    Load(nullptr, nullptr);
    SetupAssets();
    BarImage = FindAs<TUIImage>(*this, 2);
    ResetDelta();
    return 0;
}

int TLoadingScreen::FirstUpdate() {
    if (WasFirstUpdate != 0) return 0;
    WasFirstUpdate = 1;
    AllScreensList = GetScreensList();
    AllPopUpsList = GetPopUpsList();
    AllScreensList.erase(std::remove_if(AllScreensList.begin(), AllScreensList.end(),
                                        [this](const std::shared_ptr<TAppScreen>& s) { return s.get() == this; }),
                         AllScreensList.end());
    if (OwnLoadingSteps != 0) MaxLoadingSteps = OwnLoadingSteps;
    UpdateProgress();
    return 0;
}

int TLoadingScreen::BuildAssetsList() {
    std::vector<TAppScreen*> screenOf;  // of each asset of AllAssetsList
    auto collect = [this, &screenOf](TAppScreen& screen) {
        for (const auto& asset : screen.Assets)
            if (asset && asset->doAutoLoad != 0) {
                AllAssetsList.push_back(asset);
                screenOf.push_back(&screen);
            }
    };
    for (const auto& screen : AllScreensList)
        if (screen) collect(*screen);
    for (const auto& popup : AllPopUpsList)
        if (popup) collect(*popup);
    std::unordered_map<std::string, size_t> itemOfKey;
    for (size_t i = 0; i < AllAssetsList.size(); ++i) {
        const auto& asset = AllAssetsList[i];
        const std::string key = asset->LoadKey();
        if (!key.empty()) {
            const auto [at, added] = itemOfKey.emplace(key, AssetItems.size());
            if (!added) {
                AssetItems[at->second].push_back(asset);
                continue;
            }
        }
        AssetItems.push_back({asset});
        AssetItemScreens.push_back(screenOf[i]);
    }
    if (MaxLoadingSteps == 0) {
        MaxLoadingSteps = static_cast<int>(AssetItems.size() + AllScreensList.size());
        MinusLoadingSteps = static_cast<int>(AllScreensList.size() + AllPopUpsList.size());
    }
    return 0;
}

int TLoadingScreen::UpdateProgress() {
    if (Fade != 0.0f) return 0;
    TAppDrawObjectImage* bar = BarDrawObject(BarImage);
    if (!bar) return 0;
    bar->DrawingMode = 0;
    bar->ModePercent = MaxLoadingSteps != 0 ? static_cast<float>(CurrStep) / static_cast<float>(MaxLoadingSteps) : 0.0f;
    return 0;
}

int TLoadingScreen::Update_LoadingScreens() {
    const bool done = LoadingStep(AllScreensList, LoadScreensStatus, CurrLoading, LoadOne);
    if (OwnLoadingSteps == 0) ++CurrStep;
    if (done) LoadingStatus = 1;
    return 0;
}

int TLoadingScreen::Update_LoadingPopups() {
    const bool done = LoadingStep(AllPopUpsList, LoadPopUpsStatus, CurrLoading, LoadOne);
    if (OwnLoadingSteps == 0) ++CurrStep;
    if (done) {
        LoadingStatus = 2;
        BuildAssetsList();
    }
    return 0;
}

int TLoadingScreen::Update_LoadingSetupScreens() {
    if (LoadingStep(AllScreensList, LoadSetupScreensStatus, CurrLoading, SetupOne)) LoadingStatus = 3;
    return 0;
}

int TLoadingScreen::Update_LoadingSetupPopUps() {
    if (LoadingStep(AllPopUpsList, LoadSetupPopUpsStatus, CurrLoading, SetupOne)) LoadingStatus = 4;
    return 0;
}

int TLoadingScreen::Update_LoadingAssets() {
    // An item that kept nothing (its file refused for what it would cost, missing, or left for
    // later) cost next to nothing: the next one is loaded in the same frame, up to a number of
    // them, so that a folder of many refused files does not cost a frame each.
    for (int taken = 1;; ++taken) {
        bool held = true;
        if (LoadAssetsStatus < static_cast<int>(AssetItems.size())) {
            const auto& item = AssetItems[static_cast<size_t>(LoadAssetsStatus)];
            TAppScreen* const screen = AssetItemScreens[static_cast<size_t>(LoadAssetsStatus)];
            const TPictureBudget pictures(screen->PicturePixelsLoaded);
            for (const auto& asset : item) asset->LoadAsset();
            // The start screen's pictures are the first drawn once the loading ends: their
            // decoding is asked of the background worker now, so that it runs beside the rest of
            // the loading rather than from the cross-fade's start.
            if (LastScreen && screen == LastScreen.get())
                for (const auto& asset : item) asset->AskAhead();
            held = std::any_of(item.begin(), item.end(), [](const auto& asset) { return asset->HoldsSomething(); });
            CurrLoading = item.front()->url;
        }
        ++LoadAssetsStatus;
        ++CurrStep;
        if (LoadAssetsStatus > static_cast<int>(AssetItems.size())) LoadingStatus = 5;
        if (held || LoadAssetsStatus >= static_cast<int>(AssetItems.size()) || taken >= kEmptyItemsAFrame) return 0;
    }
}

int TLoadingScreen::Update_LoadingGlobalAssets() {
    if (LoadGlobalAssetsStatus < static_cast<int>(AllGlobalAssets.size())) {
        const auto& asset = AllGlobalAssets[static_cast<size_t>(LoadGlobalAssetsStatus)];
        if (asset) {
            asset->LoadAsset();
            CurrLoading = asset->name + " (Global Asset)";
        }
    }
    ++LoadGlobalAssetsStatus;
    if (LoadGlobalAssetsStatus >= static_cast<int>(AllGlobalAssets.size())) {
        LoadingStatus = 6;  // done: nothing is handled again, whatever FinishLoading could do
        FinishLoading();
    }
    return 0;
}

int TLoadingScreen::UpdateFade() {
    if (firstUpdateFade != 0) {
        if (TAppDrawObjectImage* bar = BarDrawObject(BarImage)) {
            bar->DrawingMode = 0;
            bar->ModePercent = 0.0f;
        }
        ResetDelta();
        firstUpdateFade = 0;
    }
    Fade -= kFadeStep * delta;
    if (Fade < 0.0f) Fade = 0.0f;
    return 0;
}

int TLoadingScreen::FinishLoading() {
    if (!LastScreen) {
        Error("The loading screen has no start screen to go to", Here());
        return 0;
    }
    GoToScreen(LastScreen, nullptr);
    return 0;
}

int TLoadingScreen::OnLeave() {
    for (const TGameObjectPtr& object : Objects)
        if (object) object->FreeAsset();
    return 0;
}

int TLoadingScreen::SetStartScreen(const std::shared_ptr<TAppScreen>& screen) { return SetField(LastScreen, screen); }

int TLoadingScreen::AddGlobalAsset(const std::shared_ptr<TAsset>& asset) {
    AllGlobalAssets.push_back(asset);
    return 0;
}

int TLoadingScreen::Updating() {
    if (TurnOnForEdition != 0) return 0;
    UpdateFade();
    if (Fade != 0.0f) return 0;
    FirstUpdate();
    UpdateProgress();
    switch (LoadingStatus) {
        case 0: Update_LoadingScreens(); break;
        case 1: Update_LoadingPopups(); break;
        case 2: Update_LoadingSetupScreens(); break;
        case 3: Update_LoadingSetupPopUps(); break;
        case 4: Update_LoadingAssets(); break;
        case 5: Update_LoadingGlobalAssets(); break;
        default: break;
    }
    return 0;
}

int TLoadingScreen::OnDraw() {
    SetColor(0, 0, 0);
    SetBlend(ALPHABLEND);
    SetAlpha(Fade);
    SetScale(1.0f, 1.0f);
    SetRotation(0.0f);
    DrawRect(-200.0f, 0.0f, 2000.0f, 768.0f);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    return 0;
}

TLoadingScreenPtr CreateAppLoadingScreen() {
    return MakeScreen<TLoadingScreen>("Loading Screen", "Screens/LoadingScreen/LoadingScreen.AppScreen");
}
