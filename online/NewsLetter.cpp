/*
 * Runs the sign-up window as a nested, blocking loop: mainloop resets the window through prepare,
 * then ownLoopFrame runs one step and draws the result until the fade out has finished. Loading
 * turns the block file into layout values and a widget list, which the drawing, input and state
 * methods share. Two fields steer the rest: dAlpha at 0 means the window is closing and shuts
 * input off, and a nonzero InfoWaitTime means a message is up and holds input back. A button press
 * ends in one of the go methods, which set the saved state before saveAndClose writes it and
 * starts the fade.
 */
#include "online/NewsLetter.h"

#include <utility>

#include "engine/media/SoundManager.h"
#include "engine/screen/AppScreen.h"
#include "engine/screen/Console.h"
#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/basics/Basics.h"
#include "engine/window/Display.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "engine/window/Mouse.h"
#include "online/EnBlock.h"
#include "online/Launcher.h"
#include "online/NewsletterSender.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Maths.h"
#include "platform/Strings.h"

TNewsLetterPtr NewsLetter;

namespace {

constexpr int kInfoMs = 4000;
constexpr int kBlinkMs = 500;
constexpr size_t kMaxEntry = 256;  // characters of an entry

// n counts from 0. A line past the end reads as empty, so a short text file gives blank labels
// instead of an out-of-range access.
std::string Line(const std::vector<std::string>& lines, size_t n) { return n < lines.size() ? lines[n] : ""; }

// Byte offsets at which the characters of a UTF-8 text begin.
std::vector<size_t> CharacterStarts(const std::string& text) {
    // A byte whose top two bits are 10 continues a character; any other byte begins one. "aé" is
    // the bytes 61 C3 A9 and gives the offsets 0 and 1, so the list's size is also the number of
    // characters.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// Erases from the start of the last character, so a character of several bytes goes whole and the
// text stays valid UTF-8. An empty text is left alone.
void DropLastCharacter(std::string& text) {
    const std::vector<size_t> starts = CharacterStarts(text);
    if (!starts.empty()) text.erase(starts.back());
}

// The text with its first character upper-cased.
std::string FirstUpper(const std::string& text) {
    const std::vector<size_t> starts = CharacterStarts(text);
    if (starts.empty()) return text;
    // The end of the first character in bytes: 2 for "élan". The text is put together anew, since
    // the upper-case form may take a different number of bytes.
    const size_t end = starts.size() > 1 ? starts[1] : text.size();
    return UpperUnicode(text.substr(0, end)) + text.substr(end);
}

}  // namespace

TNewsLetter::TNewsLetter() { id = "NewsLetter"; }

int NewsLetterSwitch(const std::string& dataFolder) {
    const int kind = FileType(dataFolder + "newsletter");
    if (kind == 0) return 0;
    // The first "SETTINGS" block decides and later ones are not looked at; a file without such a
    // block counts as switched off.
    for (const TEnBlockPtr& block : LoadEnBlockFile(dataFolder + "newsletter/newsletter.dat"))
        if (block && block->name == "SETTINGS") return NewsletterServerIsReal(block->GetParam("Server")) ? kind : 0;
    return 0;
}

int TNewsLetter::setup() {
    if (allreadyloaded == 0) {
        // Set before loading, so the files are read once even when something in them is missing.
        // Reload calls LoadStuff directly and does not depend on this flag.
        allreadyloaded = 1;
        LoadStuff();
    }
    return 0;
}

int TNewsLetter::Reload() { return LoadStuff(); }

int TNewsLetter::LoadStuff() {
    const std::string folder = bDir + "newsletter/";
    panel = LoadImage(folder + "panel.png");
    if (panel) {
        MidHandleImage(panel);
    } else {
        // A missing panel picture is reported and loading goes on; _drawPanel tests for the null
        // image.
        ErrorNoFile(folder + "panel.png", Here());
    }
    // The texts are read before the blocks, so TextArray is already filled when the widgets are
    // created.
    _SetupTexts();
    const std::vector<TEnBlockPtr> blocks = LoadEnBlockFile(folder + "newsletter.dat");
    // Emptied first, or a reload would add a second set of widgets to the old one.
    guiObjects.clear();
    for (const TEnBlockPtr& block : blocks) {
        if (!block) continue;
        if (block->name == "SETTINGS") {
            _SetupSettings(*block);
        } else {
            // A null result is stored too, so code that walks guiObjects has to test each entry.
            guiObjects.push_back(CreateNLObj(*block));
        }
    }
    return 0;
}

int TNewsLetter::_SetupTexts() {
    const std::string url = bDir + "newsletter/newsletter.txt";
    TextArray = LoadTextLines(url);
    if (!TextArray.empty() && TextArray.size() < 10)
        Error(url + " holds " + IntToString(static_cast<int64_t>(TextArray.size())) +
                  " lines; the missing ones read as empty",
              Here());
    txtName = Line(TextArray, 2);
    txtMail = Line(TextArray, 3);
    txtInvalidAdress = Line(TextArray, 8);
    txtNotSent = Line(TextArray, 9);
    return 0;
}

namespace {

// The settings' whole numbers, each with its key.
constexpr std::pair<int TNewsLetter::*, const char*> kWholeSettings[] = {
    {&TNewsLetter::OverR, "Over_Red"}, {&TNewsLetter::overG, "Over_Green"}, {&TNewsLetter::overB, "Over_Blue"},
    {&TNewsLetter::red, "RGB_Red"},    {&TNewsLetter::green, "RGB_Green"},  {&TNewsLetter::blue, "RGB_Blue"},
    {&TNewsLetter::rr, "RectRGB_Red"}, {&TNewsLetter::gg, "RectRGB_Green"}, {&TNewsLetter::bb, "RectRGB_Blue"},
};
// The sizes and the panel's offset: whole numbers in the file, kept as floats.
constexpr std::pair<float TNewsLetter::*, const char*> kSizeSettings[] = {
    {&TNewsLetter::PanelX, "PanelX"},
    {&TNewsLetter::PanelY, "PanelY"},
    {&TNewsLetter::XDist, "XDist"},
    {&TNewsLetter::RectWidth, "RectWidth"},
    {&TNewsLetter::RectHeight, "RectHeight"},
    {&TNewsLetter::CurWidth, "CursorWidth"},
    {&TNewsLetter::CurHeight, "CursorHeight"},
};

}  // namespace

int TNewsLetter::_SetupSettings(const TEnBlock& block) {
    for (const auto& [field, key] : kWholeSettings) this->*field = block.GetParamInt(key);
    // This loop has to run before the field positions below, which add PanelX and PanelY: a PanelX
    // of 20 and a "NameX" of 380 put the name field at 400. The positions are assigned afresh, so
    // a reload does not add the offset twice.
    for (const auto& [field, key] : kSizeSettings) this->*field = static_cast<float>(block.GetParamInt(key));
    // The fields stand at offsets from the panel.
    NameX = PanelX + static_cast<float>(block.GetParamInt("NameX"));
    NameY = PanelY + static_cast<float>(block.GetParamInt("NameY"));
    MailX = PanelX + static_cast<float>(block.GetParamInt("MailX"));
    MailY = PanelY + static_cast<float>(block.GetParamInt("MailY"));
    FontUrl = IntToString(block.GetParamInt("Font"));
    PanelScale = block.GetParamFloat("PanelScale");
    MacList = block.GetParam("MacList");
    PCList = block.GetParam("PCList");
    entryFont = NewsLetterFont(block.GetParam("FontUrl"), block.GetParamInt("FontSize"));
    // The server is configuration; without one the sign-up goes to the address the game ships,
    // which never resolves.
    const std::string server = block.GetParam("Server");
    NewsletterServer = server.empty() ? NewsletterDefaultServer : server;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int TNewsLetter::draw() {
    // Later calls paint over earlier ones: the message covers the panel, the widgets and the
    // entries, and the cursor comes last.
    _drawBack();
    _drawPanel();
    _drawGui();
    _drawEntry();
    _DrawInfo();
    // The game's own cursor, when it is on, is drawn here as on every other screen.
    _drawMouse();
    return 0;
}

int TNewsLetter::_drawBack() {
    // The game screen, under the window.
    if (auto game = Control::GetScreenById("GameScreen")) game->Drawing();
    // The dimming follows the window's alpha, so the game screen darkens and clears together with
    // the fade.
    SetPlainDrawState(0, 0, 0, alpha * 0.5f);
    DrawRect(-1000.0f, 0.0f, 5000.0f, 768.0f);
    return 0;
}

int TNewsLetter::_drawPanel() {
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetScale(PanelScale, PanelScale);
    if (panel) DrawImage(panel, 512.0f + PanelX, 384.0f + PanelY, 0);
    // The scale stays in force for later drawing, so without this reset the widgets would be drawn
    // at the panel's scale.
    SetScale(1.0f, 1.0f);
    SetAlpha(alpha);
    SetRotation(0.0f);
    return 0;
}

int TNewsLetter::_drawGui() {
    for (const TNLObjPtr& widget : guiObjects)
        if (widget) widget->draw();
    return 0;
}

int TNewsLetter::_DrawRectangle(int x, int y, int w, int h) {
    // The frame stands 2 pixels outside the given rectangle, as four bars 1 pixel thick. For x =
    // 100 and w = 300 the left bar is at 98 and the right one at 98 + 304 = 402.
    const float x1 = static_cast<float>(x - 2), y1 = static_cast<float>(y - 2);
    const float w1 = static_cast<float>(w + 4), h1 = static_cast<float>(h + 4);
    DrawRect(x1, y1, w1, 1.0f);
    DrawRect(x1 + w1, y1, 1.0f, h1);
    DrawRect(x1, y1 + h1, w1, 1.0f);
    DrawRect(x1, y1, 1.0f, h1);
    return 0;
}

std::string TNewsLetter::CutEntry(const std::string& text) {
    // Widths are measured in the current font, so the caller must set entryFont first, as
    // _drawEntry does.
    if (TextWidth(text) < maxWidth) return text;
    // The shortest tail at least maxWidth wide: the one before the first narrower tail.
    const std::vector<size_t> starts = CharacterStarts(text);
    // Cuts whole characters from the front. With 25 characters 10 wide each and maxWidth 200, the
    // tail of 19 (190) is the first narrower one, so the 20 characters before that cut are
    // returned, 200 wide.
    for (size_t i = 1; i < starts.size(); ++i)
        if (TextWidth(text.substr(starts[i])) < maxWidth) return text.substr(starts[i - 1]);
    // Reached when no tail is narrower than maxWidth, for example a single very wide character:
    // the last character is still shown.
    return starts.empty() ? text : text.substr(starts.back());
}

int TNewsLetter::_drawEntry() {
    SetScale(1.0f, 1.0f);
    SetImageFont(entryFont);
    SetColor(rr, gg, bb);
    SetAlpha(alpha * 0.75f);
    _DrawRectangle(static_cast<int>(NameX + XDist), static_cast<int>(NameY), static_cast<int>(RectWidth),
                   static_cast<int>(RectHeight));
    _DrawRectangle(static_cast<int>(MailX + XDist), static_cast<int>(MailY), static_cast<int>(RectWidth),
                   static_cast<int>(RectHeight));
    SetAlpha(alpha);
    SetColor(red, green, blue);
    // Labels are right-aligned against their field: with NameX 380, XDist 8 and a label 60 wide,
    // the text runs from 312 to 372.
    DrawText(txtName, NameX - XDist - static_cast<float>(TextWidth(txtName)), NameY);
    DrawText(txtMail, MailX - XDist - static_cast<float>(TextWidth(txtMail)), MailY);
    const std::string name = CutEntry(NameEntry);
    const std::string mail = CutEntry(MailEntry);
    DrawText(name, NameX + XDist, NameY);
    DrawText(mail, MailX + XDist, MailY);
    // The cursor block stands after the cut text, not the full entry, so it stays by the visible
    // end of a long entry.
    if (switch_ != 0) {
        if (activeN == 0) {
            DrawRect(NameX + XDist + static_cast<float>(TextWidth(name)), NameY, CurWidth, CurHeight);
        } else {
            DrawRect(MailX + XDist + static_cast<float>(TextWidth(mail)), MailY, CurWidth, CurHeight);
        }
    }
    return 0;
}

int TNewsLetter::_DrawInfo() {
    if (InfoA == 0.0f) return 0;
    // Multiplied by the window's alpha as well, so a message still showing fades out with the
    // window.
    SetPlainDrawState(0, 0, 0, InfoA * 0.7f * alpha);
    DrawRect(-200.0f, 330.0f, 2000.0f, 100.0f);
    SetColor(255, 255, 255);
    SetAlpha(InfoA * alpha);
    // Half the text's size, to centre it on (512, 380), the middle of the band from 330 to 430.
    // The font is the one _drawEntry set just before.
    const int w = TextWidth(InfoText) / 2;
    const int h = TextHeight(InfoText) / 2;
    DrawText(InfoText, static_cast<float>(512 - w), static_cast<float>(380 - h));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Updating

int TNewsLetter::update() {
    // Comes first because it refreshes the clock and the mouse that the steps below read, and
    // because it can end the program, after which the rest is skipped.
    _updateSystemBasic();
    if (Control::isEnded) return 0;
    _updateAlpha();
    // Once closing, the window takes no more input: a button pressed while it fades out would
    // act a second time (LATER, then SIGNUP, would still send).
    if (!isClosing()) {
        _updateSwitch();
        _updateGUI();
    }
    // Must follow the input steps. A click that dismisses a message clears InfoWaitTime here,
    // after _updateGUI has already ignored that click; run earlier, the same click could also
    // press a button beneath.
    _UpdateInfo();
    return 0;
}

int TNewsLetter::_updateSystemBasic() {
    UpdateDelta();
    Mouse::Update();
    UpdateAppMillisecs();
    AppSoundManager::Update();
    if (KeyDown(KEY_LSYS) && KeyHit(KEY_F)) GraphicsSwitchFullScreen();
    const bool altF4 = KeyDown(KEY_LALT) && KeyHit(KEY_F4);
    const bool commandQ = KeyDown(KEY_LSYS) && KeyHit(KEY_Q);
    if (AppTerminate() || altF4 || commandQ) {
        // The normal end: the save-at-end list keeps the player's progress and the settings.
        BeforeExitHook();
        AppEnd();
    }
    return 0;
}

int TNewsLetter::_updateSwitch() {
    if (InfoWaitTime != 0) return 0;
    // The cursor toggles about every 500 ms, so a full blink takes about a second: after a toggle
    // at 1200 the next comes once the clock is past 1700.
    if (AppMilliSecs() > switchtime) {
        switchtime = AppMilliSecs() + kBlinkMs;
        switch_ = switch_ == 0 ? 1 : 0;
    }
    // Bound before the field can change, so this frame's character goes to the field that was
    // active when the frame began.
    std::string& entry = activeN == 0 ? NameEntry : MailEntry;
    const int c = GetChar();
    // 8 is Backspace; 13 (Enter) and 9 (Tab) move to the other field, and Enter does not send the
    // form.
    if (c == 8) {
        DropLastCharacter(entry);
    } else if (c == 13 || c == 9) {
        activeN = activeN == 0 ? 1 : 0;
    } else if (c >= 32 && c != 127) {
        // Other control characters (Escape among them) are not part of a name or an address.
        if (CharacterStarts(entry).size() < kMaxEntry) {
            AppendUtf8(entry, static_cast<char32_t>(c));
            if (activeN == 0) entry = FirstUpper(entry);
        }
    }
    // The click areas below are measured from the labels, so the font they are drawn in must be
    // set.
    SetImageFont(entryFont);
    if (Mouse::LeftPressed != 0) {
        const int hb = TextHeight("B");
        const int wName = TextWidth(txtName);
        // The area starts at the label's left edge and ends at NameX + XDist + 250, so a click on
        // the label picks the field too. With NameX 380, XDist 8 and a label 60 wide it runs from
        // 312 to 638.
        if (Mouse::InRect(TruncToInt(NameX - XDist - static_cast<float>(wName)), TruncToInt(NameY),
                          TruncToInt(static_cast<float>(wName) + 2.0f * XDist + 250.0f), hb) != 0)
            activeN = 0;
        const int wMail = TextWidth(txtMail);
        if (Mouse::InRect(TruncToInt(MailX - XDist - static_cast<float>(wMail)), TruncToInt(MailY),
                          TruncToInt(static_cast<float>(wMail) + 2.0f * XDist + 250.0f), hb) != 0)
            activeN = 1;
    }
    // Refreshed before _updateGUI runs in the same frame. An e-mail entry is enough to make the
    // button active; the name may stay empty.
    StateObject("signup", 1, MailEntry.empty() ? 0 : 1);
    return 0;
}

int TNewsLetter::_updateGUI() {
    if (InfoWaitTime != 0) return 0;
    // A copy: a developer reload may replace the list.
    const std::vector<TNLObjPtr> widgets = guiObjects;
    for (const TNLObjPtr& widget : widgets) {
        // The cast gives null for widgets of other kinds and for null entries alike.
        auto button = std::dynamic_pointer_cast<TNLButton>(widget);
        if (!button) continue;
        button->update();
        // The closing and ended tests are repeated for each button, since an earlier one in this
        // pass may have closed the window or ended the program. The ids below are compared
        // exactly, while StateObject ignores letter case.
        if (button->isOver == 0 || Mouse::LeftPressed == 0 || isClosing() || Control::isEnded) continue;
        if (button->id == "LATER") {
            goLater();
        } else if (button->id == "SIGNUP") {
            goSignUp();
        } else if (button->id == "DONTSHOW") {
            goDontShow();
        }
    }
    return 0;
}

int TNewsLetter::_UpdateInfo() {
    // Any press ends the message early. The press that started a sign-up must be cleared before
    // this point, as goSignUp does, or the message it raised would end in the same frame.
    if (Mouse::LeftPressed != 0) InfoWaitTime = 0;
    dInfoA = InfoWaitTime != 0 ? 1.0f : 0.0f;
    MoveTowardTarget(InfoA, dInfoA, 0.05f);
    // A message raised at 10000 ends once the clock passes 14000. From then on input is taken
    // again, while the line is still fading out.
    if (InfoWaitTime != 0 && AppMilliSecs() > InfoWaitTime) InfoWaitTime = 0;
    return 0;
}

int TNewsLetter::StateObject(const std::string& widgetId, int visible, int active) {
    for (const TNLObjPtr& widget : guiObjects) {
        if (widget && EqualsNoCase(widget->id, widgetId)) {
            widget->isVisible = visible;
            widget->isActive = active;
        }
    }
    return 0;
}

int TNewsLetter::ShowNewsLetterInfo(const std::string& text) {
    InfoWaitTime = AppMilliSecs() + kInfoMs;
    InfoText = text;
    // Back to 0 so that a new message fades in from nothing even when it replaces one still on
    // show.
    InfoA = 0.0f;
    dInfoA = 1.0f;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Showing

int TNewsLetter::prepare() {
    alpha = 0.0f;
    // Must not be 0 here: isClosing would be true from the start and mainloop would leave with the
    // window still invisible.
    dAlpha = 1.0f;
    // Before the StateObject calls below, which act on the loaded widgets and would find none on a
    // first showing.
    setup();
    // The same window object serves every showing, so an earlier sign-up's 1 would otherwise be
    // returned again.
    rezultat = 0;
    ++Newsletter_IleRazy;
    StateObject("DONTSHOW", 0, 0);
    // The count has already been raised for this showing: a stored 2 becomes 3 and brings the
    // button up.
    if (Newsletter_IleRazy >= 3) StateObject("DONTSHOW", 1, 1);
    FlushKeys();
    _prepareDelta();
    return 0;
}

bool TNewsLetter::ownLoopFrame(int (TNewsLetter::*step)()) {
    if (Control::BeginOwnLoopFrame() != 0) return false;
    Cls();
    (this->*step)();
    // The step may have ended the program, for example on a quit request; the frame is then not
    // drawn.
    if (Control::isEnded) return false;
    draw();
    FlipAndClear();
    return true;
}

int TNewsLetter::mainloop() {
    prepare();
    for (;;) {
        if (!ownLoopFrame(&TNewsLetter::update)) break;
        if (CheatsOn && KeyDown(KEY_LALT) && KeyHit(KEY_L)) Reload();
        // Both are tested because alpha is also 0 at the start of the fade in, when dAlpha is 1.
        if (alpha == 0.0f && dAlpha == 0.0f) break;
    }
    FlushKeys();
    return rezultat;
}

int TNewsLetter::goSignUp() {
    FlushKeys();
    FlushMouse();
    Mouse::Clear();
    // The window stays drawn while the request waits; a close request gives the request up.
    auto wait = [this]() { return ownLoopFrame(&TNewsLetter::_updateSystemBasic); };
    // Runs inside an update already under way, with frames of its own. Their step is only the
    // system step, so neither typing nor buttons act and a second request cannot start from here.
    const TNewsletterAnswer answer = SendToNewsletter(NameEntry, MailEntry, MacList, wait);
    // Presses made while waiting are not taken as presses on the window.
    Mouse::Clear();
    // When the program ended during the wait, the answer is dropped: no message, and no change to
    // the saved state.
    if (Control::isEnded) return 0;
    switch (answer.outcome) {
        case TNewsletterOutcome::InvalidAddress: ShowNewsLetterInfo(txtInvalidAdress); break;
        // No message for this outcome; the window stays open with its entries as they were.
        case TNewsletterOutcome::TooFast: break;
        case TNewsletterOutcome::Failed:
            // Nothing is known to have reached the server: the player may try again.
            ShowNewsLetterInfo(txtNotSent);
            break;
        case TNewsletterOutcome::SignedUp:
            // The flags are set before saveAndClose, which writes the state; set after it, they
            // would miss that save.
            rezultat = 1;
            Newsletter_NiePokazujWiecej = 1;
            Newsletter_Zapisany = 1;
            saveAndClose();
            break;
    }
    _prepareDelta();
    return 0;
}

int TNewsLetter::goLater() {
    // The play time is zeroed before the save, so the stored state also starts counting anew.
    Newsletter_Seconds = 0;
    Newsletter_Minutes = 0;
    return saveAndClose();
}

int TNewsLetter::goDontShow() {
    Newsletter_NiePokazujWiecej = 1;
    return saveAndClose();
}

int TNewsLetter::saveAndClose() {
    SaveNewsLetter();
    // Closes the window to input at once, while alpha still has to fall; mainloop returns when it
    // reaches 0.
    dAlpha = 0.0f;
    return 0;
}
