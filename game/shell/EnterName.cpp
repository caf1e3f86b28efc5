#include "game/shell/EnterName.h"

#include "game/progress/PlayerNames.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/PopUpWidgets.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScreenMaker.h"
#include "platform/Input.h"
#include "platform/Strings.h"

TEnterNamePtr EnterName;

namespace {

constexpr int PanelId = 1, CursorId = 4, EnterId = 5, ErrorId = 6, OkId = 103, CancelId = 104;
// The notice's lines of the pop-up's text file: the name is taken; a character was refused, for
// no font here can draw it, or for it would show nothing where it stands.
constexpr int TakenLine = 2, UndrawableLine = 5, ShowsNothingLine = 6;

}  // namespace

int TEnterName::OnStart() {
    CentPoint = FindObjectInd(PanelId);
    OkButton = FindAs<TUIButton>(*this, OkId);
    CancelButton = FindAs<TUIButton>(*this, CancelId);
    Cursor = FindAs<TUIImage>(*this, CursorId);
    Enter = FindAs<TUIText>(*this, EnterId);
    ErrorText = FindAs<TUIText>(*this, ErrorId);
    Updating();
    return 0;
}

int TEnterName::Update() {
    UpdateCheck();
    UpdateEntering();
    return 0;
}

int TEnterName::Interface() {
    if (isEnabledClick(*this, OkButton)) GoOk();
    if (isEnabledClick(*this, CancelButton)) GoCancel();
    return 0;
}

int TEnterName::UpdateCheck() {
    SetEnabled(OkButton, true);
    SetEnabled(CancelButton, true);
    SetEnabled(ErrorText, false);
    SetEnabled(OkButton, isPlayerNameShown(_entry) && !PlayerNameKey(_entry).empty());
    if (isPlayerNameTaken(_entry, Names, EditedName)) {
        SetEnabled(ErrorText, true);
        SetEnabled(OkButton, false);
    }
    // A character refused: said until the next key is taken (it is what the player looks for).
    if (_refusedLine != 0) SetEnabled(ErrorText, true);
    _showNotice(_refusedLine != 0 ? _refusedLine : TakenLine);
    return 0;
}

void TEnterName::_showNotice(int line) {
    if (!ErrorText || line == _noticeLine) return;
    _noticeLine = line;
    ErrorText->SetText(GetTxt(line));
}

int TEnterName::UpdateEntering() {
    const int code = GetChar();
    if (code != 0) _refusedLine = 0;
    switch (code) {
        case 0: break;
        case KEY_BACKSPACE: {
            std::u32string text = Utf8ToUtf32(_entry);
            if (!text.empty()) {
                text.pop_back();
                _entry = Utf32ToUtf8(text);
                _showEntry();
            }
            break;
        }
        case KEY_ENTER:
            if (OkButton && OkButton->isEnabled != 0) GoOk();
            break;
        case KEY_ESCAPE:
            if (CancelButton && CancelButton->isEnabled != 0) GoCancel();
            break;
        default:
            if (Utf8Length(_entry) >= static_cast<size_t>(MaxCharacters)) break;
            if (isPlayerNameCharacterAfter(_entry, code)) {
                // (Drawn as the box every such character shares, it would make names look alike.)
                if (!isPlayerNameDrawable(code)) {
                    _refusedLine = UndrawableLine;
                    break;
                }
                std::string typed;
                AppendUtf8(typed, static_cast<char32_t>(code));
                _entry += AutoUpperCase == 1 ? UpperUnicode(typed) : typed;
                _showEntry();
            } else if (code > 32 && code != 127) {
                // A character that shows nothing where it stands (a space and the control keys are
                // passed over without a word, as ever).
                _refusedLine = ShowsNothingLine;
            }
            break;
    }
    // The caret just after the last character of the (centred) entry.
    if (Cursor && Enter && Cursor->CurrState && Cursor->CurrState->dim) {
        const float end = _entry.empty() ? 0.0f : Enter->GetTextEndX();
        Cursor->CurrState->dim->x = static_cast<float>(Enter->Width) / 2.0f + end / 2.0f;
        Cursor->UpdateSettings();
    }
    return 0;
}

void TEnterName::_showEntry() {
    if (!Enter) return;
    Enter->SetText(_entry);
    Enter->DrawNow();
}

std::string TEnterName::GetText() { return _entry; }

TImageFontPtr TEnterName::EntryFont() {
    const auto entry = Enter || Objects.empty() ? Enter : FindAs<TUIText>(*this, EnterId);
    const TImageFontPtr font = entry ? entry->GetClassFont() : nullptr;
    return font ? font : DefaultImageFont();
}

int TEnterName::GoOk() {
    ClearClicksAndOvers();
    StartHiding();
    Decision = 1;
    if (Profiles) Profiles->OnUnlock();
    return 0;
}

int TEnterName::GoCancel() {
    ClearClicksAndOvers();
    StartHiding();
    Decision = 0;
    return 0;
}

int TEnterName::SetData(const std::vector<std::string>& names, const std::string& editedName) {
    Start();
    Names = names;
    _entry = editedName;
    _refusedLine = 0;
    _showEntry();
    EditedName = UpperUnicode(editedName);
    return 0;
}

TEnterNamePtr CreateEnterName() { return MakeScreen<TEnterName>("EnterName", "PopUps/Entername/EnterName.AppPopUp"); }
