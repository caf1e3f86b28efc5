/*
 * Runs the side panel: colour buttons, hint slots, tools, stars, the mistake count and the menu
 * and help buttons. Setup finds the screen objects by name and must come first; SetData and
 * Prepare then take over a level's state, after which Update handles input and Draw paints. The
 * played level holds the charges and finished colours and Game holds the current colour and tool,
 * so the buttons keep little beyond their own fades and flags. Widgets that were not found stay
 * null and are skipped.
 */
#include "game/puzzle/GamePanel.h"

#include <algorithm>

#include "engine/data/ValueTypes.h"
#include "engine/media/AppSound.h"
#include "engine/screen/Control.h"
#include "engine/basics/Basics.h"
#include "engine/data/Settings.h"
#include "engine/window/Display.h"
#include "engine/window/Mouse.h"
#include "engine/ui/UI_Object.h"
#include "game/levels/BoardLayout.h"
#include "game/puzzle/FlyingStars.h"
#include "game/puzzle/GameImages.h"
#include "game/levels/Hints.h"
#include "game/levels/Level.h"
#include "game/puzzle/MainGame.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Strings.h"

namespace {
// Calls the member function on every button of the list that is there.
template <class List, class Call>
void EachSet(const List& list, Call call) {
    for (const auto& button : list)
        if (button) ((*button).*call)();
}
}  // namespace

TImagePtr TColorButton::PickerFrame;
TImagePtr TColorButton::PickerFill;
TImagePtr TColorButton::PickerTick;
TImagePtr TColorButton::PickerPickedFrame;
std::array<TImagePtr, 2> THintButton::Image;

// Fade rates per frame at 60 frames a second.
constexpr float kColorFade = 0.025f;
// Added per frame at 60 frames a second, so one sweep of the glow from 0 to 1 takes about 20
// frames.
constexpr float kPickedPulse = 0.05f;
constexpr float kHintFade = 0.025f;
// One charge out of ten raises the gauge by 0.1, which takes about 20 frames at this rate.
constexpr float kHintGauge = 0.005f;
constexpr float kToolSlide = 0.05f;
// Hover areas from a widget's point.
constexpr int kColorArea = 36;
constexpr int kHintArea = 50;

static float PanelAlpha() { return GamePanel::MainPanel ? GamePanel::MainPanel->DrawAlpha : 1.0f; }

// The widgets' common draw state: white, the alpha given, alpha blend, no rotation, half scale.
static void HalfScaleState(float alpha) {
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetBlend(3);
    SetRotation(0.0f);
    SetScale(0.5f, 0.5f);
}

static TLevel* PlayedLevel() { return Game ? Game->CurrLevel.get() : nullptr; }

// The panel takes the player's clicks and keys only while no pop-up is shown over the game
// screen: under the options (which leave the level running) it waits, as the board does, so a
// click beside their panel spends no hint and changes no colour or tool.
static bool TakesInput() { return Game && Game->ActivePopUps.empty(); }

// ---------------------------------------------------------------------------------------------
// Colour buttons

std::shared_ptr<TColorButton> CreateColorButton(const TGameObjectPtr& point, int index) {
    auto b = std::make_shared<TColorButton>();
    b->Point = point;
    b->Index = index;
    return b;
}

int TColorButton::isShown() const {
    const TLevel* level = PlayedLevel();
    // The index is checked against the level's colour count and against the size of ColorArr, so a
    // button beyond either one is neither drawn nor clickable.
    return Point && level && Index < level->Colors && Index < static_cast<int>(level->ColorArr.size()) ? 1 : 0;
}

float TColorButton::X() const {
    if (!Point) return 0.0f;
    float x = Point->DrawX;
    // With fewer colours than buttons the shown ones close up around the middle button.
    const TLevel* level = PlayedLevel();
    const auto& first = GamePanel::Color[0];
    const auto& second = GamePanel::Color[1];
    if (level && first && second && first->Point && second->Point) {
        // With points 50 apart, two colours shift by 25 and sit evenly about the middle point; one
        // colour shifts by 50, onto the middle point itself. Three colours do not shift.
        const int shown = std::clamp(level->Colors, 1, 3);
        x += static_cast<float>(3 - shown) * (second->Point->DrawX - first->Point->DrawX) * 0.5f;
    }
    return x;
}

float TColorButton::Y() const { return Point ? Point->DrawY : 0.0f; }

static int ColourDone(int index) {
    const TLevel* level = PlayedLevel();
    // An index outside ColorDone, or no played level, counts as not done.
    return level && index >= 0 && index < static_cast<int>(level->ColorDone.size()) && level->ColorDone[index] != 0;
}

// UpdateState only ever raises dDoneA, so without this a tick from the level before would stay on
// the button. SetData calls it for each new level.
int TColorButton::Reset() {
    doneA = 0.0f;
    dDoneA = 0.0f;
    return 0;
}

int TColorButton::iAmPickedOne() { return Game && Index == Game->CurrColorIndex ? 1 : 0; }

int TColorButton::UpdateState() {
    if (ColourDone(Index)) dDoneA = 1.0f;
    // A finished colour gets no hover, and since Update takes a click only on a hovered button, it
    // cannot be picked by clicking either.
    if (dDoneA == 0.0f && TakesInput())
        dOverA = Mouse::InRect(TruncToInt(X()), TruncToInt(Y()), kColorArea, kColorArea) ? 1.0f : 0.0f;
    else dOverA = 0.0f;
    return 0;
}

int TColorButton::UpdateAlphas() {
    // Draw calls this, so the fades advance only while the button is shown and drawn, whereas the
    // targets are set in Update.
    doneA = Approach(doneA, dDoneA, kColorFade);
    OverA = Approach(OverA, dOverA, kColorFade);
    return 0;
}

int TColorButton::Update() {
    if (!isShown()) {
        dOverA = 0.0f;
        return 0;
    }
    UpdateState();
    // The test uses the hover target and not the fading OverA, so a click counts in the very frame
    // the mouse arrives.
    if (dOverA != 0.0f && Mouse::LeftPressed) {
        Mouse::Clear();
        if (Game) Game->SetCurrentColor(Index);
    }
    return 0;
}

// Sets the value along with its target, so a colour already finished when the level opens shows
// its tick at once instead of fading it in. It has to follow SetData, whose Reset clears both.
int TColorButton::Prepare() {
    if (ColourDone(Index)) {
        dDoneA = 1.0f;
        doneA = 1.0f;
    }
    return 0;
}

int TColorButton::Draw() {
    if (!isShown()) return 0;
    UpdateAlphas();
    const float x = X(), y = Y();
    const float alpha = PanelAlpha();
    HalfScaleState(alpha);
    std::shared_ptr<TRGB> colour = Game ? Game->GetColorRGBByIndex(Index) : nullptr;
    // Without a colour the fill stays white, as HalfScaleState left it.
    if (colour) SetColorRGB(*colour);
    DrawImage(PickerFill, x, y, 0);
    // A finished colour is darkened by a black copy of the fill, at most half opaque, and gets the
    // tick. The hover light is drawn only while no tick shows.
    if (doneA != 0.0f) {
        SetColor(0, 0, 0);
        SetAlpha(doneA * 0.5f * alpha);
        DrawImage(PickerFill, x, y, 0);
        SetColor(255, 255, 255);
        SetAlpha(doneA);
        DrawImage(PickerTick, x + 4.0f, y + 4.0f, 0);
        SetAlpha(1.0f);
    } else if (OverA != 0.0f) {
        SetBlend(4);
        SetAlpha(OverA * 0.33f * alpha);
        DrawImage(PickerFill, x, y, 0);
        SetBlend(3);
        SetAlpha(1.0f);
    }
    // Back to white, because the fill's colour would otherwise tint the frame.
    SetColor(255, 255, 255);
    DrawImage(PickerFrame, x - 4.0f, y - 4.0f, 0);
    DrawPickedFrame();
    return 0;
}

int TColorButton::DrawPickedFrame() {
    PickedA = Approach(PickedA, dPickedA, kPickedPulse);
    if (iAmPickedOne()) {
        // Approach stops exactly on its target, so equality marks the end of a sweep and turns the
        // glow round. A newly picked button has both values at 0 and starts to brighten at once;
        // one no longer picked gets target 0 and fades out.
        if (PickedA == dPickedA) dPickedA = dPickedA == 0.0f ? 1.0f : 0.0f;
    } else {
        dPickedA = 0.0f;
    }
    if (PickedA != 0.0f) {
        SetBlend(4);
        SetAlpha(PickedA * 0.25f);
        DrawImage(PickerPickedFrame, X() - 7.0f, Y() - 7.0f, 0);
        SetBlend(3);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Hint buttons

std::shared_ptr<THintButton> CreateHintButton(const TGameObjectPtr& point, int index) {
    auto b = std::make_shared<THintButton>();
    b->Point = point;
    b->Index = index;
    return b;
}

float THintButton::Parts() const {
    const TLevel* level = PlayedLevel();
    // Index is not checked here: it must be a valid slot of HintAddParts, which holds for the
    // buttons Setup makes, numbered from 0 to PanelHintButtons - 1.
    return level ? level->HintAddParts[Index] : 0.0f;
}

// Adds one charge to the level's own count, which Parts and the gauge read back. Going from 9 to
// 10 loads the slot, sets the flag in both the level and the button and plays the sound. A full
// slot returns early, so further charges change nothing and the sound is not repeated.
int THintButton::Add() {
    TLevel* level = PlayedLevel();
    if (!level) return 0;
    float& parts = level->HintAddParts[Index];
    if (parts >= static_cast<float>(MaxHintValue)) return 0;
    parts += 1.0f;
    if (parts >= static_cast<float>(MaxHintValue)) {
        // The count is a float, so a fractional 9.5 would pass the limit at 10.5; it is held at
        // the limit.
        parts = static_cast<float>(MaxHintValue);
        level->HintIsLoaded[Index] = 1;
        dFillP = 1.0f;
        isLoaded = 1;
        if (MainGameSettings::SndHintLoaded) MainGameSettings::SndHintLoaded->Play(1.0f, -1.0f, 0.05f);
    }
    return 0;
}

int THintButton::UpdateStates() {
    const TLevel* level = PlayedLevel();
    // Both targets are taken from the level again here, replacing what Update or Add set. With 3
    // charges of 10 the gauge heads for 0.3.
    dFillP = level && level->HintIsLoaded[Index] != 0 ? 1.0f : 0.0f;
    dCoverPer = Parts() / static_cast<float>(MaxHintValue);
    CoverPer = Approach(CoverPer, dCoverPer, kHintGauge);
    FillP = Approach(FillP, dFillP, kHintFade);
    OverA = Approach(OverA, dOverA, kHintFade);
    return 0;
}

int THintButton::Update() {
    if (isDisabled || !Point) return 0;
    // Set from the button's own flag before the hover test, so only a loaded slot can be hovered
    // and therefore clicked.
    dFillP = isLoaded ? 1.0f : 0.0f;
    const int x = TruncToInt(Point->DrawX), y = TruncToInt(Point->DrawY);
    if (dFillP != 0.0f && TakesInput()) dOverA = Mouse::InRect(x, y, kHintArea, kHintArea) ? 1.0f : 0.0f;
    else dOverA = 0.0f;
    if (Game && Game->CurrState == 0 && dOverA != 0.0f && Mouse::LeftPressed) {
        if (TLevel* level = PlayedLevel()) level->HintWasUsed = 1;
        Game->UseHint(Index, x, y);
        // Clearing the button's copy of the flag keeps the next Update from hovering the slot, so
        // one loaded hint is not spent twice.
        isLoaded = 0;
        dCoverPer = 0.0f;
    }
    UpdateStates();
    return 0;
}

int THintButton::Draw() {
    if (isDisabled || !Point) return 0;
    const float x = Point->DrawX, y = Point->DrawY;
    const float alpha = PanelAlpha();
    HalfScaleState(alpha);
    // While charging, the first picture is drawn over the second as far as CoverPer, which trails
    // behind the real count.
    if (Parts() < static_cast<float>(MaxHintValue)) {
        DrawImage(Image[1], x, y, 0);
        DrawImageFill(Image[0], x, y, CoverPer);
    } else {
        DrawImage(Image[0], x, y, 0);
    }
    // The full picture lies on top with its own fade, so a slot fades into its loaded look and,
    // once spent, fades back to the gauge beneath.
    if (FillP != 0.0f) {
        SetAlpha(FillP * alpha);
        DrawImage(Image[0], x, y, 0);
        if (dFillP != 0.0f && OverA != 0.0f) {
            SetBlend(4);
            SetAlpha(OverA * 0.33f * alpha);
            DrawImage(Image[0], x, y, 0);
        }
        SetBlend(3);
        SetAlpha(1.0f);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Tool buttons

std::shared_ptr<TToolButton> CreateToolButton(const TGameObjectPtr& point, const std::string& normalUrl,
                                              const std::string& overUrl, int index) {
    auto b = std::make_shared<TToolButton>();
    b->Point = point;
    b->Index = index;
    b->Image[0] = LoadGameImage(normalUrl, 6, false);
    b->Image[1] = LoadGameImage(overUrl, 6, false);
    return b;
}

int TToolButton::Update() {
    // Cleared before the early return, so a button that takes no input goes back to its normal
    // picture.
    Over = 0;
    if (!Game || Game->CurrState != 0 || !Point || !TakesInput()) return 0;
    // The area is half the picture's size because Draw paints it at half scale: a picture 100 wide
    // reacts over 50.
    const int w = static_cast<int>(static_cast<float>(ImageWidth(Image[0])) * 0.5f);
    const int h = static_cast<int>(static_cast<float>(ImageHeight(Image[0])) * 0.5f);
    Over = Mouse::InRect(TruncToInt(Point->DrawX), TruncToInt(Point->DrawY), w, h);
    if (Over && Mouse::LeftPressed) Game->PAC_SetCurrTool(Index);
    return 0;
}

int TToolButton::Draw() {
    if (!Point) return 0;
    SetColor(255, 255, 255);
    SetScale(0.5f, 0.5f);
    SetAlpha(PanelAlpha());
    DrawImage(Image[Over ? 1 : 0], Point->DrawX, Point->DrawY, 0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The panel

template <class T>
static std::shared_ptr<T> Find(const TGameObjectPtr& in, const std::string& name) {
    // Gives null for a missing parent, an unknown name or an object of another type, which is why
    // the code tests its widgets before using them.
    return in ? std::dynamic_pointer_cast<T>(in->FindObject(name)) : nullptr;
}

int GamePanel::Setup() {
    if (!Game) return 0;
    // Looked up first, because the widgets below are found through it or through one of its parts.
    MainPanel = Game->FindObject("GamePanel");
    Card = Find<TGameObject>(MainPanel, "PanelBack");
    MenuButton = Find<TUIButton>(MainPanel, "MenuButton");
    HelpButton = Find<TUIButton>(MainPanel, "HelpButton");
    PanelStars = Find<TGameObject>(MainPanel, "StarsPanel");
    PanelColors = Find<TGameObject>(MainPanel, "ColorsPicker");
    PanelHints = Find<TGameObject>(MainPanel, "HintsPanel");
    Mistakes = Find<TUIText>(MainPanel, "Mistakes");
    txtMistakes = Game->GetTxt(1);
    for (int i = 0; i < 3; ++i) Stars[i] = Find<TUIImage>(PanelStars, "Star" + IntToString(i + 1));
    ColorBox = Find<TUIButton>(PanelColors, "PickerColor");
    ColorBoxImage = Find<TUIImage>(MainPanel, "PickerColorImage");
    for (int i = 0; i < 3; ++i)
        Color[i] = CreateColorButton(Find<TGameObject>(MainPanel, "Picker-Color-" + IntToString(i + 1)), i);
    TColorButton::PickerFrame = LoadGameImage("Screens/MainGame/Picker-Circle-Frame.png", 6, false);
    TColorButton::PickerFill = LoadGameImage("Screens/MainGame/Picker-Circle-Fill.png", 6, false);
    TColorButton::PickerTick = LoadGameImage("Screens/MainGame/Picker-Tick.png", 6, false);
    TColorButton::PickerPickedFrame = LoadGameImage("Screens/MainGame/Color-Picked.png", 6, false);
    THintButton::Image[0] = LoadGameImage("Screens/MainGame/Hint-0.png", 6, false);
    THintButton::Image[1] = LoadGameImage("Screens/MainGame/Hint-1.png", 6, false);
    for (int i = 0; i < PanelHintButtons; ++i)
        Hints[i] = CreateHintButton(Find<TGameObject>(MainPanel, "Hint-" + IntToString(i + 1)), i);
    PanelTools = Find<TGameObject>(MainPanel, "ToolsPanel");
    // The indices 0 and 1 are the values compared with CurrTool, and DrawTools relies on the same
    // order to place the frame.
    Tool[0] = CreateToolButton(Find<TGameObject>(PanelTools, "ToolHand"), "Screens/MainGame/reka-normal.png",
                               "Screens/MainGame/reka-over.png", 0);
    Tool[1] = CreateToolButton(Find<TGameObject>(PanelTools, "ToolHammer"), "Screens/MainGame/hak-normal.png",
                               "Screens/MainGame/hak-over.png", 1);
    ToolFrame = LoadGameImage("Screens/MainGame/frame.png", -1, false);
    return 0;
}

// The count is the number of stars that stay lit, not the number to put out.
int GamePanel::Stars_TurnOff(int count) { return Stars_Set(count); }

// Lights the first count stars and puts out the rest; a count outside 0 to 3 changes nothing.
// Going from 3 to 2 drops only the third star. A star that is already dark drops only if it was
// visibly flying in, and one still waiting to fly in is cancelled without a fall.
int GamePanel::Stars_Set(int count) {
    if (count < 0 || count > 3) return 0;
    for (int i = 0; i < count; ++i)
        if (Stars[i]) Stars[i]->Enable();
    for (int i = count; i < 3; ++i) {
        if (!Stars[i]) continue;
        int x = 0, y = 0;
        if (Stars[i]->isEnabled) {
            x = static_cast<int>(Stars[i]->DrawX);
            y = static_cast<int>(Stars[i]->DrawY);
            if (Game) Game->DropStar(x, y);
        } else if (TakeStarFlyIn(Stars[i].get(), x, y) && Game) {
            // Lost on its way in: it falls from where it was and never lights its place.
            Game->DropStar(x, y);
        }
        Stars[i]->Disable();
    }
    return 0;
}

int GamePanel::GetStars() {
    int lit = 0;
    for (const auto& star : Stars) lit += (star && star->isEnabled) ? 1 : 0;
    return lit;
}

int GamePanel::SetData(const std::shared_ptr<TLevel>& level) {
    for (int i = 0; i < PanelHintButtons; ++i) {
        auto& b = Hints[i];
        if (!b) continue;
        // With no level every slot is disabled, and a disabled slot is neither updated nor drawn.
        b->isDisabled = level && level->HintAvailableAtThisLevel[i] != 0 ? 0 : 1;
        b->isLoaded = level ? level->HintIsLoaded[i] : 0;
        // A slot loaded from the start shows its full picture without fading in.
        if (b->isLoaded != 0) b->FillP = 1.0f;
    }
    // Placed directly on the current tool, so the frame does not slide when a level opens.
    ToolPer = Game ? static_cast<float>(Game->CurrTool) : 0.0f;
    EachSet(Color, &TColorButton::Reset);
    return 0;
}

int GamePanel::DrawPicker() {
    EachSet(Color, &TColorButton::Draw);
    return 0;
}

int GamePanel::DrawHints() {
    EachSet(Hints, &THintButton::Draw);
    return 0;
}

int GamePanel::DrawTools() {
    EachSet(Tool, &TToolButton::Draw);
    if (!Tool[0] || !Tool[1] || !Tool[0]->Point || !Tool[1]->Point) return 0;
    SetColor(255, 255, 255);
    SetBlend(3);
    SetAlpha(PanelAlpha());
    SetRotation(0.0f);
    // The buttons were drawn at half scale, but the frame picture is drawn at its full size.
    SetScale(1.0f, 1.0f);
    const float x0 = Tool[0]->Point->DrawX, x1 = Tool[1]->Point->DrawX;
    // ToolPer runs from 0 at the first tool to 1 at the second: with points at 100 and 160, a
    // value of 0.5 puts the frame at 130. The height is the first tool's, so both tools must lie
    // in one row.
    DrawImage(ToolFrame, x0 + ToolPer * (x1 - x0), Tool[0]->Point->DrawY, 0);
    return 0;
}

// A panel whose object is hidden shows no widget and takes no click.
static bool PanelHidden() { return GamePanel::MainPanel && GamePanel::MainPanel->isEnabled == 0; }

int GamePanel::Draw() {
    if (!Game) return 0;
    if (ColorBoxImage)
        if (auto rgb = Game->GetCurrColorRGB()) ColorBoxImage->SetRGB(rgb->r, rgb->g, rgb->b);
    if (!PanelHidden()) {
        DrawPicker();
        DrawHints();
        DrawTools();
    }
    if (Mistakes && Game->CurrPacLevel) {
        // The number after the slash is one less than the limit: with a limit of 4, a first
        // mistake reads 1/3.
        const std::string text =
            txtMistakes + " " + IntToString(Game->CurrPacLevel->Mistakes) + "/" + IntToString(LevelMistakesToLose - 1);
        // Laid out again only when it changes.
        if (text != Mistakes->Text) Mistakes->SetText(text);
    }
    // The next drawing starts from the ordinary state.
    SetScale(1.0f, 1.0f);
    SetAlpha(1.0f);
    SetBlend(3);
    return 0;
}

int GamePanel::UpdateScreenPosition() {
    if (!MainPanel) return 0;
    const float h = static_cast<float>(GraphicsHeight());
    if (h <= 0.0f) return 0;
    // The width the picture takes at this window height. In a 1920 by 1080 window it is 1440,
    // which leaves 240 window pixels on each side, or about 170.7 of the picture's own units.
    const float s = h / 768.0f * 1024.0f;
    // The width of the strip beside the picture; none in a window narrower than the picture's
    // shape (resized so by the window system: the strips are then above and below it), and no
    // wider than the wide picture's strip in a window wider than it (the rest is a black bar).
    const float m = std::clamp((static_cast<float>(GraphicsWidth()) - s) / 2.0f * (1024.0f / s), 0.0f,
                               static_cast<float>(kEditorOffsetX));
    if (AppSettings::Stretched == 0) MainPanel->SetPosition(1024.0f + m, 0.0f);
    else if (AppSettings::Stretched == 1) MainPanel->SetPosition(1024.0f, 0.0f);
    // The board keeps clear of the card, which lies left of the panel's place.
    BoardAreaRight = MainPanel->GetX() + (Card ? Card->GetX() : 0.0f);
    return 0;
}

int GamePanel::UpdateColorPicker() {
    EachSet(Color, &TColorButton::Update);
    return 0;
}

int GamePanel::UpdateHints() {
    EachSet(Hints, &THintButton::Update);
    return 0;
}

int GamePanel::UpdateTools() {
    EachSet(Tool, &TToolButton::Update);
    // Follows the buttons' updates, so a tool picked in this frame starts the frame sliding at
    // once.
    ToolPer = Approach(ToolPer, Game ? static_cast<float>(Game->CurrTool) : 0.0f, kToolSlide);
    return 0;
}

int GamePanel::Update() {
    // Runs even while the panel is hidden, so BoardAreaRight keeps up with the window's size.
    UpdateScreenPosition();
    if (!PanelHidden()) {
        UpdateColorPicker();
        UpdateHints();
        UpdateTools();
    }
    if (!Game || Game->CurrState != 0 || !TakesInput()) return 0;
    if (ColorBox && ColorBox->isClicked()) Game->SetNextColor();
    if (MenuButton && MenuButton->isClicked()) {
        Mouse::Clear();
        Game->GoMenu();
    }
    if ((HelpButton && HelpButton->isClicked()) || KeyHit(KEY_F1)) {
        if (Game) Game->Navigator->ShowHelp();
    }
    return 0;
}

int GamePanel::Prepare() {
    EachSet(Color, &TColorButton::Prepare);
    return 0;
}

// Drops the references held in static members, which would otherwise outlive the game screen's
// objects. Update and Draw skip null widgets, so they can still be called before the next Setup.
void GamePanel::Reset() {
    MainPanel = Card = PanelStars = PanelColors = PanelHints = PanelTools = nullptr;
    BoardAreaRight = static_cast<float>(NumbersExtentStartX);
    MenuButton = HelpButton = ColorBox = nullptr;
    Stars = {};
    ColorBoxImage = nullptr;
    Color = {};
    Hints = {};
    Tool = {};
    ToolFrame = nullptr;
    ToolPer = 0.0f;
    Mistakes = nullptr;
    txtMistakes.clear();
    // These pictures belong to the button classes, not to single buttons, so emptying the arrays
    // above does not release them.
    TColorButton::PickerFrame = TColorButton::PickerFill = TColorButton::PickerTick = nullptr;
    TColorButton::PickerPickedFrame = nullptr;
    THintButton::Image = {};
}
