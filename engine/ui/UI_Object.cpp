/*
 * Builds the widgets of a screen: pictures, laid-out texts, buttons, and boxes that only have a
 * size. Loading and the creation functions go through setters such as SetImg and SetText, which
 * rebuild the draw object that drawing later uses, so sizes, handle and style must be in place
 * before them. A button shows itself through its sub-objects, which OnStart finds by their
 * position in the list. Each Update then turns the mouse into flags, the flags into target values,
 * and the stepped values into the sub-objects' alpha.
 */
#include "engine/ui/UI_Object.h"
#include "engine/basics/Basics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/screen/AppScreen.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Collider.h"
#include "engine/screen/DrawObject.h"
#include "engine/window/Mouse.h"
#include "engine/ui/OwnFile.h"
#include "engine/ui/SoundObject.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "engine/media/SoundManager.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Strings.h"

namespace {

// A widget's copy: a new T given the game object's and the widget's fields, then `more`.
template <class T, class More>
TGameObjectPtr CopyUIObjectAs(TUIObject& from, More more) {
    // The callback runs last because it may build on the fields copied before it: a text's SetText
    // lays the text out in the copied Width and Height.
    auto copy = std::make_shared<T>();
    from.CopyStandard(copy.get());
    from.CopyUIObjectData(copy.get());
    more(*copy);
    return copy;
}

// Null both for an index outside the list and for a sub-object of another type, so OnStart can
// probe positions without knowing what is there.
template <class T>
std::shared_ptr<T> SubAs(TUIButton& button, int i) {
    return std::dynamic_pointer_cast<T>(button.GetFromSubObjectsList(i));
}

// Width and Height from the two values of "Sizes".
void LoadSizes(TUIObject& widget, const TBlockFilePtr& block) {
    widget.Width = TruncToInt(GetBFNumber(block, "Sizes", 0));
    widget.Height = TruncToInt(GetBFNumber(block, "Sizes", 1));
}

// Value 0 is the width and value 1 the height, the same places LoadSizes reads.
void SaveSizes(const TUIObject& widget, const TBlockFilePtr& block) {
    AddIntToBlock(block, "Sizes", widget.Width, 0);
    AddIntToBlock(block, "Sizes", widget.Height, 1);
}

// Changes the colour object of the current state in place, so a colour shared between objects
// would fade for all of them; BuildStates gives each text its own copy.
void SetStateAlpha(TGameObject* obj, float alpha) {
    if (obj != nullptr && obj->CurrState && obj->CurrState->rgb) obj->CurrState->rgb->a = alpha;
}

// The width of the text's widest laid-out line.
float WidestLine(const TAppDrawObjectText& text) {
    // A text without lines measures 0, which FitToWidth takes as fitting.
    float widest = 0.0f;
    for (const auto& line : text.Lines)
        if (line) widest = std::max(widest, line->GetFullWidth());
    return widest;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TUIObject

int TUIObject::GetWidgetSize(int& w, int& h) {
    w = Width;
    h = Height;
    return 1;
}

int TUIObject::CopyUIObjectData(TUIObject* target) {
    if (target == nullptr) return 0;
    target->Width = Width;
    target->Height = Height;
    target->isActive = isActive;
    return 0;
}

// Colour and alpha are read after DrawSettings, so what is put back at the end is the widget's own
// settings and not those of whatever was drawn before.
int TUIObject::DrawUIGizmos() {
    DrawSettings();
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    const float a = GetAlpha();
    SetAlpha(0.25f);
    DrawRect(DrawX, DrawY, static_cast<float>(Width), static_cast<float>(Height));
    SetAlpha(a);
    SetColor(r, g, b);
    return 0;
}

int TUIObject::SetDims(int x, int y, int w, int h) {
    Width = w;
    Height = h;
    SetPosition(static_cast<float>(x), static_cast<float>(y));
    // One collider that follows the box: a resized button is hit over its new size.
    if (dynamic_cast<TUIButton*>(this) != nullptr)
        ResizeAppCollider(this, w, h, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
    return 0;
}

int TUIObject::UpdateOver(int i) { return isColliderMouseOver(i); }

// ---------------------------------------------------------------------------------------------
// TUIImage

int TUIImage::GetWidgetSize(int& w, int& h) {
    // The size comes from the asset, not from Width and Height, which CreateUIImage leaves at 0.
    w = GetWidth();
    h = GetHeight();
    return 1;
}

// The draw object is given the handle here, so hx and hy have to be set before this call, as
// LoadMyData does.
int TUIImage::SetImg(const std::shared_ptr<TImageAsset>& asset) {
    Img = asset;
    SetDrawObject(CreateAppDrawObject_Image(asset, hx, hy));
    return 0;
}

int TUIImage::GetWidth() { return Img ? Img->Width() : 0; }
int TUIImage::GetHeight() { return Img ? Img->Height() : 0; }

int TUIImage::DrawNow() {
    // Looks at the direct parent only; a disabled ancestor further up does not stop the drawing
    // here.
    if (Parent != nullptr && Parent->isEnabled == 0) return 0;
    DrawSettings();
    if (DrawObject) DrawObject->Draw(DrawX, DrawY);
    return 0;
}

int TUIImage::OnLoadAsset() {
    if (Img) Img->LoadAsset();
    return 0;
}

int TUIImage::OnFreeAsset() {
    // Img itself is kept, so OnLoadAsset can load the same asset again.
    if (Img) Img->FreeAsset();
    return 0;
}

int TUIImage::CopyUIImageData(TUIImage* target) {
    if (target != nullptr) target->SetImg(Img);
    return 0;
}

TGameObjectPtr TUIImage::Copy() {
    return CopyUIObjectAs<TUIImage>(*this, [this](TUIImage& copy) { CopyUIImageData(&copy); });
}

int TUIImage::SaveMyData(const TBlockFilePtr& block) {
    // Without an asset the handle is not written either.
    if (!Img) return 0;
    // An export copies from the real path, while the saved entry has the data folder turned back
    // into "#BDIR#", so it still holds when that folder lies elsewhere.
    SaveOwnFileUrl(*this, DontSaveUrl, block, "imageUrl", Img->url, CheckIfUrlIsInsideApp(Img->url), "image");
    AddIntToBlock(block, "Handle", hx, 0);
    AddIntToBlock(block, "Handle", hy, 1);
    return 0;
}

int TUIImage::LoadMyData(const TBlockFilePtr& block, TLoadList* /*list*/) {
    std::string url = GetBFString(block, "Imageurl", 0);
    // Noted before url gets its default name, since afterwards a saved path and a default one look
    // alike.
    const bool named = !url.empty();
    if (url.empty()) url = OwnFileInFolder(Prefix, "image", ".png", ".jpg");
    // A picture named after the widget beside the screen file replaces the saved path; the JPEG
    // wins when both exist.
    if (TAppScreen* screen = TAppScreen::CurrentlyLoadingScreen) {
        const std::string dir = ExtractDir(screen->FileUrl);
        const std::string besideUrl = OwnFileBesideScreen(dir, name, {".png", ".jpg"});
        const bool beside = !besideUrl.empty();
        if (beside) {
            url = besideUrl;
            DontSaveUrl = 1;
        }
        // No picture anywhere: the one beside the screen is the one missing. Said now, when the
        // screen is read (a picture loaded later, or never, would otherwise go unnoticed), and
        // once: the image layer does not say it again.
        const std::string expected = FileBesideScreen(dir, name, ".png");
        // The file a saved path names: its placeholders ("#BDIR#") expanded, and for a picture of
        // a shared texture ("atlas.png|NAME") the texture's file.
        const std::string file = ConvertAppPath(url.substr(0, url.find('|')));
        // A damaged screen file is tested first, so the report in the next branch is not made for
        // it. Without a '|' in the url the whole of it is the file that is looked for.
        if (!beside && FileType(file) == 0 && screen->isFileDamaged != 0) {
            // What a damaged screen file lost (a picture's name cut short among it) is not
            // reported piece by piece: the file was said.
            url.clear();
        } else if (!named && !beside && FileType(file) == 0 && !expected.empty()) {
            // Only for a widget that names no picture; a named one that is missing keeps its path
            // and is not reported here. The url becomes the expected ".png" although it is not
            // there, and since a save then writes no path, a picture put beside the screen later
            // is found by name.
            url = expected;
            DontSaveUrl = 1;
            if (FirstReportAbout(expected))
                Error("No picture for '" + name + "': neither " + expected + " nor " +
                          FileBesideScreen(dir, name, ".jpg") + " is there",
                      Here(), "NO FILE ERROR ");
        }
    }
    std::shared_ptr<TImageAsset> asset = CreateEmptyImageAsset(url, 0, 0, 0, 0, 0);
    // Set apart from creation: the asset starts empty, and this says whether it is to be loaded
    // automatically.
    if (asset) asset->doAutoLoad = isAssetToBeLoad;
    hx = TruncToInt(GetBFNumber(block, "Handle", 0));
    hy = TruncToInt(GetBFNumber(block, "Handle", 1));
    SetImg(asset);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TUIText

TImageFontPtr TUIText::GetClassFont() { return Class ? Class->Font : nullptr; }
int TUIText::GetClassHAlign() { return Class ? Class->HAlign : 0; }
int TUIText::GetClassVAlign() { return Class ? Class->VAlign : 0; }

int TUIText::BuildStates() {
    // An object read without states shows the state it was made with: that one takes the colour.
    const TAppStatePtr& state = DefaultState ? DefaultState : CurrState;
    // A copy, because fading changes the alpha inside the state's colour; with the style's own
    // colour object, one fading text would fade the others of that style.
    if (Class && Class->Rgb && state) state->rgb = Class->Rgb->Copy();
    return 0;
}

// A null style becomes the default one, with a warning unless the class list itself is missing.
// Class is set before the text is laid out again, so SetText finds a style and uses the new one.
// An empty text is not laid out here.
int TUIText::SetClass(const TTextClassPtr& cls) {
    TTextClassPtr use = cls;
    if (!use) {
        if (!AppClassManager::ClassListMissing) Warning("Setting NULL class for UIObject!", Here());
        use = TTextClass::DefaultClass;
    }
    Class = use;
    BuildStates();
    if (!Text.empty()) SetText(Text);
    return 0;
}

// Rebuilds the layout at the widget's own Width and Height but leaves the state's scale alone.
// After a new text, FitToWidth or FitToBox therefore has to be called again.
int TUIText::SetText(const std::string& text) {
    Text = text;
    // Laid out in the default style rather than in none.
    if (!Class) Class = TTextClass::DefaultClass;
    SetImageFont(GetClassFont());
    SetDrawObject(CreateAppDrawObject_Text(Text, TextLine, Class, Width, Height));
    return 0;
}

int TUIText::FitToWidth(float maxWidth) {
    TAppState* state = _State();
    if (state == nullptr || !state->dim || !state->tfr) return 0;
    // Where the box stands at its own size: the last fit undone.
    const float was = state->tfr->sx;
    const float w = static_cast<float>(Width), h = static_cast<float>(Height);
    // Takes the present scale as proof of an earlier fit: at 0.8 the 20 added to x then is taken
    // off again, so repeated fits do not drift. A scale set without moving the box, as FitToBox
    // does, would be mistaken for such a fit and shift the box.
    const float baseX = state->dim->x - w * (1.0f - was) * 0.5f;
    const float baseY = state->dim->y - h * (1.0f - was) * 0.5f;
    const auto text = std::dynamic_pointer_cast<TAppDrawObjectText>(DrawObject);
    const float widest = text ? WidestLine(*text) : 0.0f;
    const float k = (maxWidth > 0.0f && widest > maxWidth) ? maxWidth / widest : 1.0f;
    // The text is drawn scaled about the box's corner: the box moves so that its middle stays.
    state->tfr->sx = k;
    state->tfr->sy = k;
    state->dim->x = baseX + w * (1.0f - k) * 0.5f;
    state->dim->y = baseY + h * (1.0f - k) * 0.5f;
    return 0;
}

// Finds the largest scale, in steps of 0.05, at which the text fits. Each try lays it out in a box
// enlarged by 1/k: for 200 by 50 and k = 0.8 that is 250 by 62, which drawn at 0.8 covers about
// the widget's own area. Width and Height stay as they are.
int TUIText::FitToBox() {
    TAppState* state = _State();
    if (state == nullptr || !state->tfr || !Class || Width <= 0 || Height <= 0) return 0;
    const float w = static_cast<float>(Width), h = static_cast<float>(Height);
    float k = 1.0f;
    for (;; k -= 0.05f) {
        const float boxW = w / k, boxH = h / k;
        SetDrawObject(CreateAppDrawObject_Text(Text, TextLine, Class, static_cast<int>(boxW), static_cast<int>(boxH)));
        auto text = std::dynamic_pointer_cast<TAppDrawObjectText>(DrawObject);
        // Ends the loop at a scale of about 0.3 even when the text still does not fit; the last
        // layout is then kept and may reach beyond the box.
        if (!text || k <= 0.3f) break;
        if (text->TxtHeight <= boxH && WidestLine(*text) <= boxW) break;
    }
    // Drawn scaled about the box's corner: the larger box scaled down is the widget's own.
    state->tfr->sx = k;
    state->tfr->sy = k;
    return 0;
}

float TUIText::GetTextEndX() {
    auto text = std::dynamic_pointer_cast<TAppDrawObjectText>(DrawObject);
    return text ? text->GetTextEndX() : 0.0f;
}

int TUIText::DrawNow() {
    if (Parent != nullptr && Parent->isEnabled == 0) return 0;
    DrawSettings();
    if (DrawObject) DrawObject->Draw(DrawX, DrawY);
    return 0;
}

int TUIText::CopyUITextData(TUIText* target) {
    if (target == nullptr) return 0;
    // Style and text line go in before SetText, which lays out with both. The target thus gets a
    // draw object of its own instead of sharing this one.
    target->Class = Class;
    target->TextLine = TextLine;
    target->SetText(Text);
    return 0;
}

TGameObjectPtr TUIText::Copy() {
    return CopyUIObjectAs<TUIText>(*this, [this](TUIText& copy) { CopyUITextData(&copy); });
}

namespace {

// A widget's text writes no empty text, and a style that is not registered as a block of its own;
// its text line comes through the screen.
TStoredTextForm WidgetTextForm(const std::string& widgetName) {
    return {false, true, true, "Couldn't find text reference or TUIText object '" + Upper(widgetName) + "')"};
}

}  // namespace

int TUIText::SaveMyData(const TBlockFilePtr& block) {
    SaveSizes(*this, block);
    SaveStoredText(block, {TextLine, Text, Class}, WidgetTextForm(name));
    return 0;
}

int TUIText::LoadMyData(const TBlockFilePtr& block, TLoadList* /*list*/) {
    // Read first, because both layouts below use Width and Height.
    LoadSizes(*this, block);
    // Text is moved out here and comes back after the read, so nothing in between may rely on the
    // member.
    TStoredText stored{TextLine, std::move(Text), nullptr};
    LoadStoredText(block, Screen, stored, WidgetTextForm(name));
    TextLine = stored.TextLine;
    Text = std::move(stored.Text);
    // A missing style is replaced by the default one in here. SetClass skips the layout of an
    // empty text, so the SetText after it is what gives such a widget a fresh draw object too.
    SetClass(stored.Class);
    SetText(Text);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TUIButton

TAppSoundPtr& TUIButton::GClickSound = AppSoundManager::ClickSound;

TGameObjectPtr TUIButton::GetFromSubObjectsList(int i) {
    if (i < 0 || i >= static_cast<int>(SubObjects.size())) return nullptr;
    return std::dynamic_pointer_cast<TGameObject>(SubObjects[static_cast<size_t>(i)]);
}

namespace {

// The four view values: NORMAL shown, the others hidden, stepping by speed.
void MakeViewVars(std::array<TAppVarPtr, 4>& views, float speed) {
    // New values are made at each call, so starting a button again drops any fade under way.
    for (size_t k = 0; k < views.size(); ++k) {
        views[k] = CreateAppVar("", speed, speed);
        views[k]->SetBoth(k == 0 ? 1.0f : 0.0f);
    }
}

}  // namespace

// Expects picture and text in turn: 0 and 1 for NORMAL, 2 and 3 for OVER, and so on, the order in
// which CreateUIButton adds them. Changing the order of the sub-objects changes which view they
// belong to.
int TUIButton::OnStart() {
    for (int k = 0; k < 4; ++k) {
        SubImage[static_cast<size_t>(k)] = SubAs<TUIImage>(*this, 2 * k);
        SubText[static_cast<size_t>(k)] = SubAs<TUIText>(*this, 2 * k + 1);
    }
    bool noTexts = true;
    for (auto& t : SubText)
        if (t) noTexts = false;
    // With no text at any odd place the list is read as pictures only. Four pictures in a row gave
    // views 0 and 1 the pictures 0 and 2 above; now views 0 to 3 get pictures 0 to 3.
    if (noTexts)
        for (int k = 0; k < 4; ++k) SubImage[static_cast<size_t>(k)] = SubAs<TUIImage>(*this, k);
    MakeViewVars(ViewVar, ChangeSpeed);
    return 0;
}

int TUIButton::SetChangeSpeed(float speed) {
    // Kept for the values a later OnStart makes, and passed on to those that exist already.
    ChangeSpeed = speed;
    for (auto& v : ViewVar)
        if (v) v->SetBothSpeed(speed, speed);
    return 0;
}

int TUIButton::SetSubAlpha(int i, float alpha) {
    if (i < 0 || i >= 4) return 0;
    const size_t k = static_cast<size_t>(i);
    if (!SubImage[k]) return 0;
    SetStateAlpha(SubImage[k].get(), alpha);
    SetStateAlpha(SubText[k].get(), alpha);
    return 0;
}

// Stricter than the base answer: a hold does not count while the screen's drag belongs to another
// object.
int TUIButton::isHolded() {
    if (TGameObject::isHolded() == 0) return 0;
    if (Screen != nullptr && Screen->CurrHoldedObject && Screen->CurrHoldedObject.get() != this) return 0;
    return 1;
}

// Without this a hold begun before the button was disabled could complete as a click after it is
// enabled again.
int TUIButton::OnDisable() {
    isClick = 0;
    isHold = 0;
    return 0;
}

// isClick is cleared at each call and set only in the one that sees the release, so it has to be
// read between this update and the next. While a hold lasts, isOver keeps its earlier value.
int TUIButton::UpdateOverAndHold() {
    isClick = 0;
    if (isActive == 0) {
        // A hold does not outlive the lock: released meanwhile, it must not complete as a click
        // once the button is active again.
        isHold = 0;
        return 0;
    }
    // A drag that began on another object blocks the button until the left button is released.
    if (Screen != nullptr && Screen->CurrHoldedObject && Screen->CurrHoldedObject.get() != this) return 0;
    if (isHold != 0) {
        // The click completes on release, wherever the pointer is. A release and a new press
        // within one frame complete it too, and the new press may begin the next hold.
        if (!Mouse::LetGo(1)) return 0;
        isClick = 1;
        isHold = 0;
        if (Mouse::LeftHolded == 0 || Mouse::LeftPressed == 0) return 0;
    }
    isOver = UpdateOver(0);
    // Asks for a held button, not a fresh press: a press that began on empty ground and slides
    // onto the widget starts a hold too.
    if (isOver != 0 && Mouse::LeftHolded != 0) isHold = 1;
    return 0;
}

int TUIButton::UpdateStatesValue() {
    // No view values exist before OnStart has run.
    if (!ViewVar[0]) return 0;
    // NORMAL stays at 1 in every state, and at most one other view joins it, so a fading view
    // leaves the normal one visible. Inactive comes before held and held before over: a button
    // held under the pointer aims at NORMAL and CLICK.
    float target[4] = {1, 0, 0, 0};
    if (isActive == 0) target[DISABLED] = 1;
    else if (isHold != 0) target[CLICK] = 1;
    else if (isOver != 0) target[OVER] = 1;
    for (size_t k = 0; k < 4; ++k)
        if (ViewVar[k]) ViewVar[k]->SetDValue(target[k]);
    return 0;
}

int TUIButton::UpdateStatesChange() {
    // One step towards the target per update; at the default 0.1 a view takes about ten updates to
    // appear.
    for (auto& v : ViewVar)
        if (v) v->update();
    return 0;
}

int TUIButton::UpdateChangesView() {
    for (int k = 0; k < 4; ++k)
        if (const TAppVarPtr& v = ViewVar[static_cast<size_t>(k)]) SetSubAlpha(k, v->Value());
    return 0;
}

// The order lets a change of the mouse show in the same frame: flags, then targets, then one step,
// then the alpha taken from the stepped values.
int TUIButton::Update() {
    UpdateOverAndHold();
    UpdateStatesValue();
    UpdateStatesChange();
    UpdateChangesView();
    return 0;
}

TGameObjectPtr TUIButton::Copy() {
    // Start lets the copy look up its own sub-objects and make its own view values; pointers taken
    // from the original would fade the original's pictures.
    return CopyUIObjectAs<TUIButton>(*this, [](TUIButton& copy) { copy.Start(); });
}

int TUIButton::SaveMyData(const TBlockFilePtr& block) {
    SaveSizes(*this, block);
    AddFloatToBlock(block, "ChangeSpeed", ChangeSpeed, 0);
    return 0;
}

int TUIButton::LoadMyData(const TBlockFilePtr& block, TLoadList* /*list*/) {
    LoadSizes(*this, block);
    // NaN and infinity also end up as the default, through the isfinite test.
    const float speed = GetBFNumber(block, "ChangeSpeed", 0);
    // 0 (or a missing entry) is the default step. A negative step would never reach its target.
    ChangeSpeed = (std::isfinite(speed) && speed > 0.0f) ? speed : 0.1f;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TUIButton_Light

TGameObjectPtr TUIButton_Light::Copy() {
    return CopyUIObjectAs<TUIButton_Light>(*this, [](TUIButton_Light& copy) { copy.Start(); });
}

// One picture and one caption serve all states, so views 1 to 3 are cleared and stay without
// sub-objects; view value 1 drives the glow instead.
int TUIButton_Light::OnStart() {
    SubImage = {};
    SubText = {};
    SubImage[0] = SubAs<TUIImage>(*this, 0);
    SubText[0] = SubAs<TUIText>(*this, 1);
    // Without a picture the caption may come first.
    if (!SubImage[0])
        if (TUITextPtr first = SubAs<TUIText>(*this, 0)) SubText[0] = first;
    // The glow is drawn with the button, just above its picture.
    if (SubImage[0]) DrawLayer = SubImage[0]->DrawLayer + 1;
    MakeViewVars(ViewVar, ChangeSpeed);
    return 0;
}

int TUIButton_Light::UpdateStatesValue() {
    if (!ViewVar[0]) return 0;
    ViewVar[0]->SetDValue(1.0f);
    // Pressing the button takes the glow away although the pointer is still over it, and an
    // inactive button has none.
    const bool glow = isActive != 0 && isHold == 0 && isOver != 0;
    if (ViewVar[1]) ViewVar[1]->SetDValue(glow ? 1.0f : 0.0f);
    for (size_t k = 2; k < 4; ++k)
        if (ViewVar[k]) ViewVar[k]->SetDValue(0.0f);
    return 0;
}

// Picture and text use their own settings but are drawn at the button's position, the picture
// first so that the text lies on it.
int TUIButton_Light::DrawButtonSubObjects() {
    for (TGameObject* sub :
         {static_cast<TGameObject*>(SubImage[0].get()), static_cast<TGameObject*>(SubText[0].get())}) {
        if (sub == nullptr) continue;
        sub->DrawSettings();
        if (sub->DrawObject) sub->DrawObject->Draw(DrawX, DrawY);
    }
    return 0;
}

int TUIButton_Light::Draw() {
    if (!ViewVar[1] || ViewVar[1]->Value() == 0.0f) return 0;
    // At most a quarter of the button's alpha: with DrawAlpha 1 and the view value halfway at 0.5
    // the glow is 0.125.
    const float glow = DrawAlpha * ViewVar[1]->Value() * 0.25f;
    if (TUIImage* img = SubImage[0].get()) {
        // DrawSettings has to come before the blend and alpha, which it would otherwise replace.
        // The button's own DrawSettings afterwards ends the glow blend, so later drawing does not
        // inherit it.
        img->DrawSettings();
        SetBlend(4);
        SetAlpha(glow);
        if (img->DrawObject) img->DrawObject->Draw(DrawX, DrawY);
        DrawSettings();
    }
    if (TUIText* text = SubText[0].get()) {
        SetBlend(4);
        SetAlpha(glow);
        if (text->DrawObject) text->DrawObject->Draw(DrawX, DrawY);
        DrawSettings();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TUIOverBox

TGameObjectPtr TUIOverBox::Copy() {
    auto copy = std::make_shared<TUIOverBox>();
    copy->Width = Width;
    copy->Height = Height;
    return copy;
}

int TUIOverBox::SaveMyData(const TBlockFilePtr& block) {
    SaveSizes(*this, block);
    return 0;
}

int TUIOverBox::LoadMyData(const TBlockFilePtr& block, TLoadList* /*list*/) {
    LoadSizes(*this, block);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Creation

std::vector<std::string> CreateAppUI_TextsArray(const std::vector<std::string>& texts) {
    // Missing texts repeat the first: "Play" and "Go" become "Play", "Go", "Play", "Play". Entries
    // after the fourth are ignored, and an empty text that was given stays empty.
    std::vector<std::string> out(4);
    for (size_t i = 0; i < 4; ++i) {
        if (i < texts.size()) out[i] = texts[i];
        else out[i] = texts.empty() ? std::string("Button") : texts[0];
    }
    return out;
}

std::vector<TUIImageSource> CreateAppUI_ObjectsArray(const std::vector<TUIImageSource>& images) {
    std::vector<TUIImageSource> out(4);
    // An empty list gives empty paths, from which CreateUIImage makes widgets without a picture.
    for (size_t i = 0; i < 4; ++i) {
        if (i < images.size()) out[i] = images[i];
        else out[i] = images.empty() ? TUIImageSource(std::string()) : images[0];
    }
    return out;
}

std::vector<TTextClassPtr> CreateAppUI_TextClassArray(const std::vector<TTextClassPtr>& classes) {
    std::vector<TTextClassPtr> out(4);
    for (size_t i = 0; i < 4; ++i) {
        // Views filled up from the first style each get a copy, while an empty list gives all four
        // the one shared default. A null first style stays null here and is replaced later by
        // SetClass.
        if (i < classes.size()) out[i] = classes[i];
        else if (!classes.empty()) out[i] = classes[0] ? classes[0]->CopyTextClass() : nullptr;
        else out[i] = TTextClass::DefaultClass;
    }
    return out;
}

// A path is loaded here and wrapped in a new asset, and so is a ready picture; a given asset is
// used as it is and shared. An empty or null source leaves the widget without an asset or draw
// object.
TUIImagePtr CreateUIImage(const TUIImageSource& image, int x, int y, TGameObject* parent) {
    auto widget = std::make_shared<TUIImage>();
    widget->name = widget->GetTypeStr();
    widget->SetDims(x, y, 0, 0);
    if (const auto* path = std::get_if<std::string>(&image); path && !path->empty()) {
        widget->SetImg(CreateImageAsset(LoadImg(*path, -1)));
    } else if (const auto* img = std::get_if<TImgPtr>(&image); img && *img) {
        widget->SetImg(CreateImageAsset(*img));
    } else if (const auto* asset = std::get_if<std::shared_ptr<TImageAsset>>(&image); asset && *asset) {
        widget->SetImg(*asset);
    }
    if (parent != nullptr) parent->AddSubObject(widget);
    return widget;
}

TUITextPtr CreateUIText(const std::string& text, int x, int y, int w, int h, const TTextClassPtr& cls,
                        TGameObject* parent) {
    auto widget = std::make_shared<TUIText>();
    widget->name = widget->GetTypeStr();
    // Safe to call this early because the text is still empty and nothing is laid out. The size
    // follows before SetText, which needs it for the layout.
    widget->SetClass(cls);
    widget->SetDims(x, y, w, h);
    widget->SetText(text);
    if (parent != nullptr) parent->AddSubObject(widget);
    return widget;
}

TUIOverBoxPtr CreateUIOverBox(int x, int y, int w, int h, TGameObject* parent) {
    auto box = std::make_shared<TUIOverBox>();
    box->name = box->GetTypeStr();
    box->SetDims(x, y, w, h);
    if (parent != nullptr) parent->AddSubObject(box);
    return box;
}

TUIButtonPtr CreateUIButton(const std::vector<std::string>& texts, const std::vector<TUIImageSource>& images, int x,
                            int y, int w, int h, const std::vector<TTextClassPtr>& classes, TGameObject* parent) {
    // The order is that of the view values. The names matter beyond display: a picture loaded with
    // a screen is looked for beside it under its widget's name, such as "NORMAL_Image.png".
    static const char* const kViewPrefix[4] = {"NORMAL_", "OVER_", "CLICK_", "DISABLED_"};
    auto button = std::make_shared<TUIButton>();
    const std::vector<TTextClassPtr> allClasses = CreateAppUI_TextClassArray(classes);
    const std::vector<std::string> allTexts = CreateAppUI_TextsArray(texts);
    const std::vector<TUIImageSource> allImages = CreateAppUI_ObjectsArray(images);
    button->SetDims(x, y, w, h);
    for (size_t k = 0; k < 4; ++k) {
        // Picture before text in each view, since OnStart takes even places for pictures and odd
        // ones for texts.
        TUIImagePtr img = CreateUIImage(allImages[k], 0, 0, button.get());
        TUITextPtr text = CreateUIText(allTexts[k], 0, 0, w, h, allClasses[k], button.get());
        img->name = std::string(kViewPrefix[k]) + "Image";
        text->name = std::string(kViewPrefix[k]) + "Text";
    }
    if (parent != nullptr) parent->AddSubObject(button);
    // Only now that all eight sub-objects are attached; started earlier, the button would find
    // none.
    button->Start();
    return button;
}

TUIButtonPtr SimpleCreateUIButton(const std::string& text, const TImgPtr& img, int x, int y, int w, int h,
                                  const TTextClassPtr& cls, TGameObject* parent) {
    // The single text, picture and style spread to all four views, so the states look alike unless
    // the sub-objects are changed afterwards.
    return CreateUIButton({text}, {TUIImageSource(img)}, x, y, w, h, {cls}, parent);
}

TUIButton_LightPtr CreateUILightButton(const std::string& text, const TUIImageSource& image, int x, int y, int w, int h,
                                       const TTextClassPtr& cls, TGameObject* parent) {
    auto button = std::make_shared<TUIButton_Light>();
    // The picture is added first, where the light button's OnStart looks for it at 0 and for the
    // caption at 1.
    CreateUIImage(image, 0, 0, button.get());
    CreateUIText(text, 0, 0, w, h, cls, button.get());
    button->name = button->GetTypeStr();
    button->SetDims(x, y, w, h);
    if (parent != nullptr) parent->AddSubObject(button);
    button->Start();
    return button;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InstallWidgets() {
    // Has to run before any screen is read, as the factory makes widgets from these numbers. They
    // must agree with the type numbers in the object files.
    RegisterGameObjectType(1, [] { return std::make_shared<TUIText>(); });
    RegisterGameObjectType(2, [] { return std::make_shared<TUIImage>(); });
    RegisterGameObjectType(3, [] { return std::make_shared<TUIButton>(); });
    RegisterGameObjectType(5, [] { return std::make_shared<TUIOverBox>(); });
    RegisterGameObjectType(7, [] { return std::make_shared<TUIButton_Light>(); });
    InstallSoundObject();
}
