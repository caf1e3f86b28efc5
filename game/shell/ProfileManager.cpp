/*
 * Shows the players as a page of slots and turns clicks into changes to their list. New and Rename
 * share the EnterName pop-up, so Question remembers which of them opened it, and OnUnlock carries
 * out the decision. Delete asks through ShowInfo instead and is answered by a callback. After a
 * successful change ShowProfiles fills the slots again, while UpdateProfilesGuiView refreshes the
 * marks and buttons each frame.
 */
#include "game/shell/ProfileManager.h"

#include <algorithm>

#include "engine/media/SoundManager.h"
#include "engine/screen/Control.h"
#include "engine/system/Paths.h"
#include "engine/window/Mouse.h"
#include "game/progress/PlayerNames.h"
#include "game/shell/EnterName.h"
#include "game/shell/InfoPopUp.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/PopUpWidgets.h"
#include "game/shell/ScreenMaker.h"
#include "platform/Strings.h"

TProfileManagerPtr Profiles;

namespace {

constexpr int PanelId = 1, OkId = 101, NewId = 102, RenameId = 103, DeleteId = 104;
// Slot k has id 201 + k and its mark 301 + k, so the third slot is 203 and its mark 303.
constexpr int FirstSlotId = 201, FirstMarkId = 301;
constexpr int StartNameLine = 2, DeleteQuestionLine = 7;
// A slot's name is centred in the slot and kept clear of the tag sewn on at its left end (14 to
// 36 pixels in) by as much on either side: a longer name is drawn smaller.
constexpr int SlotTagMargin = 40;

}  // namespace

std::string TProfileManager::StartPlayerName() { return TxtFile ? GetTxt(StartNameLine) : std::string(); }

int TProfileManager::SaveAtEnd() {
    // Players never read are not written: nothing failed.
    if (!isProfilesRead) return 0;
    // Translates the result: 1 from SavePlayers becomes 0 for success, anything else becomes -1.
    return SavePlayers() == 1 ? 0 : -1;
}

int TProfileManager::OnSetup() {
    // Collects, once each, the fonts a name may be drawn with: those of the slots' texts, with the
    // default font for a text that has none, and that of the name entry.
    std::vector<TImageFontPtr> fonts;
    const auto add = [&fonts](const TImageFontPtr& font) {
        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
    };
    // (A pop-up never loaded, as in tests, has no slots to look for. The slots' texts are their
    // objects: the pop-up has not started.)
    for (int k = 0; k < MaxProfilesPerPage && !Objects.empty(); ++k)
        if (const auto slot = FindAs<TUIButton>(*this, FirstSlotId + k))
            for (const auto& sub : slot->SubObjects)
                if (const auto text = std::dynamic_pointer_cast<TUIText>(sub))
                    add(text->GetClassFont() ? text->GetClassFont() : DefaultImageFont());
    if (EnterName) add(EnterName->EntryFont());
    std::erase(fonts, nullptr);
    // Handed over before the players are read, so the fonts are in place when the names come in.
    SetPlayerNameFonts(fonts);
    return ReadPlayers();
}

// ---------------------------------------------------------------------------------------------
// The pop-up

int TProfileManager::OnStart() {
    MainPanel = FindObjectInd(PanelId);
    ButtonOk = FindAs<TUIButton>(*this, OkId);
    ButtonNew = FindAs<TUIButton>(*this, NewId);
    ButtonRename = FindAs<TUIButton>(*this, RenameId);
    ButtonDelete = FindAs<TUIButton>(*this, DeleteId);
    for (int k = 0; k < MaxProfilesPerPage; ++k) {
        ProfileButton[k] = FindAs<TUIButton>(*this, FirstSlotId + k);
        ProfilePicked[k] = FindAs<TUIImage>(*this, FirstMarkId + k);
    }
    return 0;
}

int TProfileManager::OnShow() {
    TPanelPopUp::OnShow();
    ShowProfiles();
    return 0;
}

int TProfileManager::SetProfileButton(const TUIButtonPtr& button, const std::string& text) {
    if (!button) return 0;
    for (const auto& sub : button->SubText)
        if (sub) {
            // The text is set before the fit, which has to work on the new name. A text 240 wide
            // leaves 240 - 2 * 40 = 160 pixels for it.
            sub->SetText(text);
            sub->FitToWidth(static_cast<float>(sub->Width - 2 * SlotTagMargin));
        }
    return 0;
}

int TProfileManager::ShowProfiles() {
    // Everything is switched off first, so a slot freed by a deletion does not keep showing the
    // old name.
    for (int k = 0; k < MaxProfilesPerPage; ++k) {
        SetEnabled(ProfileButton[k], false);
        SetEnabled(ProfilePicked[k], false);
    }
    const int shown = std::min(static_cast<int>(ProfilesList.size()), static_cast<int>(MaxProfilesPerPage));
    for (int k = 0; k < shown; ++k) {
        const TProfilePtr& profile = ProfilesList[k];
        SetProfileButton(ProfileButton[k], profile->name);
        SetEnabled(ProfileButton[k], true);
        // The current player is recognised by being the same object, not by having the same name.
        if (profile == CurrProfile) SetEnabled(ProfilePicked[k], true);
        if (ProfileButton[k]) ProfileButton[k]->UpdateSettings();
        if (ProfilePicked[k]) ProfilePicked[k]->UpdateSettings();
    }
    return 0;
}

int TProfileManager::UpdateProfilesGuiView() {
    const int count = static_cast<int>(ProfilesList.size());
    if (count == 1) {
        // Delete is off while one player is left, so the last one cannot be removed from here.
        SetEnabled(ButtonDelete, false);
    } else {
        SetEnabled(ButtonDelete, true);
        // New goes off once the page is full, since a further player would have no slot.
        SetEnabled(ButtonNew, count < MaxProfilesPerPage);
    }
    // Marks are set again every frame because PickProfile changes the current player without
    // redrawing anything.
    for (int k = 0; k < MaxProfilesPerPage; ++k) SetEnabled(ProfilePicked[k], false);
    for (int k = 0; k < std::min(count, static_cast<int>(MaxProfilesPerPage)); ++k)
        if (ProfilesList[k] == CurrProfile) SetEnabled(ProfilePicked[k], true);
    return 0;
}

int TProfileManager::Update() {
    UpdateProfilesGuiView();
    return 0;
}

int TProfileManager::Interface() {
    if (isEnabledClick(*this, ButtonOk)) Action_Ok();
    if (isEnabledClick(*this, ButtonDelete)) Action_Delete();
    if (isEnabledClick(*this, ButtonRename)) Action_Rename();
    if (isEnabledClick(*this, ButtonNew)) Action_New();
    for (int k = 0; k < MaxProfilesPerPage; ++k)
        if (isEnabledClick(*this, ProfileButton[k])) PickProfile(k);
    return 0;
}

int TProfileManager::PickProfile(int index) {
    // A slot without a player behind it is ignored.
    if (index < 0 || index >= static_cast<int>(ProfilesList.size())) return 0;
    return SetCurrProfile(ProfilesList[index]);
}

int TProfileManager::Action_Ok() {
    ClearClicksAndOvers();
    StartHiding();
    SavePlayers();
    return 0;
}

int TProfileManager::Action_Delete() {
    ClearClicksAndOvers();
    // With 1 here OnUnlock takes neither of its branches, so a decision left in EnterName from an
    // earlier use is not acted on.
    Question = 1;
    const std::string playerName = CurrProfile ? CurrProfile->name : std::string();
    ShowInfo(Replace(TxtFile ? GetTxt(DeleteQuestionLine) : std::string(), "#PLAYER#", playerName), 0, DelProfileFunc,
             EmptyFunction);
    return 0;
}

int TProfileManager::Action_Rename() {
    // Set before the name entry opens, because OnUnlock reads it to tell a rename from a new
    // player.
    Question = 2;
    ClearClicksAndOvers();
    if (!EnterName) return 0;
    EnterName->SetData(GetProfilesNamesList(), CurrProfile ? CurrProfile->name : std::string());
    ShowAppPopUp(EnterName);
    return 0;
}

int TProfileManager::Action_New() {
    Question = 3;
    ClearClicksAndOvers();
    if (!EnterName) return 0;
    EnterName->SetData(GetProfilesNamesList(), "");
    ShowAppPopUp(EnterName);
    return 0;
}

int TProfileManager::OnUnlock() {
    ClearClicksAndOvers();
    Mouse::Clear();
    // A Decision of 0 means no name was confirmed, and the list stays as it is.
    const bool decided = EnterName && EnterName->Decision != 0;
    if (Question == 2 && decided) RenameProfile();
    if (Question == 3 && decided) NewProfile();
    // Cleared so that a later unlock does not repeat the rename or the addition.
    Question = 0;
    return 0;
}

int TProfileManager::DeleteProfile() {
    Question = 0;
    // The slots are filled again only if the player was really removed.
    if (RemoveCurrentPlayer()) ShowProfiles();
    return 0;
}

void TProfileManager::DelProfileFunc() {
    // A static function has no object of its own, so it reaches the manager through the global
    // pointer, which may be empty.
    if (Profiles) Profiles->DeleteProfile();
}

int TProfileManager::RenameProfile() {
    // If the new name is refused, the page is left untouched.
    if (EnterName && RenameCurrentPlayer(EnterName->GetText())) ShowProfiles();
    return 0;
}

int TProfileManager::NewProfile() {
    if (EnterName && AddPlayer(EnterName->GetText())) ShowProfiles();
    return 0;
}

int TProfileManager::SetProfilesData(const TProfilePtr& profile, const std::vector<TProfilePtr>& list) {
    SetCurrProfile(profile);
    ProfilesList = list;
    return 0;
}

TProfilePtr CurrentProfile() { return Profiles ? Profiles->CurrProfile : nullptr; }

TProfileManagerPtr CreateProfileManager() {
    auto manager = std::make_shared<TProfileManager>();
    manager->isAtEndSetuped = 1;
    manager->Init("ProfileManager", bDir + "PopUps/Profiles/Profiles.AppPopUp");
    // Being on this list is what gets SaveAtEnd called when the program ends.
    Control::AddToSaveList(manager);
    return manager;
}
