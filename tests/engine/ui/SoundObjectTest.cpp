// The sound game object: playing through its asset, its own data and where its file is found,
// export, freeing and creation.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/screen/AppScreen.h"
#include "engine/screen/Asset.h"
#include "engine/screen/DrawObject.h"
#include "engine/screen/GameObject.h"
#include "engine/ui/SoundObject.h"
#include "engine/system/Error.h"
#include "engine/system/ReportLinesTestSupport.h"
#include "engine/system/Paths.h"
#include "engine/ui/UI_Object.h"
#include "platform/Files.h"
#include "engine/ui/FolderFallbackTestSupport.h"
#include "support/TestSupport.h"

namespace {

// A sound that records what it is asked to do instead of sounding.
class RecordingSound : public TAppSound {
public:
    // Each entry is {volume, target, speed} in argument order, so a test can compare a whole call
    // at once and the size gives the number of plays.
    std::vector<std::array<float, 3>> plays;
    // Names of the calls other than Play, in the order they came. Comparing the whole list checks
    // order and count together, and shows that no further call slipped in.
    std::vector<std::string> calls;
    int Play(float vol, float target, float speed) override {
        plays.push_back({vol, target, speed});
        return 0;
    }
    void Stop() override { calls.push_back("Stop"); }
    void Pause() override { calls.push_back("Pause"); }
    void Resume() override { calls.push_back("Resume"); }
    // The speed is dropped, so tests can show that a hide reached the sound but not with which
    // value.
    void Hide(float) override { calls.push_back("Hide"); }
    void Free() override { calls.push_back("Free"); }
};

class SoundObjectTest : public ::testing::Test {
protected:
    // With Apart, critical lines are collected in reports.critical and not among reports.errors.
    // The export test relies on this to check them on their own.
    testsupport::ReportLines reports{testsupport::ReportLines::Critical::Apart};
    testsupport::TempDir dir;

    void SetUp() override {
        reports.Start();
        ResetAppPaths();
        // Registers the sound type with the object factory. The tests that load a "Type = 8" block
        // need it, and TearDown takes the registration back.
        InstallSoundObject();
    }
    void TearDown() override {
        reports.Stop();
        ResetGameObjectTypes();
        ResetAppPaths();
        // The current-screen pointers are global and outlive a test. Left set, they would point
        // the next test at a screen that is already gone.
        TAsset::ResetCurrScreen();
        TAppScreen::CurrentlyLoadingScreen = nullptr;
        TAppDrawObject::CurrScreen = nullptr;
    }

    // A sound object named Door around a recording sound.
    TSoundObjectPtr Door(std::shared_ptr<RecordingSound>& sound) {
        // The caller keeps the RecordingSound handle because the object sees the sound only as a
        // TAppSound, which has no plays or calls to read.
        sound = std::make_shared<RecordingSound>();
        auto obj = CreateSoundObject(TAppSoundPtr(sound), 0, 0, 0);
        obj->name = "Door";
        return obj;
    }
};

// Builds the text of one object block. The closing brace follows ownData directly, so a non-empty
// ownData must end with a newline; an empty one gives an OwnData block without entries.
std::string SoundBlock(const std::string& objName, const std::string& ownData) {
    return "GameObject{\nBasic{\nName = \"" + objName + "\"\nType = 8\n}\nOwnData{\n" + ownData + "}\n}\n";
}

// Takes the path a screen's objects take: parse, pick the block, build by type. The prefix is the
// object's folder, where a sound without a saved url is looked for. The result is null when the
// loaded object is not a sound, so callers assert it first.
TSoundObjectPtr LoadSound(const std::string& text, const std::string& prefix) {
    auto root = ParseBlockFileText(text, "s");
    return std::dynamic_pointer_cast<TSoundObject>(LoadGameObject(GetBlockFile(root, "GameObject"), nullptr, prefix));
}

TEST_F(SoundObjectTest, PlayTakesMinusOneAsFullVolume) {
    struct Case {
        std::array<float, 3> given, played;
    };
    // Only exactly -1 stands for full volume, and only in the volume and the target. The last row
    // shows both limits: a volume of -0.5 and a speed of -1 pass through unchanged.
    const Case cases[] = {
        {{-1.0f, -1.0f, 0.05f}, {1.0f, 1.0f, 0.05f}},
        {{0.5f, -1.0f, 0.05f}, {0.5f, 1.0f, 0.05f}},
        {{0.2f, 0.8f, 0.1f}, {0.2f, 0.8f, 0.1f}},
        {{-0.5f, 0.0f, -1.0f}, {-0.5f, 0.0f, -1.0f}},
    };
    std::shared_ptr<RecordingSound> sound;
    auto obj = Door(sound);
    obj->SetVolume(0.3f);  // kept, and not applied
    for (const auto& c : cases) obj->Sound_Play(c.given[0], c.given[1], c.given[2]);
    // The default arguments must give the same play as the first row: 1, 1, 0.05.
    obj->Sound_Play();
    // Four cases and the default call make five. The assert ends the test before the indexing
    // below could run past the end.
    ASSERT_EQ(sound->plays.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sound->plays[i], cases[i].played) << i;
    EXPECT_EQ(sound->plays[4], (std::array<float, 3>{1.0f, 1.0f, 0.05f}));

    obj->Sound_Pause();
    obj->Sound_Resume();
    obj->Sound_Stop();
    obj->Sound_Hide(0.1f);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"Pause", "Resume", "Stop", "Hide"}));
    EXPECT_TRUE(reports.errors.empty());
}

TEST_F(SoundObjectTest, WithoutAnAssetEveryCallIsReportedAndNothingElseHappens) {
    auto obj = CreateSoundObject(std::string(), 0, 0, 0);
    EXPECT_EQ(obj->name, "SoundObject");
    EXPECT_EQ(obj->Snd, nullptr);
    obj->name = "Door";
    obj->Sound_Play(-1.0f, -1.0f, 0.05f);
    obj->Sound_Resume();
    obj->Sound_Pause();
    obj->Sound_Stop();
    obj->Sound_Hide(0.1f);
    obj->SetDataToAsset();
    // Six calls leave four lines: Sound_Hide and SetDataToAsset do nothing and say nothing without
    // an asset. The name is reported in capitals, so "Door" appears as DOOR.
    EXPECT_EQ(reports.errors, (std::vector<std::string>{
                                  "ERROR Can't play sound in object 'DOOR': No Sound Asset!",
                                  "ERROR Can't resume playing sound in object 'DOOR': No Sound Asset!",
                                  "ERROR Can't pause playing sound in object 'DOOR': No Sound Asset!",
                                  "ERROR Can't stop playing sound in object 'DOOR': No Sound Asset!",
                              }));
    auto block = CreateBlockFile("OwnData");
    obj->SaveMyData(block);
    // Without an asset not even the flags are written, unlike an export whose sound file is
    // missing, where the asset exists.
    EXPECT_TRUE(block->SubFiles.empty());
    obj->Free();
}

TEST_F(SoundObjectTest, SoundNamedAfterTheObjectBesideTheScreenFileWinsWavOverOgg) {
    testsupport::WriteFileBytes(dir.file("Menu.AppScreen"),
                                "Data{\nName = \"Menu\"\n}\nObjects{\n" +
                                    SoundBlock("Door", "SoundUrl = \"#BDIR#Sound/door.ogg\"\nisLooped = 1\n") + "}\n");
    testsupport::ExpectFilesBesideTheScreen(
        dir, dir.file("Menu.AppScreen"), "Door.ogg", "Door.wav",
        [](const TGameObjectPtr& door, const std::string& expected) {
            auto obj = std::dynamic_pointer_cast<TSoundObject>(door);
            ASSERT_NE(obj, nullptr);
            ASSERT_NE(obj->Snd, nullptr);
            // An empty expected path means no file lies beside the screen, and the url saved in
            // the block stands.
            const bool beside = !expected.empty();
            EXPECT_EQ(obj->Snd->url, beside ? expected : std::string("#BDIR#Sound/door.ogg"));
            EXPECT_EQ(obj->Snd->isLooped, 1);
            EXPECT_EQ(obj->Snd->snd, nullptr);  // decoded later, with the screen's assets
            auto saved = CreateBlockFile("saved");
            obj->Save(saved);
            // A url found beside the screen is not written back, so saving does not tie the object
            // to that path; a url that came from the block is kept.
            EXPECT_EQ(isBFEntry(saved, "GameObject::OwnData::SoundUrl"), beside ? 0 : 1);
        });
}

TEST_F(SoundObjectTest, OwnDataRoundTripAndDefaults) {
    std::shared_ptr<RecordingSound> sound;
    auto obj = Door(sound);
    obj->Snd->url = "#BDIR#Sound/door.ogg";
    obj->isLooped = 1;
    obj->isLoadedOnDemand = 1;
    obj->Volume = 0.25f;
    obj->TimeInterwal = 300;
    auto saved = CreateBlockFile("saved");
    obj->Save(saved);
    auto own = GetBlockFile(saved, "GameObject::OwnData");
    std::vector<std::string> keys;
    for (auto& e : own->SubFiles) keys.push_back(e->name);
    // The order of the keys is checked too. The field TimeInterwal is stored under the key
    // "TimeStep".
    EXPECT_EQ(keys,
              (std::vector<std::string>{"SoundUrl", "isLooped", "isMusic", "isLoadedOnDemand", "Volume", "TimeStep"}));

    auto back = std::dynamic_pointer_cast<TSoundObject>(LoadGameObject(GetBlockFile(saved, "GameObject"), nullptr, ""));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->Snd, nullptr);
    EXPECT_EQ(back->Snd->url, "#BDIR#Sound/door.ogg");
    EXPECT_EQ(back->isLooped, 1);
    EXPECT_EQ(back->isMusic, 0);
    EXPECT_EQ(back->isLoadedOnDemand, 1);
    EXPECT_EQ(back->Volume, 0.25f);
    EXPECT_EQ(back->TimeInterwal, 300);
    // The asset gets the flags at once, the interval only through SetDataToAsset.
    EXPECT_EQ(back->Snd->isLooped, 1);
    EXPECT_EQ(back->Snd->isLoadedOnDemand, 1);
    EXPECT_EQ(back->Snd->TimeInterwal, 0);
    back->SetDataToAsset();
    EXPECT_EQ(back->Snd->TimeInterwal, 300);

    // Without "SoundUrl": sound.ogg in the object's folder, else sound.wav there; an object read
    // without a folder looks in the working folder, never at the file-system root.
    const std::string objDir = dir.file("obj") + "/";
    CreateDir(objDir);
    testsupport::ExpectFolderFallbacks(objDir, "sound.ogg", "sound.wav", [&](const auto& prefix, const auto& expected) {
        auto loaded = LoadSound(SoundBlock("Bell", ""), prefix);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Snd->url, expected);
        EXPECT_EQ(loaded->Volume, 0.0f);  // a missing "Volume" reads 0
    });
}

TEST_F(SoundObjectTest, ExportCopiesTheSoundFromItsExpandedPath) {
    testsupport::WriteDataFile(dir, "Sound/door.ogg", "OGGDATA");
    std::shared_ptr<RecordingSound> sound;
    auto obj = Door(sound);
    obj->Snd->url = "#BDIR#Sound/door.ogg";
    obj->isMusic = 1;
    // The source is door.ogg but the copy is named sound.ogg, the name an object without a saved
    // url looks for in its own folder. That is how the reloaded object finds it.
    const auto exported = testsupport::ExportWithItsFile(dir.file("out"), obj.get(), "sound.ogg", "OGGDATA");
    const std::string& folder = exported.folder;
    EXPECT_TRUE(reports.critical.empty());
    auto back = std::dynamic_pointer_cast<TSoundObject>(exported.back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Snd->url, exported.path + "sound.ogg");
    EXPECT_EQ(back->isMusic, 1);

    // A sound file that is not there: one critical line, and the flags are still written.
    obj->Snd->url = "#BDIR#Sound/missing.ogg";
    ExportGameObject(dir.file("out2"), obj.get());
    EXPECT_EQ(reports.critical, (std::vector<std::string>{"Couldn't export sound '#BDIR#Sound/missing.ogg'!"}));
    // The second export goes to another root but uses the same object, so the folder name from the
    // first export still applies, for the folder and for the file in it.
    auto file = LoadBlockFile(dir.file("out2") + "/" + folder + "/" + folder + ".GameObject");
    // The fallback is 0, so reading 1 proves that the flag was really written.
    EXPECT_EQ(GetBFInt(file, "GameObject::OwnData::isMusic", 0), 1);
    EXPECT_EQ(isBFEntry(file, "GameObject::OwnData::SoundUrl"), 0);
}

TEST_F(SoundObjectTest, CopySharesTheAssetAndFreeingReleasesIt) {
    std::shared_ptr<RecordingSound> sound;
    auto parent = std::make_shared<TGameObject>();
    auto obj = CreateSoundObject(TAppSoundPtr(sound = std::make_shared<RecordingSound>()), 1, 0, 1, parent.get());
    EXPECT_EQ(obj->Parent, parent.get());
    EXPECT_EQ(obj->Snd->snd, sound);
    // The creation arguments go to the asset, not to the object: the first 1 is the asset's loop
    // flag.
    EXPECT_EQ(obj->Snd->isLooped, 1);
    EXPECT_EQ(obj->isLooped, 0);  // the object's own flags keep their new values
    obj->TimeInterwal = 120;
    auto copy = std::dynamic_pointer_cast<TSoundObject>(obj->Copy());
    ASSERT_NE(copy, nullptr);
    // Pointer equality: the copy holds the very same asset, not a duplicate.
    EXPECT_EQ(copy->Snd, obj->Snd);
    EXPECT_EQ(copy->TimeInterwal, 120);

    obj->Free();
    EXPECT_EQ(obj->Snd, nullptr);
    // The copy still holds the asset here, so the sound is freed by the object's own Free and not
    // by the last reference going away, and exactly once.
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"Free"}));
}

}  // namespace
