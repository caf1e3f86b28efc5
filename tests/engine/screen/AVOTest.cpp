// The vector-animation game object: playback against the timer, pause, stop, loop, shared
// assets, its own data in object files, export copies, the factory and drawing.
#include "engine/screen/AVO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/system/ReportLinesTestSupport.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "support/Pixels.h"
#include "support/TestSupport.h"

using testsupport::SourceDir;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Looks for a part of a line, since reports carry more text than the piece a test cares about. An
// empty list gives false, so a report that never came fails the expectation.
bool AnyHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& e : lines)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// Runs each test at delta 1 with report lines collected from the start. The tests build a small
// vector object, wrap it in a TAVO, call UpdateObject to advance and write the animation position,
// and then read the pose back from the vector object.
class AVOTest : public ::testing::Test {
protected:
    // Critical lines go to their own list, so tests can check reports.errors and reports.critical
    // separately.
    testsupport::ReportLines reports{testsupport::ReportLines::Critical::Apart};
    TempDir dir;
    float savedDelta = 0;

    void SetUp() override {
        savedDelta = delta;
        delta = 1.0f;
        reports.Start();
        InitGameObjectNames();
        TAppVectorAnim::ResetGlobals();
    }
    void TearDown() override {
        // delta is a global that tests here change, so the value found at the start is put back
        // for whatever runs next.
        delta = savedDelta;
        reports.Stop();
    }

    // An object of two poses (root Dist 0 and 100) and two animations: "Out" from pose 0 to
    // pose 1, "Back" from pose 1 to pose 0.
    static TAppVectorObjPtr TwoAnims() {
        // The new object already has one state, with Dist 0, so the state added next has index 1.
        auto avo = CreateEmptyVectorObj();
        avo->AddNewState();
        avo->States[1]->Dist = 100;
        // The order gives the indices the tests rely on: "Out" is animation 0 and "Back" is
        // animation 1. Their steps lie at positions 0 and 1, so Dist runs evenly between the
        // poses: "Out" at 0.5 shows 50.
        for (auto [nm, from, to] : {std::tuple{"Out", 0, 1}, std::tuple{"Back", 1, 0}}) {
            auto anim = CreateVectorAnim(nullptr, nm);
            anim->AddStep(CreateAnimStep(avo->GetState(from), from, 0));
            anim->AddStep(CreateAnimStep(avo->GetState(to), to, 1));
            avo->AddAnim(anim);
        }
        return avo;
    }
    // The pose the asset's object shows now.
    static float ShownDist(const TAppVectorObjPtr& avo) {
        // Calculate works out CurrState from the animation and position last written to the
        // object, so it has to come before Dist is read.
        avo->Calculate(0);
        return avo->CurrState->Dist;
    }
};

// An update advances the position by delta * 1000 / 60 / time. At delta 1 a time of 1000 gives
// 1/60 per update and a time of 50 gives 1/3. A time of 0 goes straight to the end and stays
// there, looped or not.
TEST_F(AVOTest, PositionFollowsTheTimer) {
    struct Case {
        int32_t time;
        float frameDelta;
        int32_t looped;
        std::vector<float> perAfterEachUpdate;
    };
    const float s = 1.0f / 60;
    for (const Case& c : std::vector<Case>{
             {1000, 1.0f, 0, {s, 2 * s, 3 * s}},
             {1000, 3.0f, 0, {3 * s, 6 * s}},
             {0, 1.0f, 0, {1, 1, 1}},
             {0, 1.0f, 1, {1, 1}},
             {50, 1.0f, 1, {1.0f / 3, 2.0f / 3, 1, 1.0f / 3}},  // the end pose shows once, then again from one step
             {50, 1.0f, 0, {1.0f / 3, 2.0f / 3, 1, 1, 1}},
         }) {
        delta = c.frameDelta;
        auto avo = TwoAnims();
        auto obj = CreateAVO(avo, 0, 0);
        obj->PlayAnim("Back", c.time, c.looped);
        EXPECT_EQ(obj->CurrAnimInd, 1);
        for (size_t u = 0; u < c.perAfterEachUpdate.size(); ++u) {
            obj->UpdateObject();
            const float want = c.perAfterEachUpdate[u];
            EXPECT_NEAR(obj->CurrAnimPer, want, 1e-5) << "time " << c.time << " update " << u + 1;
            EXPECT_EQ(avo->CurrAnim, avo->anims[1]);
            // "Back" goes from Dist 100 down to 0, so a position of 1/3 shows about 66.7.
            EXPECT_NEAR(ShownDist(avo), 100 - 100 * want, 1e-3);
        }
        // An animation that has reached its end without looping still counts as playing; it holds
        // its last pose.
        EXPECT_EQ(obj->isPlayingAnim(), 1);
    }

    // 1000 ms at 60 updates a second end at exactly 1.0 and stay there.
    delta = 1.0f;
    auto obj = CreateAVO(TwoAnims(), 0, 0);
    obj->PlayAnim("Out", 1000, 0);
    int updates = 0;
    // The limit of 100 keeps a position that never reaches 1 from hanging the test.
    while (obj->CurrAnimPer < 1.0f && updates < 100) {
        obj->UpdateObject();
        ++updates;
    }
    // Sixty additions of 1/60 in floating point can land just under 1 and need one more update,
    // hence the tolerance of 1. The position itself is capped, so it is compared exactly.
    EXPECT_NEAR(updates, 60, 1);
    EXPECT_EQ(obj->CurrAnimPer, 1.0f);
    obj->UpdateObject();
    EXPECT_EQ(obj->CurrAnimPer, 1.0f);
    EXPECT_EQ(obj->isPlayingAnim(), 1);
}

// Pausing keeps both animation and position, stopping keeps the animation but returns to position
// 0, and clearing forgets the animation too. ContinueAnim acts on whatever is left, which is what
// each part checks.
TEST_F(AVOTest, PauseContinueStopAndClear) {
    auto avo = TwoAnims();
    auto obj = CreateAVO(avo, 0, 0);
    obj->ContinueAnim();  // nothing chosen yet
    EXPECT_EQ(obj->isPlayingAnim(), 0);

    // 100 ms is six updates at 60 per second, so three updates reach 0.5 and show Dist 50.
    obj->PlayAnim("Out", 100, 0);  // 1/6 a step
    for (int u = 0; u < 3; ++u) obj->UpdateObject();
    obj->PauseAnim();
    const float paused = obj->CurrAnimPer;
    EXPECT_NEAR(paused, 0.5f, 1e-5);
    for (int u = 0; u < 10; ++u) obj->UpdateObject();
    EXPECT_EQ(obj->CurrAnimPer, paused);
    EXPECT_NEAR(ShownDist(avo), 50, 1e-3);
    obj->ContinueAnim();
    obj->UpdateObject();
    EXPECT_NEAR(obj->CurrAnimPer, paused + 1.0f / 6, 1e-5);

    obj->StopAnim();
    EXPECT_EQ(obj->isPlayingAnim(), 0);
    EXPECT_EQ(obj->CurrAnimPer, 0.0f);
    obj->UpdateObject();
    EXPECT_EQ(ShownDist(avo), 0);
    obj->ContinueAnim();  // plays again from the start
    obj->UpdateObject();
    EXPECT_NEAR(obj->CurrAnimPer, 1.0f / 6, 1e-5);

    // With no animation chosen, the index is -1 and the vector object is back on its first
    // animation. ContinueAnim then has nothing to resume.
    obj->ClearAnim();
    EXPECT_EQ(obj->CurrAnimInd, -1);
    EXPECT_EQ(avo->CurrAnim, avo->anims[0]);
    obj->ContinueAnim();
    EXPECT_EQ(obj->isPlayingAnim(), 0);
    // Continuing with nothing chosen, as done twice above, is quietly ignored and not reported.
    EXPECT_TRUE(reports.errors.empty());
}

TEST_F(AVOTest, UnknownAnimationsAndMissingObjectsAreReported) {
    // An unknown name plays the first animation from the next update.
    auto avo = TwoAnims();
    auto obj = CreateAVO(avo, 0, 0);
    // The name is reported, yet index 0 is chosen as a fallback, unlike the bad index further
    // down, which leaves the choice as it was.
    obj->PlayAnim("Nope", 1000, 0);
    EXPECT_TRUE(AnyHas(reports.errors, "Nope"));
    EXPECT_EQ(obj->CurrAnimInd, 0);
    obj->UpdateObject();
    EXPECT_EQ(avo->CurrAnim, avo->anims[0]);

    // An index the object does not have changes nothing.
    reports.errors.clear();
    obj->PlayAnimInd(5, 1000, 0);
    EXPECT_TRUE(AnyHas(reports.errors, "number 5"));
    EXPECT_EQ(obj->CurrAnimInd, 0);

    // On an object without animations nothing plays and nothing reads past the list.
    reports.errors.clear();
    auto bare = CreateAVO(CreateEmptyVectorObj(), 0, 0);
    bare->PlayAnim("Walk", 1000, 1);
    EXPECT_TRUE(AnyHas(reports.errors, "Walk"));
    // There is no first animation to fall back to here, so the index stays at -1.
    EXPECT_EQ(bare->CurrAnimInd, -1);
    bare->UpdateObject();
    bare->StopAnim();
    bare->ClearAnim();
    EXPECT_EQ(bare->isPlayingAnim(), 0);

    // An asset whose object is not loaded.
    reports.errors.clear();
    auto unloaded = std::make_shared<TAVO>();
    unloaded->name = "Flag";
    // This asset has a path but no vector object behind it. Setting it reports nothing; the error
    // comes from SetAnimAndFrame, which returns 0 and names the object by its own name.
    unloaded->SetAVO(CreateEmptyAVOAsset(dir.file("missing")));
    EXPECT_EQ(unloaded->SetAnimAndFrame("Out", 0.5f), 0);
    EXPECT_EQ(reports.errors, (std::vector<std::string>{"ERROR AVO object not loaded from asset in 'Flag'!"}));
    // Updating without a loaded vector object has to be tolerated as well; the test only needs to
    // get past this call.
    unloaded->UpdateObject();
}

// Each TAVO keeps its own animation and position, but both write them into the one vector object
// of the shared asset. With time 0 an update goes straight to the end, Dist 100 for "Out" and 0
// for "Back", so the pose tells which object was updated last.
TEST_F(AVOTest, ObjectsSharingAnAssetShowThePoseWrittenLast) {
    auto avo = TwoAnims();
    auto asset = CreateAVOAsset(avo, "");
    auto first = std::make_shared<TAVO>();
    auto second = std::make_shared<TAVO>();
    first->SetAVO(asset);
    second->SetAVO(asset);
    first->PlayAnim("Out", 0, 0);
    second->PlayAnim("Back", 0, 0);
    first->UpdateObject();
    second->UpdateObject();
    EXPECT_EQ(ShownDist(avo), 0);
    first->UpdateObject();
    EXPECT_EQ(ShownDist(avo), 100);

    // A copy shares the asset but not the playback: it starts paused with no animation chosen,
    // although the original is playing "Out".
    auto copy = std::dynamic_pointer_cast<TAVO>(first->Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->AVOAsset, asset);
    EXPECT_EQ(copy->CurrAnimInd, -1);
    EXPECT_EQ(copy->isPaused, 1);
}

TEST_F(AVOTest, OwnDataInObjectFiles) {
    // Installed first so that LoadGameObject can make a TAVO from the saved block.
    InstallAVO();
    // Nothing needs to exist at this path. The test follows the text, whose #BDIR# must come
    // through saving and loading unexpanded.
    auto obj = CreateAVO(std::string("#BDIR#Anims/Nothing"), 12, 34);
    EXPECT_EQ(obj->name, "VectorObj");
    EXPECT_EQ(obj->GetX(), 12);
    auto parent = CreateBlockFile("Objects");
    obj->Save(parent);
    auto block = GetBlockFile(parent, "GameObject");
    EXPECT_EQ(GetBFString(block, "OwnData::AVOUrl"), "#BDIR#Anims/Nothing");

    auto loaded = std::dynamic_pointer_cast<TAVO>(LoadGameObject(block, nullptr, ""));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->AVOAsset);
    EXPECT_EQ(loaded->AVOAsset->url, "#BDIR#Anims/Nothing");
    EXPECT_EQ(loaded->AVOAsset->Avo, nullptr) << "loaded later, with the screen's assets";
    EXPECT_TRUE(loaded->DrawObject);

    // Without "AVOUrl" the package beside the object file is used.
    struct Case {
        std::string file;  // made in the object's folder
        bool folder;
        std::string wantUrl;  // relative to the folder; "" for no asset
    };
    // In the second case the folder on disk is "AVO" while the url ends in "avo", so the url is
    // not the folder's own spelling. In the first case the file holds just two bytes: being there
    // is enough for its url to be taken.
    for (const Case& c : std::vector<Case>{{"avo.avobj", false, "avo.avobj"}, {"AVO", true, "avo"}, {"", false, ""}}) {
        TempDir objDir;
        const std::string prefix = objDir.path() + "/";
        if (c.folder) ASSERT_TRUE(CreateDir(prefix + c.file));
        else if (!c.file.empty()) WriteFileBytes(prefix + c.file, "PK");
        // Cleared for each case, because the last one compares the whole list with its single
        // line.
        reports.critical.clear();
        TAVO fresh;
        fresh.Prefix = prefix;
        fresh.LoadMyData(CreateBlockFile("OwnData"), nullptr);
        if (c.wantUrl.empty()) {
            EXPECT_EQ(fresh.AVOAsset, nullptr);
            EXPECT_EQ(reports.critical, (std::vector<std::string>{"Couldn't load AVO '" + prefix + "avo'!"}));
        } else {
            ASSERT_TRUE(fresh.AVOAsset) << c.file;
            EXPECT_EQ(fresh.AVOAsset->url, prefix + c.wantUrl);
        }
    }
}

// When exporting, SaveMyData copies the package into an "AVO" folder under Prefix and writes no
// AVOUrl. The exported object then finds its package through the lookup beside the object file
// that is used when AVOUrl is absent.
TEST_F(AVOTest, ExportCopiesThePackageBesideTheObject) {
    auto avo = TwoAnims();
    ASSERT_EQ(SaveAVO(avo, dir.file("Pkg")), 1);
    auto obj = CreateAVO(dir.file("Pkg"), 0, 0);
    obj->isExporting = 1;
    obj->Prefix = dir.file("Exported");
    ASSERT_TRUE(CreateDir(obj->Prefix));
    auto own = CreateBlockFile("OwnData");
    obj->SaveMyData(own);
    EXPECT_EQ(isBFEntry(own, "AVOUrl"), 0);
    EXPECT_EQ(FileType(dir.file("Exported/AVO/Vectors.avo")), 1);
    EXPECT_TRUE(reports.critical.empty());

    // The package already at the target is not copied onto itself.
    auto again = CreateAVO(dir.file("Exported/AVO"), 0, 0);
    again->isExporting = 1;
    again->Prefix = dir.file("Exported");
    again->SaveMyData(own);
    EXPECT_TRUE(reports.critical.empty());
    EXPECT_EQ(FileType(dir.file("Exported/AVO/AVO")), 0);

    // A package that cannot be copied is reported.
    auto blocked = CreateAVO(dir.file("Pkg"), 0, 0);
    blocked->isExporting = 1;
    // The first export above made this file, so that part has to run before. No folder can be
    // created beneath a file, which forces the copy to fail.
    blocked->Prefix = dir.file("Exported/AVO/Vectors.avo");  // a file, not a folder
    blocked->SaveMyData(own);
    EXPECT_TRUE(AnyHas(reports.critical, "Couldn't export AVO '" + dir.file("Pkg") + "'!"));
}

TEST_F(AVOTest, FactoryMakesTheObjectAndItDrawsItsAsset) {
    InstallAVO();
    // Type number 4 stands for the vector object, whose type text is "VectorObj".
    auto made = std::dynamic_pointer_cast<TAVO>(CreateNewGameObjectByType(4));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetTypeStr(), "VectorObj");

    // A fatal assertion inside a helper only leaves the helper. The wrapper ends the test here
    // instead of letting it draw without a window.
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenWindowAtLeast(300, 200));
    ResetDrawState();
    SetClsColor(0, 0, 0);
    // Clearing to black gives the check of the empty spot below a known colour to find.
    Cls();
    // Given a real package path, CreateAVO has the vector object loaded at once, so it can be
    // drawn without a separate loading step.
    auto bird = CreateAVO(SourceDir() + "/data/Anims/Bird", 120, 100);
    ASSERT_TRUE(bird->AVOAsset && bird->AVOAsset->Avo);
    bird->Update_CORE();
    bird->Drawing();
    auto frame = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight());
    const int body = frame->ReadPixel(120, 105);
    // Red sits in bits 16 to 23 and blue in bits 0 to 7. The margin of 4 allows for small
    // differences in rendering.
    EXPECT_NEAR((body >> 16) & 255, 66, 4);
    EXPECT_NEAR(body & 255, 204, 4);
    // This point lies below the bird and must still be the clear colour. The mask drops the alpha
    // bits, which are not part of the check.
    EXPECT_EQ(frame->ReadPixel(120, 160) & 0xFFFFFF, 0);
    ResetDrawState();
}

}  // namespace
