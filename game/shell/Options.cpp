/*
 * Ties the pop-up's widgets to the values in AppSettings. OnStart finds the widgets and sets each
 * knob from its volume; after that Interface turns clicks into actions, while Update makes the
 * buttons follow the settings and lets a held knob write its volume. A switch therefore never
 * touches its own buttons: it changes the state, and the next Update shows the result. Saving goes
 * through SaveAtEnd, which skips the write when SettingsFileIsCurrent finds nothing to change.
 * KeepUnreadableSettingsAside has to run after the settings are loaded and before the first save,
 * because its two flags decide whether that save may write.
 */
#include "game/shell/Options.h"

#include "engine/data/IniFile.h"
#include "engine/screen/Control.h"
#include "engine/window/Display.h"
#include "engine/system/Error.h"
#include "engine/data/Settings.h"
#include "engine/window/Mouse.h"
#include "game/progress/PlayerNotices.h"
#include "game/progress/Profile.h"
#include "game/progress/SaveFiles.h"
#include "game/puzzle/MainGame.h"
#include "game/shell/Credits.h"
#include "game/shell/InfoPopUp.h"
#include "game/shell/MainMenu.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/ScreenMaker.h"
#include "platform/Files.h"
#include "platform/Strings.h"

std::vector<std::string> OptionsSettings::ScreensWithMenuAndReplay = {"MainGame"};
int OptionsSettings::Allow_Widescreen_In_Window_Mode = 1;

void OptionsSettings::AddScreen(const std::shared_ptr<TAppScreen>& screen) {
    // Names are not checked for duplicates: SetProperButtonsGUI only asks whether one of them
    // matches, so a repeated name changes nothing.
    if (screen) ScreensWithMenuAndReplay.push_back(screen->name);
}

void OptionsSettings::Reset() {
    ScreensWithMenuAndReplay = {"MainGame"};
    Allow_Widescreen_In_Window_Mode = 1;
}

TOptionsPtr Options;

TOptionsPtr CreateAppOptionsPopUp() {
    auto options = MakeScreen<TOptions>("Options", "PopUps/Options/Options.AppPopUp");
    Control::AddToSaveList(options);
    return options;
}

namespace {

// A plain decimal number: sign, digits, one point, an exponent.
bool IsNumberText(const std::string& text) {
    // Walks the text once and accepts it only if the walk ends at its last character. "-1.50e3"
    // counts three digits and one exponent digit and passes; "5 px" stops after the 5 and fails.
    const std::string t = Trim(text);
    size_t i = 0, digits = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++digits;
    // Digits on either side of the point are enough: "5." and ".5" pass, while "." and "-" fail.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        size_t expDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++expDigits;
        // An exponent mark needs digits of its own, so "2e" and "2e+" are not numbers.
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

bool SameValue(const std::string& a, const std::string& b) {
    // The text comparison comes first and settles words and identical numbers. Only two real
    // numbers are then compared by value, so "0.5" equals "0.50", and the outcome never depends on
    // what the conversion makes of a word.
    if (EqualsNoCase(Trim(a), Trim(b))) return true;
    return IsNumberText(a) && IsNumberText(b) && StringToDouble(Trim(a)) == StringToDouble(Trim(b));
}

// The player's options file could not be read and was kept aside: the next save writes over it.
bool gSettingsSetAside = false;

}  // namespace

bool SettingsFileIsCurrent() {
    const std::string url = AppSettings::UserFileUrl();
    // With no data folder or no file there is nothing to compare: the answer is false, which sends
    // SaveAtEnd on to the write.
    if (AppDataFolder.empty() || FileType(url) != 1) return false;
    const TIniBlockList onDisk = LoadIniFile(url, FileKind::PlayerFile);
    // The wanted blocks are built from the settings as they are now, so a slider moved a moment
    // ago already counts as a difference.
    const TIniBlockList wanted{AppSettings::SaveData_Screen(), AppSettings::SaveData_Lang(),
                               AppSettings::SaveData_Volume(), AppSettings::SaveData_Other()};
    // The check runs one way only: each wanted block and value must be in the file, but extra
    // blocks or values there do not make it out of date. Of two blocks with the same name, the
    // first one is compared.
    for (const auto& block : wanted) {
        TIniBlockPtr found;
        for (const auto& b : onDisk)
            if (b && EqualsNoCase(b->name, block->name)) {
                found = b;
                break;
            }
        if (!found) return false;
        for (const auto& param : block->params) {
            bool present = false;
            for (const auto& q : found->params)
                if (q && EqualsNoCase(q->id, param->id)) {
                    present = true;
                    if (!SameValue(q->data, param->data)) return false;
                    break;
                }
            // A value missing from the file counts as a difference even if all the others match,
            // so a file lacking one setting is completed by the next save.
            if (!present) return false;
        }
    }
    return true;
}

void KeepUnreadableSettingsAside() {
    if (!AppSettings::UserFileUnreadable) return;
    CheckedFile unreadable;
    unreadable.unreadable = true;
    // An empty result means the file could not be moved aside. UserFileUnreadable then stays set,
    // and that is what keeps SaveAtEnd from writing over the player's file.
    if (SetFileAside(AppSettings::UserFileUrl(), &unreadable).empty()) {
        TellPlayer("Your options could not be read, nor kept aside: the game's own are used, and they are not saved.");
        return;
    }
    // Clearing this flag allows saving again; the second flag makes the next save skip the
    // comparison, which would have to read the unreadable file once more.
    AppSettings::UserFileUnreadable = false;
    gSettingsSetAside = true;
    TellPlayer("Your options could not be read: the game's own are used. The file was kept as it is.");
}

int TOptions::SaveAtEnd() {
    // Nothing was read yet (an exit before the settings were loaded): nothing to write; nor over
    // a file that could not be read nor kept aside (the player was told).
    if (!AppSettings::Loaded || AppSettings::UserFileUnreadable) return 0;
    // (A file kept aside is not read again: written over.)
    if (!gSettingsSetAside && SettingsFileIsCurrent()) return 0;
    // On failure gSettingsSetAside keeps its value, so a later attempt still writes without
    // comparing first.
    if (!AppSettings::SaveData()) return -1;
    gSettingsSetAside = false;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Sliders

float SliderKnobX(int trackWidth, int knobWidth, float volume) {
    // The knob's left edge travels over the track less the knob's own width. A track of 200 and a
    // knob of 20 give 180, so volume 0.5 puts the knob at 90. The volume is not limited here: one
    // outside 0 to 1 would place the knob outside the track.
    const int range = trackWidth - knobWidth;
    if (range <= 0) return 0.0f;
    return static_cast<float>(range) * volume;
}

void MoveSliderKnob(float& knobX, float dx, int trackWidth, int knobWidth, float& volume) {
    const int range = trackWidth - knobWidth;
    if (range <= 0) {
        // No room to slide: dividing by the range would store a volume that is not a number.
        knobX = 0.0f;
        return;
    }
    // The position is limited before the volume is worked out, which keeps the volume within 0 to
    // 1. With a range of 180, a knob at 170 moved by 30 reaches 200, is held at 180 and gives
    // volume 1.
    knobX += dx;
    if (knobX < 0.0f) knobX = 0.0f;
    if (knobX > static_cast<float>(range)) knobX = static_cast<float>(range);
    volume = knobX / static_cast<float>(range);
}

namespace {

// Shows (enables) or hides (disables) a widget, touching it only when that changes something.
void SetShown(const TGameObjectPtr& object, bool shown) {
    if (!object) return;
    if (shown && object->isEnabled == 0) object->Enable();
    if (!shown && object->isEnabled != 0) object->Disable();
}

// The pair follows a setting: element 0 shows for 1, element 1 for 0; another value leaves the
// pair as it is.
void ShowPair(const std::array<TUIButtonPtr, 2>& pair, int value) {
    if (value != 0 && value != 1) return;
    SetShown(pair[0], value == 1);
    SetShown(pair[1], value == 0);
}

bool PairClicked(const std::array<TUIButtonPtr, 2>& pair) {
    // Both are asked, so that each click test runs as the engine expects.
    const bool first = pair[0] && pair[0]->isClicked() != 0;
    const bool second = pair[1] && pair[1]->isClicked() != 0;
    return first || second;
}

bool Clicked(const TUIButtonPtr& button) { return button && button->isClicked() != 0; }

void UpdateSlider(const TUIImagePtr& knob, const TUIOverBoxPtr& track, float& volume) {
    if (!knob || !track) return;
    // The knob's position is read back each frame and moved by the mouse's step, so no starting
    // point of the drag has to be kept.
    float x = knob->GetX();
    MoveSliderKnob(x, Mouse::vx, track->Width, knob->GetWidth(), volume);
    knob->SetX(x);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TOptions

int TOptions::OnStart() {
    MainPanel = FindObjectInd(1);
    // Leaving here keeps all the widget pointers below empty. The click, show and slider helpers
    // accept empty pointers, so Update and Interface can still run.
    if (!MainPanel) {
        Error("Options object not initialized! Are you sure the method LOAD() was executed first?", Here());
        return 0;
    }
    MusicSliderBox = FindAs<TUIOverBox>(*this, 6);
    MusicSlider = FindAs<TUIImage>(*this, 7);
    SoundSliderBox = FindAs<TUIOverBox>(*this, 8);
    SoundSlider = FindAs<TUIImage>(*this, 10);
    // The only place where a volume sets a knob; from then on the knob sets the volume. Both
    // widgets are needed, since the position depends on both widths.
    if (MusicSlider && MusicSliderBox)
        MusicSlider->SetX(SliderKnobX(MusicSliderBox->Width, MusicSlider->GetWidth(), AppSettings::MusicVolume));
    if (SoundSlider && SoundSliderBox)
        SoundSlider->SetX(SliderKnobX(SoundSliderBox->Width, SoundSlider->GetWidth(), AppSettings::SoundVolume));
    ButtonOk = FindAs<TUIButton>(*this, 101);
    ButtonCredits = FindAs<TUIButton>(*this, 102);
    ButtonMenu = FindAs<TUIButton>(*this, 104);
    ButtonReplay = FindAs<TUIButton>(*this, 103);
    ButtonFullScreen = {FindAs<TUIButton>(*this, 210), FindAs<TUIButton>(*this, 211)};
    ButtonCustomCursor = {FindAs<TUIButton>(*this, 220), FindAs<TUIButton>(*this, 221)};
    ButtonWideSCreen = {FindAs<TUIButton>(*this, 230), FindAs<TUIButton>(*this, 231)};
    WideScreenText = FindAs<TUIText>(*this, 13);
    return 0;
}

int TOptions::Update() {
    UpdateOptionsGUI();
    UpdateSliders();
    return 0;
}

int TOptions::Interface() {
    // The engine may run this twice in a frame; every action clears the click first, so it
    // happens once.
    if (Clicked(ButtonOk)) {
        Mouse::Clear();
        Action_Ok();
    }
    if (Clicked(ButtonCredits)) {
        Mouse::Clear();
        Action_Credits();
    }
    if (Clicked(ButtonMenu)) {
        Mouse::Clear();
        Action_Menu();
    }
    if (Clicked(ButtonReplay)) {
        Mouse::Clear();
        Action_Replay();
    }
    if (PairClicked(ButtonFullScreen)) {
        // A switch is a toggle, so the same click seen twice would undo itself. Clearing the mouse
        // before the function can run again prevents that.
        SwitchFullScreen();
        Mouse::Clear();
    }
    if (PairClicked(ButtonCustomCursor)) {
        SwitchCustomCursor();
        Mouse::Clear();
    }
    if (PairClicked(ButtonWideSCreen)) {
        SwitchWideScreen();
        Mouse::Clear();
    }
    return 0;
}

int TOptions::UpdateMusicSlider() {
    UpdateSlider(MusicSlider, MusicSliderBox, AppSettings::MusicVolume);
    return 0;
}

int TOptions::UpdateSoundSlider() {
    UpdateSlider(SoundSlider, SoundSliderBox, AppSettings::SoundVolume);
    return 0;
}

int TOptions::UpdateSliders() {
    if (Holded) {
        // The knob stays held until the left button is released, even if the pointer leaves it.
        // While one is held the function returns early, so the other knob cannot be taken during
        // the drag.
        if (Mouse::LeftHolded == 0) Holded = nullptr;
        else if (Holded == MusicSlider) UpdateMusicSlider();
        else if (Holded == SoundSlider) UpdateSoundSlider();
        return 0;
    }
    // The knob the mouse took starts to move in the next frame.
    if (CurrHoldedObject && MusicSlider && CurrHoldedObject == MusicSlider) Holded = MusicSlider;
    if (CurrHoldedObject && SoundSlider && CurrHoldedObject == SoundSlider) Holded = SoundSlider;
    return 0;
}

int TOptions::UpdateOptionsGUI() {
    ShowPair(ButtonFullScreen, AppSettings::FullScreen);
    ShowPair(ButtonCustomCursor, AppSettings::CustomCursor);
    // In a window with the permission at 0, the pair and its label are hidden. Otherwise the pair
    // shows the reverse of Stretched: 0 becomes 1 and shows element 0, 1 becomes 0 and shows
    // element 1, and any other value becomes -1, which ShowPair ignores.
    if (Allow_Widescreen_In_Window_Mode == 1 || AppSettings::FullScreen == 1) {
        SetShown(WideScreenText, true);
        // Wide screen is on while the picture is not stretched.
        ShowPair(ButtonWideSCreen, AppSettings::Stretched == 0 ? 1 : AppSettings::Stretched == 1 ? 0 : -1);
    } else {
        SetShown(ButtonWideSCreen[0], false);
        SetShown(ButtonWideSCreen[1], false);
        SetShown(WideScreenText, false);
    }
    return 0;
}

int TOptions::SwitchFullScreen() {
    // Unlike the other two switches, this one stores no setting itself and leaves the whole change
    // to the call.
    GraphicsSwitchFullScreen();
    return 0;
}

int TOptions::SwitchCustomCursor() {
    AppSettings::CustomCursor = AppSettings::CustomCursor == 0 ? 1 : 0;
    return 0;
}

int TOptions::SwitchWideScreen() {
    // Any value other than 0 turns into 0, so one click brings an odd value back into range. The
    // setting is stored before the graphics are set up again, so that the set-up finds the new
    // value.
    AppSettings::Stretched = AppSettings::Stretched == 0 ? 1 : 0;
    AppInitGraphics();
    return 0;
}

int TOptions::Action_Ok() {
    // This only starts the hide animation. The settings are saved at once, without waiting for the
    // pop-up to close.
    StartHiding();
    SaveAtEnd();
    return 0;
}

int TOptions::Action_Credits() {
    StartCredits();
    return 0;
}

int TOptions::Action_Menu() {
    GoToScreen(MainMenu, nullptr);
    return 0;
}

int TOptions::Action_Replay() {
    // The level restarts only through the yes callback; the no answer runs an empty function and
    // leaves the options open.
    ShowInfo(GetTxt(11), 0, &TOptions::ReplayYes, &EmptyFunction);
    return 0;
}

void TOptions::ReplayYes() { GoToScreen(Game, RestartCurrPlayerLevel); }

int TOptions::SetProperButtonsGUI() {
    // Both buttons are hidden first and shown again on a match, because the screen under the
    // pop-up can differ from one showing to the next.
    SetShown(ButtonMenu, false);
    SetShown(ButtonReplay, false);
    for (const std::string& screen : ScreensWithMenuAndReplay)
        if (Control::isScreen(screen)) {
            SetShown(ButtonMenu, true);
            SetShown(ButtonReplay, true);
        }
    return 0;
}

int TOptions::OnShow() {
    TPanelPopUp::OnShow();
    SetProperButtonsGUI();
    return 0;
}
