/*
 * Creates, shares, loads, draws and frees the resources of a screen. Creators register each new
 * asset with TAsset::CurrScreen, and the CreateEmpty ones first search that screen for an asset of
 * the same kind and url. Creating and loading are separate steps: an empty asset holds only its
 * url and settings until LoadAsset turns them into an image, sound or vector object. Drawing
 * without a loaded resource falls back to a text placeholder, while sound calls either load on
 * demand or report an error. Groups pass each call on to their members.
 */
#include "engine/screen/Asset.h"

#include <algorithm>

#include "engine/media/ImgTex.h"
#include "engine/basics/Basics.h"
#include "engine/screen/AppScreen.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Maths.h"

// A plain pointer that owns nothing. The lookups and JoinCurrScreen dereference it whenever it is
// not null, so it has to be reset before the screen it names is destroyed.
TAppScreen* TAsset::CurrScreen = nullptr;

int TAsset::Save(const TBlockFilePtr&) { return 0; }

void TAsset::JoinCurrScreen(const TAssetPtr& asset, int markNotSaved) {
    if (!asset || CurrScreen == nullptr) return;
    CurrScreen->AddAsset(asset);
    // Reached only when the asset has joined a screen; without a current screen the flag keeps its
    // default of 0.
    if (markNotSaved != 0) asset->doNotSaveInScreen = 1;
}

TAssetPtr CheckIfAssetExist(const std::string& url) {
    if (TAsset::CurrScreen == nullptr) return nullptr;
    // Matches an asset of any kind, so the caller must check the type before using it as an image
    // or a sound.
    for (const auto& asset : TAsset::CurrScreen->Assets)
        if (asset && asset->url == url) return asset;
    return nullptr;
}

namespace {
// The current screen's first asset of kind T with that url. The creators look for their own kind,
// so that an asset of another kind holding the same url does not make them build a fresh asset on
// every request.
template <class T>
std::shared_ptr<T> FindAssetOfKind(const std::string& url) {
    if (TAsset::CurrScreen == nullptr) return nullptr;
    // Urls are compared as written, before ConvertAppPath, so two spellings of one file count as
    // different assets. A url match of another kind does not end the search.
    for (const auto& asset : TAsset::CurrScreen->Assets)
        if (asset && asset->url == url)
            if (auto found = std::dynamic_pointer_cast<T>(asset)) return found;
    return nullptr;
}

// A new asset of kind T that joins the screen being loaded; markNotSaved leaves it out of the
// screen's file.
template <class T>
std::shared_ptr<T> NewAsset(int markNotSaved) {
    // The asset joins the screen while its url is still empty; the creators fill in the url and
    // settings afterwards.
    auto asset = std::make_shared<T>();
    TAsset::JoinCurrScreen(asset, markNotSaved);
    return asset;
}
}  // namespace

void DrawAssetPlaceholder(const std::string& label, float x, float y) {
    // The default font has to be set before TextWidth and TextHeight are called, or the box would
    // be measured in whatever font was current.
    SetImageFont(nullptr);
    SetPlainDrawState(0, 0, 0, 0.5f);
    // Starting 2 to the left and being 4 wider leaves a margin of 2 on both sides: a label 60 wide
    // at x = 100 gets a box from 98 to 162.
    DrawRect(x - 2.0f, y - 2.0f, static_cast<float>(TextWidth(label) + 4), static_cast<float>(TextHeight("A") + 4));
    SetColor(255, 255, 255);
    DrawText(label, x, y);
}

// ---------------------------------------------------------------------------------------------
// Images

int TImageAsset::Save(const TBlockFilePtr& block) {
    if (!block) return 0;
    AddStringToBlock(block, "Type", "IMG", 0);
    AddBoolToBlock(block, "isMipMapped", isMipMapped, 0);
    AddBoolToBlock(block, "isFiltered", isFiltered, 0);
    // Both numbers go into one "Handle" entry at positions 0 and 1, so hx 3 and hy 4 are stored as
    // the pair 3, 4.
    AddIntToBlock(block, "Handle", hx, 0);
    AddIntToBlock(block, "Handle", hy, 1);
    return 0;
}

int TImageAsset::FreeAsset() {
    if (img) img->Free();
    // Clearing the pointer makes HoldsSomething false and sends Draw to the placeholder until the
    // next load.
    img = nullptr;
    return 0;
}

int TImageAsset::AskAhead() {
    RequestImg(img);
    return 0;
}

int TImageAsset::Width() { return img ? ImgWidth(img) : 0; }
int TImageAsset::Height() { return img ? ImgHeight(img) : 0; }

namespace {
// The image flags an asset's picture is loaded with.
int ImageAssetFlags(const TImageAsset& asset) {
    // The combined case has to be tested first, since either single test would also accept it. Its
    // 6 is the sum of the 4 and 2 that the flags give alone.
    if (asset.isMipMapped != 0 && asset.isFiltered != 0) return 6;
    if (asset.isMipMapped != 0) return 4;
    if (asset.isFiltered != 0) return 2;
    return -1;
}
}  // namespace

std::string TImageAsset::LoadKey() const {
    if (url.empty()) return {};
    const std::string path = ConvertAppPath(url);
    // Every picture of a shared texture comes from the one texture file, read once, whatever the
    // flags the later pictures ask for (the texture keeps those of the first).
    const size_t bar = path.find('|');
    // The picture's name is dropped: "T|A" and "T|B" both give the key TexturePath("T") +
    // "|texture".
    if (bar != std::string::npos) return TImgTex::TexturePath(path.substr(0, bar)) + "|texture";
    // The flags are part of the key because they change how the file is read: "P" gives "P|2" when
    // only filtered and "P|-1" with neither flag, so those two are not grouped.
    return path + "|" + std::to_string(ImageAssetFlags(*this));
}

int TImageAsset::ReloadImg() {
    const int flags = ImageAssetFlags(*this);
    if (url.empty()) return 0;
    const std::string path = ConvertAppPath(url);
    // A url "texture|NAME" names a picture of a shared texture: the texture file must exist.
    const size_t bar = path.find('|');
    // Only the part before the bar is a file on disk. For "T|A" the existence check uses "T",
    // while LoadImg below still gets the whole "T|A" to find the picture.
    const std::string file = bar == std::string::npos ? path : path.substr(0, bar);
    if (FileType(file) == 0) {
        // Drawn as the placeholder; said once, however many objects show the picture.
        ErrorNoFile(file, Here());
        return 0;
    }
    // The image held so far is released before the new one is read: it leaves the image cache
    // with its picture, so nothing keeps the old texture alive and the file is read afresh.
    if (img) {
        img->Free();
        img = nullptr;
    }
    img = LoadImg(path, flags);
    // Centring wins over hx and hy. With both at 0 and no centring, the handle stays as LoadImg
    // left it.
    if (isMidHandled != 0) MidHandleImg(img);
    else if (hx != 0 || hy != 0) SetImgHandle(img, hx, hy);
    return 0;
}

int TImageAsset::Draw(float x, float y) {
    if (img) DrawImg(img, x, y, 0);
    else DrawAssetPlaceholder("Not Loaded", x, y);
    return 0;
}

int TImageAsset::DrawMode(int x, int y, int mode, float per) {
    if (img) DrawImagePart(img, x, y, per, mode);
    else DrawAssetPlaceholder("Not Loaded", static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int TImageAsset::DrawEmpty(int x, int y) {
    DrawAssetPlaceholder("NULL IMAGE", static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int DrawImageAsset(const TImageAssetPtr& asset, float x, float y, int mode, float per) {
    // Only the upper end is limited: 1.5 becomes 1, and lower values pass through unchanged.
    if (per > 1.0f) per = 1.0f;
    if (!asset) return TImageAsset::DrawEmpty(TruncToInt(x), TruncToInt(y));
    if (mode == -1) return asset->Draw(x, y);
    return asset->DrawMode(TruncToInt(x), TruncToInt(y), mode, per);
}

namespace {
// A new image asset of the screen being loaded, left out of its file, not read yet.
TImageAssetPtr NewImageAsset(const std::string& url, int hx, int hy, int isMipMapped, int isFiltered,
                             int isMidHandled) {
    TImageAssetPtr asset = NewAsset<TImageAsset>(1);
    asset->url = url;
    asset->hx = hx;
    asset->hy = hy;
    asset->isMipMapped = isMipMapped;
    asset->isFiltered = isFiltered;
    asset->isMidHandled = isMidHandled;
    return asset;
}
}  // namespace

TImageAssetPtr LoadImageAsset(const std::string& url, int isMipMapped, int isFiltered, int isMidHandled) {
    // No lookup is made, so a second call for the same url makes a second asset, whereas
    // CreateEmptyImageAsset would return the first.
    TImageAssetPtr asset = NewImageAsset(url, 0, 0, isMipMapped, isFiltered, isMidHandled);
    asset->LoadAsset();
    return asset;
}

int ImageAssetWidth(const TImageAssetPtr& asset) { return asset ? asset->Width() : 0; }
int ImageAssetHeight(const TImageAssetPtr& asset) { return asset ? asset->Height() : 0; }

TImageAssetPtr CreateImageAsset(const TImgPtr& img) {
    TImageAssetPtr asset = NewAsset<TImageAsset>(1);
    asset->img = img;
    // With a null img the url stays empty, and a later ReloadImg then returns without loading.
    if (img) asset->url = img->Url;
    return asset;
}

TImageAssetPtr CreateEmptyImageAsset(const std::string& url, int hx, int hy, int isMipMapped, int isFiltered,
                                     int isMidHandled) {
    if (auto found = FindAssetOfKind<TImageAsset>(url)) return found;
    return NewImageAsset(url, hx, hy, isMipMapped, isFiltered, isMidHandled);
}

// ---------------------------------------------------------------------------------------------
// Sounds

int TSoundAsset::LoadAsset() {
    // The sound is left unmade here; the first Play, Stop or similar call makes it through
    // _SoundFor.
    if (isLoadedOnDemand != 0) return 0;
    return ReloadSnd();
}

// Both levels are tested because the sound object can exist without its data, as FreeAsset keeps
// the object.
bool TSoundAsset::HoldsSomething() const { return snd && snd->snd; }

int TSoundAsset::FreeAsset() {
    if (snd) snd->Free();
    return 0;
}

TAppSound* TSoundAsset::_SoundFor(const char* verb) {
    // Only a missing sound object is made here. One whose data was freed is still non-null, so the
    // call goes straight to it.
    if (!snd && isLoadedOnDemand != 0) LoadingDemand();
    // Tested again after the attempt above, so it covers an asset that may not load on demand as
    // well as a creation that gave nothing.
    if (!snd) {
        Error(std::string("Can't ") + verb + " sound: Asset is empty!");
        return nullptr;
    }
    return snd.get();
}

int TSoundAsset::Play(float a, float b, float c) {
    if (TAppSound* s = _SoundFor("play")) s->Play(a, b, c);
    return 0;
}

int TSoundAsset::Stop() {
    if (TAppSound* s = _SoundFor("stop")) s->Stop();
    return 0;
}

int TSoundAsset::Hide(float speed) {
    if (TAppSound* s = _SoundFor("hide")) s->Hide(speed);
    return 0;
}

int TSoundAsset::Pause() {
    if (TAppSound* s = _SoundFor("pause")) s->Pause();
    return 0;
}

int TSoundAsset::Resume() {
    if (TAppSound* s = _SoundFor("resume")) s->Resume();
    return 0;
}

int TSoundAsset::LoadingDemand() {
    if (isLoadedOnDemand == 0) return 0;
    // ReloadSnd makes the missing object; an existing one decides for itself what its
    // LoadingDemand has to do.
    if (!snd) ReloadSnd();
    else snd->LoadingDemand();
    return 0;
}

int TSoundAsset::SetData() {
    if (!snd) return 0;
    // Read before CopySoundFlags overwrites it. If the sound had 0 and the asset has 1, the values
    // differ and the sound is reloaded; a change of isMusic or TimeInterwal alone does not reload
    // it.
    const int wasLooped = snd->isLooped;
    CopySoundFlags(*snd, *this);
    if (snd->isLooped != wasLooped) snd->Reload();
    return 0;
}

int TSoundAsset::ReloadSnd() {
    // The converted path, isLooped and isMusic are passed only at creation. A url changed later
    // does not reach an existing sound, and isLoadedOnDemand and TimeInterwal are handed over by
    // SetData.
    if (!snd) snd = CreateAppSound(ConvertAppPath(url), isLooped, isMusic);
    else snd->Load();
    return 0;
}

namespace {
TSoundAssetPtr NewSoundAsset(int isLooped, int isMusic, int isLoadedOnDemand) {
    auto asset = NewAsset<TSoundAsset>(1);
    asset->isLooped = isLooped;
    asset->isMusic = isMusic;
    asset->isLoadedOnDemand = isLoadedOnDemand;
    return asset;
}
}  // namespace

TSoundAssetPtr CreateSoundAsset(const TAppSoundPtr& snd, int isLooped, int isMusic, int isLoadedOnDemand) {
    // The flags are kept on the asset only; snd plays with its own until SetData is called.
    TSoundAssetPtr asset = NewSoundAsset(isLooped, isMusic, isLoadedOnDemand);
    asset->snd = snd;
    if (snd) asset->url = snd->url;
    return asset;
}

TSoundAssetPtr CreateEmptySoundAsset(const std::string& url, int isLooped, int isMusic, int isLoadedOnDemand) {
    if (auto found = FindAssetOfKind<TSoundAsset>(url)) return found;
    TSoundAssetPtr asset = NewSoundAsset(isLooped, isMusic, isLoadedOnDemand);
    asset->url = url;
    return asset;
}

// ---------------------------------------------------------------------------------------------
// Groups

int TAssetGroup::LoadAsset() {
    // Null members are skipped here and in the other group calls.
    for (const auto& asset : members)
        if (asset) asset->LoadAsset();
    return 0;
}

bool TAssetGroup::HoldsSomething() const {
    // True as soon as one member holds something; an empty group gives false.
    return std::any_of(members.begin(), members.end(),
                       [](const TAssetPtr& asset) { return asset && asset->HoldsSomething(); });
}

int TAssetGroup::AskAhead() {
    for (const auto& asset : members)
        if (asset) asset->AskAhead();
    return 0;
}

int TAssetGroup::FreeAsset() {
    for (const auto& asset : members)
        if (asset) asset->FreeAsset();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Vector animations

int TAVOAsset::Save(const TBlockFilePtr& block) {
    if (block) AddStringToBlock(block, "Type", "AVO", 0);
    return 0;
}

int TAVOAsset::LoadAsset() {
    // The url is passed as written, without the ConvertAppPath step that images and sounds go
    // through.
    Avo = LoadAVO(url, 0);
    return 0;
}

int TAVOAsset::DrawEmpty(int x, int y) {
    DrawAssetPlaceholder("NULL avo", static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int TAVOAsset::Draw(float x, float y) {
    if (Avo) DrawAVO(Avo, x, y);
    else DrawAssetPlaceholder("Not Loaded", x, y);
    return 0;
}

TAVOAssetPtr CreateAVOAsset(const TAppVectorObjPtr& avo, const std::string& url) {
    // The 0 leaves doNotSaveInScreen clear, unlike the image and sound creators, which pass 1.
    TAVOAssetPtr asset = NewAsset<TAVOAsset>(0);  // written with its screen
    asset->Avo = avo;
    asset->url = url;
    return asset;
}

TAVOAssetPtr CreateEmptyAVOAsset(const std::string& url) {
    if (auto found = FindAssetOfKind<TAVOAsset>(url)) return found;
    TAVOAssetPtr asset = NewAsset<TAVOAsset>(0);
    asset->url = url;
    return asset;
}

int DrawAvoAsset(const TAVOAssetPtr& asset, float x, float y) {
    // DrawEmpty is static, so the placeholder can be drawn without an asset to call Draw on.
    if (!asset) return TAVOAsset::DrawEmpty(TruncToInt(x), TruncToInt(y));
    return asset->Draw(x, y);
}

// ---------------------------------------------------------------------------------------------
// Text and font assets

TTextAssetPtr LoadAsset_Text(const std::string&) { return nullptr; }
TFontAssetPtr LoadAsset_Font(const std::string&) { return nullptr; }
