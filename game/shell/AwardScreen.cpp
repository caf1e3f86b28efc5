/*
 * Builds the award catalogue from a block file and shows which awards the profile holds.
 * SetupAwards refills the shared AwardsList, while OnShow sets the pictures' opacity anew at each
 * showing, so awards won in between appear without reading the file again.
 */
#include "game/shell/AwardScreen.h"

#include "engine/data/BlockFile.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Console.h"
#include "engine/system/Paths.h"
#include "engine/window/Mouse.h"
#include "engine/ui/UI_Object.h"
#include "game/progress/Awards.h"
#include "game/progress/Profile.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/ScreenMaker.h"
#include "platform/Input.h"
#include "platform/Strings.h"

TAwardScreenPtr AwardsShow;

namespace {

constexpr int HeldAlpha = 1, FirstPictureId = 101;
constexpr float NotHeldAlpha = 0.25f;

}  // namespace

int TAwardScreen::OnSetup() { return SetupAwards(); }

int TAwardScreen::SetupAwards() {
    auto file = LoadBlockFile(bDir + "Awards.txt");
    AwardsList.clear();
    // Counts accepted Award blocks only, so the picture follows file order, not Id: the third such
    // block takes Award-3.png even if its Id is 7.
    int k = 1;
    for (const auto& block : file->SubFiles) {
        if (!block || block->MyType != BF_BLOCK || !NamesEqual(block->name, "Award")) continue;
        auto award = std::make_shared<TAward>();
        award->id = GetBFInt(block, "Id");
        award->Name = GetTxt(GetBFInt(block, "Name"));
        award->Opis = GetTxt(GetBFInt(block, "description"));
        award->Image = LoadImageAsset(bDir + "PopUps/AwardsShow/Award-" + IntToString(k) + ".png", 1, 1, 1);
        AwardsList.push_back(award);
        ++k;
    }
    return 0;
}

int TAwardScreen::OnStart() {
    MainPanel = FindObject("Main");
    return 0;
}

int TAwardScreen::OnShow() {
    // Pictures are matched by number from 1; one missing from the panel is skipped, and without a
    // profile they are all faded.
    for (int i = 1; i <= AwardsCount; ++i)
        if (auto picture = FindObject("Award" + IntToString(i)))
            picture->SetA(Profile && Profile->isAward(i) ? static_cast<float>(HeldAlpha) : NotHeldAlpha);
    return TPanelPopUp::OnShow();
}

int TAwardScreen::Interface() {
    // With cheats on, U takes the image off the pictures with ids from 101 upward, 101 to 118 for
    // eighteen awards.
    if (CheatsOn && KeyHit(KEY_U))
        for (int pictureId = FirstPictureId; pictureId < FirstPictureId + AwardsCount; ++pictureId)
            if (auto picture = FindAs<TUIImage>(*this, pictureId)) picture->SetImg(nullptr);
    if (Mouse::LeftPressed) StartHiding();
    return 0;
}

TAwardScreenPtr CreateAwardScreen() {
    return MakeScreen<TAwardScreen>("AwardsShow", "PopUps/AwardsShow/AwardsShow.AppPopUp");
}
