// Emitters and their presets: emission timing, pre-filling, the birth of a particle, the "EP"
// block, loading as object type 6, the presets file, and drawing in a real frame.
#include "engine/particles/Emitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmitterTestSupport.h"
#include "engine/screen/AppObj.h"
#include "engine/system/Paths.h"
#include "engine/media/ImgTex.h"
#include "engine/media/StyledText.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "support/Fields.h"
#include "support/Pixels.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

namespace {

using emittertest::ParticleFixture;
using testsupport::Fields;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Runs emitters against a clock that the tests set, and watches the pool and the last particle
// born. A preset holds the settings; InitPackage makes a pool of MaxParticles from it, and Start,
// Update and Emit then take particles out of that pool. The last one born, or null when none could
// be had, is left in the static TAppEmitter::EmitedParticle, which emitters share. Presets are set
// by hand, read from an EP block, or read from the presets file under bDir, so each test gets a
// temporary data folder and reset registries first.
class EmitterTest : public ParticleFixture {
protected:
    // bDir is the data folder inside this one, so a file written straight into dir lies outside
    // the data folder yet still exists.
    TempDir dir;

    // Order matters: the paths are reset before bDir is pointed at the temporary folder, and
    // InstallEmitters comes after the type table is reset, so that the emitter type is there when
    // a test loads object type 6.
    void SetUp() override {
        ParticleFixture::SetUp();
        ResetAppPaths();
        bDir = dir.path() + "/data/";
        CreateDir(bDir + "App/Data");
        TImgTex::ResetRegistry();
        ResetGameObjectTypes();
        InstallEmitters();
    }
    void TearDown() override {
        ResetGameObjectTypes();
        TImgTex::ResetRegistry();
        ResetAppPaths();
        ParticleFixture::TearDown();
    }

    // Hands out the emitter's own preset, so writing to it changes the emitter. The emitter must
    // hold a basic preset: for another kind the cast gives null and the dereference is undefined.
    static TAppBasicEmitterPreSet& PresetOf(const TAppBasicEmitterPtr& e) {
        return *std::dynamic_pointer_cast<TAppBasicEmitterPreSet>(e->Preset);
    }
    // An emitter with its pool, at rest unless told otherwise.
    TAppBasicEmitterPtr MakeEmitter(int32_t cps, int32_t maxLife = 1000, int32_t pool = 2048) {
        auto e = std::make_shared<TAppBasicEmitter>();
        TAppBasicEmitterPreSet& p = PresetOf(e);
        p.CountPerSecond = cps;
        p.MinLifeTime = maxLife;
        p.MaxLifeTime = maxLife;
        p.MaxParticles = pool;
        e->InitPackage();
        return e;
    }
    std::string WritePng(const std::string& name, int w, int h) {
        const std::string path = bDir + name;
        CreateDir(ExtractDir(path));
        TPixmapPtr pix = CreatePixmap(w, h);
        pix->ClearPixels(static_cast<int>(0xFFFFFFFF));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a string can't do.
        EXPECT_TRUE(SavePixmapPNG(pix, path));
        return path;
    }
};

TEST_F(EmitterTest, EmitsAtThePresetsRate) {
    // The wait is 1000 / cps in whole milliseconds: 1000 / 64 = 15.625 gives 15, 1000 / 10 gives
    // 100 and 1000 / 1000 gives 1. One update makes one particle at the two low rates and 15 at
    // 1000 a second; a rate of 0 makes none and leaves LastTime at 0.
    struct Case {
        int32_t cps;
        int32_t perUpdate;
        int32_t nextIn;  // LastTime - now
    } cases[] = {{10, 1, 100}, {64, 1, 15}, {1000, 15, 1}, {0, 0, -1000}};
    for (const Case& c : cases) {
        auto e = MakeEmitter(c.cps);
        SetNow(emittertest::g_now + 1000);
        e->Update();
        EXPECT_EQ(e->Package->CountInUse(), c.perUpdate) << c.cps;
        EXPECT_EQ(e->LastTime, c.cps == 0 ? 0 : emittertest::g_now + c.nextIn) << c.cps;
        if (c.cps == 0) continue;
        SetNow(e->LastTime);
        e->Update();
        EXPECT_EQ(e->Package->CountInUse(), c.perUpdate) << "not yet due at LastTime itself";
        SetNow(e->LastTime + 1);
        e->Update();
        // The particles of the first update are still alive, since at most 101 ms of their 1000
        // have passed, so the counts add up.
        EXPECT_EQ(e->Package->CountInUse(), 2 * c.perUpdate) << c.cps;
    }
}

TEST_F(EmitterTest, StartPreFillsHalfALifeAhead) {
    // The expected counts follow whole seconds of life times the rate, capped by the pool: 2500 ms
    // is 2 seconds, so 2 * 64 = 128; 999 ms is 0 seconds and gives none; 3 * 1000 = 3000 stops at
    // 2048.
    struct Case {
        int32_t maxLife, cps, pool, filled;
    } cases[] = {{2500, 64, 2048, 128}, {999, 64, 2048, 0}, {2500, 64, 50, 50}, {3000, 1000, 2048, 2048}};
    SetNow(10000);
    for (const Case& c : cases) {
        auto e = MakeEmitter(c.cps, c.maxLife, c.pool);
        e->Start();
        EXPECT_EQ(e->Package->CountInUse(), c.filled) << c.maxLife << " ms at " << c.cps;
        // Slots can be empty, so each is tested first. A pre-filled particle counts as born half a
        // life before now: for 2500 ms that is 10000 - 1250 = 8750.
        for (const auto& p : e->Package->AlphaParticlesInUse) {
            if (p) {
                ASSERT_EQ(p->WaitTime, 10000 - c.maxLife / 2);
            }
        }
    }
    auto off = MakeEmitter(64, 2500);
    PresetOf(off).isStarted = 0;
    off->Start();
    EXPECT_EQ(off->Package->CountInUse(), 0);

    // A blend without a pool gives no particle: the pre-filling ends there rather than running
    // through a huge count of emissions that cannot succeed.
    auto noPool = MakeEmitter(2000000000, 2000000000, 16);
    // Set after InitPackage, so the 16 particles exist; they must still be free afterwards, since
    // blend 5 reaches none of them.
    PresetOf(noPool).Blend = 5;
    noPool->Start();
    EXPECT_EQ(noPool->Package->CountInUse(), 0);
    EXPECT_EQ(noPool->Package->FreeCount(), 16);
}

TEST_F(EmitterTest, PreFillingEndsWhateverTheLifeTimesSay) {
    // Lives of up to 2000000000 ms under gravity: a pool filled at mid-life, stepped through at
    // most PrefillFramesLimit frames a particle. Lives from 0: half the particles end during the
    // pre-fill and go back to the pool, which no longer keeps the emissions going for ever.
    struct Case {
        int32_t minLife, maxLife;
    } cases[] = {{2000000000, 2000000000}, {0, 2000000000}};
    SetNow(10000);
    for (const Case& c : cases) {
        auto e = MakeEmitter(1000, c.maxLife, 64);
        TAppBasicEmitterPreSet& p = PresetOf(e);
        p.MinLifeTime = c.minLife;
        p.GravityForce = 1.0f;
        p.GravityAngle = 90;
        e->Start();
        EXPECT_LE(e->Package->CountInUse(), 64) << c.minLife;
        EXPECT_GT(e->Package->CountInUse(), 0) << c.minLife;
    }

    // A particle pre-filled by a thousand seconds has fallen as far as one pre-filled by ten.
    std::vector<float> fallen;
    for (int32_t life : {20000, 2000000000}) {
        ResetRnd();
        auto e = MakeEmitter(1, life, 1);
        PresetOf(e).GravityForce = 100.0f;
        PresetOf(e).GravityAngle = 90;
        e->Start();
        ASSERT_TRUE(e->Package->AlphaParticlesInUse[0]);
        fallen.push_back(e->Package->AlphaParticlesInUse[0]->y);
    }
    // Shows that gravity did act, since two particles that never moved would be equal as well.
    // Equal falls mean both were stepped equally far, though half a life is 10000 ms for one and
    // 1000000000 ms for the other.
    EXPECT_GT(fallen[0], 1000.0f);
    EXPECT_EQ(fallen[0], fallen[1]);
}

TEST_F(EmitterTest, APoolLargerThanTheLimitIsRefusedWithAnErrorLine) {
    TBlockFilePtr ep = ParseBlockFileText(
        "EP{\nType = \"BASIC_EMITTER\"\nStandards{\nName = \"Huge\"\nMaxParticles = 2000000000\n}\n}\n", "r");
    testsupport::CaptureOutput();
    // An excessive MaxParticles doesn't lose the preset: it loads with the count cut to the limit
    // of 16384, and the error line names the preset and the number asked for.
    TAppEmitterPreSetPtr preset = LoadAppEmitterPreset(GetBlockFile(ep, "EP"));
    const std::string out = testsupport::CapturedOutput();
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->MaxParticles, TAppEmitterPreSet::MaxParticlesLimit);
    EXPECT_NE(out.find("ERROR ( File: Emitter  Code: TAppEmitterPreSet::LoadStandard ) Preset 'Huge' "
                       "asks for 2000000000 particles; its pool holds 16384"),
              std::string::npos)
        << out;
    auto e = std::make_shared<TAppBasicEmitter>();
    e->Preset = preset;
    e->InitPackage();
    EXPECT_EQ(e->Package->FreeCount(), TAppEmitterPreSet::MaxParticlesLimit);
}

TEST_F(EmitterTest, EmitParticleDrawsItsRandomNumbersInAFixedOrder) {
    auto imgA = CreateImgFromImage(CreateImage(4, 4));
    auto imgB = CreateImgFromImage(CreateImage(4, 4));
    // Run twice because the image draw depends on the images: a preset without any skips it, and
    // the colour's draw then takes the next number in its place.
    for (bool withImages : {true, false}) {
        auto e = MakeEmitter(10);
        TAppBasicEmitterPreSet& p = PresetOf(e);
        p.StartAngle = 10;
        p.Angle = 20;
        p.Shape = CreateAESBox(20, 10);
        p.MinForce = 1.0f;
        p.MaxForce = 3.0f;
        p.MinAcc = 0.1f;
        p.MaxAcc = 0.2f;
        p.MinLifeTime = 500;
        p.MaxLifeTime = 900;
        p.Blend = 4;
        p.GravityForce = 50.0f;
        p.GravityAngle = 90;
        p.Colorizer = std::make_shared<TColorizerFromGradient>();
        p.Transformer = std::make_shared<TTransformerRandomTFR>();
        p.Images.clear();
        if (withImages) p.Images = {imgA, imgB};

        // The draws, replayed by hand from the same state.
        SeedRnd(777);
        // The draws must stay in this order, as a swapped or added one shifts the numbers that
        // follow. The angle runs from StartAngle 10 to 10 + 20 = 30.
        const int angle = Rand(10, 30);
        const int x = static_cast<int>(Rnd(-20.0, 20.0));
        const int y = static_cast<int>(Rnd(-10.0, 10.0));
        const float force = static_cast<float>(Rnd(1.0, 3.0));
        // The fields are floats, and 0.1f widened to double isn't 0.1, so plain double bounds
        // could give a slightly different number.
        const float acc = static_cast<float>(Rnd(static_cast<double>(0.1f), static_cast<double>(0.2f)));
        const int life = Rand(500, 900);
        const int image = withImages ? Rand(0, 1) : -1;
        const float colourAt = static_cast<float>(Rnd(1.0, 0.0));
        // Its value isn't compared, yet the draw has to be made for the seed to end where
        // EmitParticle leaves it.
        Rnd(1.0, 0.0);  // the transformer's
        const int32_t after = RndSeed();

        SeedRnd(777);
        SetNow(2000);
        // The argument is added to the time of birth: 2000 + 25 gives the WaitTime of 2025.
        e->EmitParticle(25);
        EXPECT_EQ(RndSeed(), after) << (withImages ? "with images" : "without images");
        TAppParticlePtr q = TAppEmitter::EmitedParticle;
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->x, static_cast<float>(x));
        EXPECT_EQ(q->y, static_cast<float>(y));
        // An angle of 20 and a force of 2 would give about 1.88 and 0.68. The drawn angle sets the
        // direction because the shape is a box; a line brings its own, as the next test shows.
        EXPECT_EQ(q->vx, static_cast<float>(CosDeg(static_cast<float>(angle)) * force));
        EXPECT_EQ(q->vy, static_cast<float>(SinDeg(static_cast<float>(angle)) * force));
        EXPECT_EQ(q->Acc, acc);
        EXPECT_EQ(q->LifeTime, life);
        EXPECT_EQ(q->WaitTime, 2025);
        EXPECT_EQ(q->blend, 4);
        EXPECT_EQ(q->GravityForce, 0.5f);
        EXPECT_EQ(q->GravityAngle, 90.0f);
        EXPECT_EQ(q->Img, withImages ? p.Images[static_cast<size_t>(image)] : nullptr);
        EXPECT_FLOAT_EQ(q->Alpha, 1.0f - colourAt) << "coloured by the preset's colorizer";
        EXPECT_EQ(q->ScaleX, 0.5f) << "shaped by the preset's transformer";
    }
}

TEST_F(EmitterTest, LineShapeGivesTheDirectionAndAFullPoolStillDraws) {
    auto e = MakeEmitter(10, 1000, 1);
    TAppBasicEmitterPreSet& p = PresetOf(e);
    // The line's angle of 45 must win over StartAngle 200. With Angle 0 and equal forces nothing
    // about the velocity is left to chance, and both expected parts are about 1.41.
    p.Shape = CreateAESLine(45, 0, 0);
    p.StartAngle = 200;
    p.Angle = 0;
    p.MinForce = p.MaxForce = 2.0f;
    e->Emit();
    ASSERT_NE(TAppEmitter::EmitedParticle, nullptr);
    EXPECT_EQ(TAppEmitter::EmitedParticle->vx, static_cast<float>(CosDeg(45.0) * 2.0));
    EXPECT_EQ(TAppEmitter::EmitedParticle->vy, static_cast<float>(SinDeg(45.0) * 2.0));

    const int32_t before = RndSeed();
    // The pool of one is already used up. The static is set back to null, so it doesn't still show
    // the first particle, and later random numbers don't depend on whether the pool was full.
    e->Emit();
    EXPECT_EQ(TAppEmitter::EmitedParticle, nullptr);
    EXPECT_NE(RndSeed(), before) << "the draws are made all the same";
}

TEST_F(EmitterTest, PresetBlockKeepsEveryField) {
    const std::string url = WritePng("Particles/Dot.png", 8, 6);
    using Preset = TAppBasicEmitterPreSet;
    // Each field the block keeps, with the value it is given below: the standards by hand, the
    // angles, speeds and gravity by SetBehaviourData, the accelerations by hand.
    const Fields<Preset, int32_t> standards{{{"MaxParticles", &Preset::MaxParticles, 300},
                                             {"CountPerSecond", &Preset::CountPerSecond, 25},
                                             {"MinLifeTime", &Preset::MinLifeTime, 700},
                                             {"MaxLifeTime", &Preset::MaxLifeTime, 1300},
                                             {"Blend", &Preset::Blend, 4}}};
    const Fields<Preset, int32_t> angles{{{"StartAngle", &Preset::StartAngle, 250},
                                          {"Angle", &Preset::Angle, 40},
                                          {"GravityAngle", &Preset::GravityAngle, 91}}};
    const Fields<Preset, float> motion{{{"MinForce", &Preset::MinForce, 0.5f},
                                        {"MaxForce", &Preset::MaxForce, 1.5f},
                                        {"MinAcc", &Preset::MinAcc, -0.25f},
                                        {"MaxAcc", &Preset::MaxAcc, 0.75f},
                                        {"GravityForce", &Preset::GravityForce, 12.5f}}};
    Preset p;
    p.name = "Fountain";
    standards.SetOn(p);
    p.isStarted = 0;
    p.Shape = CreateAESElipse(10, 20, 5, 6, 30, 90);
    p.Colorizer = LoadColorizerFromString("GRADIENT)255,0,0,1,0#0,0,255,0,1");
    p.Transformer = std::make_shared<TTransformerTransformArray>();
    p.AddImage(LoadImg(url, -1));
    p.SetBehaviourData(25, 0.5f, 1.5f, 9.0f, 9.0f, 250, 40, 12.5f, 91);
    // Set after the call, so these hold whatever SetBehaviourData does with its two 9.0 arguments,
    // and the loaded block is compared with -0.25 and 0.75.
    p.MinAcc = -0.25f;
    p.MaxAcc = 0.75f;

    const std::string file = dir.file("Fountain.EmitterPreset");
    SaveAppEmitterPreset(std::make_shared<TAppBasicEmitterPreSet>(p), file);
    TBlockFilePtr ep = GetBlockFile(LoadBlockFile(file), "EP");
    auto back = std::dynamic_pointer_cast<TAppBasicEmitterPreSet>(LoadAppEmitterPreset(ep));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), "BASIC_EMITTER");
    EXPECT_EQ(back->name, "Fountain");
    standards.ExpectOn(*back);
    EXPECT_EQ(back->isStarted, 1) << "\"Started\" is written, never read";
    EXPECT_EQ(back->Shape->ToString(), p.Shape->ToString());
    EXPECT_EQ(back->Colorizer->ToString(), p.Colorizer->ToString());
    EXPECT_EQ(back->Transformer->ToString(), p.Transformer->ToString());
    ASSERT_EQ(back->Images.size(), 1u);
    EXPECT_EQ(back->Images[0]->Url, url);
    EXPECT_EQ(back->Images[0]->GetHandleX(), 4) << "centred";
    motion.ExpectOn(*back);
    angles.ExpectOn(*back);
    EXPECT_TRUE(Errors().empty());

    // The same images block read again adds its images once more.
    back->LoadImagesData(ep);
    EXPECT_EQ(back->Images.size(), 2u);

    // A preset without images writes an empty block that reads back as none.
    TBlockFilePtr root = CreateBlockFile("root");
    TAppBasicEmitterPreSet().Save(root);
    EXPECT_TRUE(GetBlockFile(root, "EP::IMAGES")->SubFiles.empty());
    EXPECT_TRUE(LoadAppBasicEmitterPreset(GetBlockFile(root, "EP"))->Images.empty());
}

TEST_F(EmitterTest, MissingPartsOfAPresetReadAsEmpty) {
    const std::string good = WritePng("Particles/Good.png", 4, 4);
    // ImagesCount covers both entries. The first names a file that isn't there and is dropped
    // rather than kept as an empty slot, so Good.png becomes index 0; #BDIR# expands to bDir.
    TBlockFilePtr root = ParseBlockFileText(
        "EP{\n Type = \"basic_emitter\"\n IMAGES{\n  ImagesCount = 2\n  Image1 = \"#BDIR#Particles/Gone.png\", 1, 1\n"
        "  Image2 = \"#BDIR#Particles/Good.png\", 1, 1\n }\n}\n",
        "mem");
    testsupport::CaptureOutput();
    auto p = std::dynamic_pointer_cast<TAppBasicEmitterPreSet>(LoadAppEmitterPreset(GetBlockFile(root, "EP")));
    testsupport::CapturedOutput();
    ASSERT_NE(p, nullptr) << "the type word is read without regard to case";
    ASSERT_EQ(p->Images.size(), 1u);
    EXPECT_EQ(p->Images[0]->Url, good);
    // The missing picture is reported once, by the image layer.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors().back(),
              "NO FILE ERROR ( File: ImgTex  Code: TImgTex::LoadImgSingle ) No such file or directory! Url = " + bDir +
                  "Particles/Gone.png");
    // No "Special": the eight own fields are 0. No "Standards": a pool of no particles. An
    // empty emission-object entry: the red colorizer and the default curve transformer.
    EXPECT_EQ(p->MaxForce, 0.0f);
    EXPECT_EQ(p->Angle, 0);
    EXPECT_EQ(p->MaxParticles, 0);
    EXPECT_EQ(p->Colorizer->ToString(), "COLORIZER)255,0,0,1.00000000,1.00000000");
    EXPECT_EQ(typeid(*p->Transformer), typeid(TTransformerTransform));
    EXPECT_EQ(typeid(*p->Shape), typeid(TAppEmitterShape));

    EXPECT_EQ(LoadAppEmitterPreset(ParseBlockFileText("Type = \"OTHER\"\n", "x")), nullptr);

    // An unknown emission-object keyword leaves none; the emitter still emits.
    auto e = MakeEmitter(10);
    // The loader returns null for the unknown word, so the emission must step over both parts; the
    // particle keeps the red of 255 it had before colouring.
    PresetOf(e).Colorizer = LoadColorizerFromString("PAINT)1");
    PresetOf(e).Transformer = nullptr;
    e->Emit();
    ASSERT_NE(TAppEmitter::EmitedParticle, nullptr);
    EXPECT_EQ(TAppEmitter::EmitedParticle->r, 255);
}

TEST_F(EmitterTest, LoadsAsObjectType6AndCopiesIndependently) {
    auto e = MakeEmitter(40, 1500, 120);
    e->name = "Glitter";
    PresetOf(e).name = "GlitterPreset";
    PresetOf(e).Shape = CreateAESBox(30, 5);
    PresetOf(e).GravityAngle = 180;
    TBlockFilePtr root = CreateBlockFile("screen");
    e->Save(root);
    EXPECT_EQ(GetBFInt(root, "GameObject::Basic::Type"), 6);

    // The type number 6 in the block selects the emitter's loader, which InstallEmitters put in
    // place in SetUp.
    auto loaded =
        std::dynamic_pointer_cast<TAppBasicEmitter>(LoadGameObject(GetBlockFile(root, "GameObject"), nullptr, ""));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "Glitter");
    ASSERT_NE(loaded->Package, nullptr) << "the loader gives it its pool";
    EXPECT_EQ(loaded->Package->FreeCount(), 120);
    EXPECT_EQ(PresetOf(loaded).name, "GlitterPreset");
    EXPECT_EQ(PresetOf(loaded).CountPerSecond, 40);
    EXPECT_EQ(PresetOf(loaded).GravityAngle, 180);
    EXPECT_EQ(PresetOf(loaded).Shape->ToString(), PresetOf(e).Shape->ToString());

    // Takes one of the 120 particles, so 119 are free when the copy is made. The copy's pool is
    // sized by that free count, not by MaxParticles, so copying a busy emitter gives a smaller
    // pool.
    loaded->Emit();
    auto copy = std::dynamic_pointer_cast<TAppBasicEmitter>(loaded->Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Preset, loaded->Preset);
    EXPECT_EQ(PresetOf(copy).name, "GlitterPreset");
    EXPECT_NE(PresetOf(copy).Shape, PresetOf(loaded).Shape);
    EXPECT_EQ(copy->Package->FreeCount(), 119) << "a pool of the free count";
    EXPECT_TRUE(TAppBasicEmitter::Presets.empty()) << "emitters' own presets and copies are not kept globally";
}

TEST_F(EmitterTest, PresetsFileReadsInlineAndReferencedPresets) {
    const std::string ep = "EP{\n Type = \"BASIC_EMITTER\"\n Standards{\n  Name = \"Extra\"\n }\n}\n";
    CreateDir(bDir + "Presets");
    WriteFileBytes(bDir + "Presets/Extra.EmitterPreset", ep);
    // This file does exist, so its refusal below comes from where it lies and not from being
    // missing.
    WriteFileBytes(dir.file("Outside.EmitterPreset"), ep);
    // Two of the five entries load. The missing file and the one outside give an error line each,
    // the type OTHER is passed over without one, and a failing entry doesn't stop the reading.
    WriteFileBytes(bDir + "App/Data/EmitterPresets.dat",
                   "Preset{\n Type = \"BASIC_EMITTER\"\n Standards{\n  Name = \"Inline\"\n  MaxParticles = 64\n }\n}\n"
                   "Preset{\n LoadPreset = \"#BDIR#Presets/Extra.EmitterPreset\"\n}\n"
                   "Preset{\n LoadPreset = \"#BDIR#Presets/Missing.EmitterPreset\"\n}\n"
                   "Preset{\n LoadPreset = \"#BDIR#../Outside.EmitterPreset\"\n}\n"
                   "Preset{\n Type = \"OTHER\"\n}\n");
    testsupport::CaptureOutput();
    AppInitEmitterPresets();
    testsupport::CapturedOutput();
    ASSERT_EQ(TAppBasicEmitter::Presets.size(), 2u);
    EXPECT_EQ(TAppBasicEmitter::Presets[0]->name, "Inline");
    EXPECT_EQ(TAppBasicEmitter::Presets[0]->MaxParticles, 64);
    EXPECT_EQ(TAppBasicEmitter::Presets[1]->name, "Extra");
    // The lookup ignores case and returns the stored preset itself; use Copy, as the next test
    // does, before changing it for one emitter.
    EXPECT_EQ(TAppBasicEmitter::GetPreset("extra"), TAppBasicEmitter::Presets[1]);
    EXPECT_EQ(TAppBasicEmitter::GetPreset("none"), nullptr);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("NO FILE ERROR"), std::string::npos);
    EXPECT_NE(Errors()[0].find("Missing.EmitterPreset"), std::string::npos);
    EXPECT_NE(Errors()[1].find("outside the data folder"), std::string::npos);

    // Read again: replaced, not added to. Without the file: none, and the missing file said.
    AppInitEmitterPresets();
    EXPECT_EQ(TAppBasicEmitter::Presets.size(), 2u);
    DeleteFile(bDir + "App/Data/EmitterPresets.dat");
    emittertest::ErrorLines().clear();
    AppInitEmitterPresets();
    EXPECT_TRUE(TAppBasicEmitter::Presets.empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("No such file or directory! Url = " + bDir + "App/Data/EmitterPresets.dat"),
              std::string::npos);
}

TEST_F(EmitterTest, ShippedPresetsLoadWithTheirImages) {
    bDir = testsupport::SourceDir() + "/data/";
    AppInitEmitterPresets();
    std::vector<std::string> names;
    for (const auto& p : TAppBasicEmitter::Presets) {
        names.push_back(p->name);
        ASSERT_EQ(p->Images.size(), 1u) << p->name;
        EXPECT_NE(p->Images[0]->image, nullptr) << p->name;
        EXPECT_TRUE(p->Blend == 3 || p->Blend == 4) << p->name;
        auto e = std::make_shared<TAppBasicEmitter>();
        e->Preset = p->Copy();
        e->InitPackage();
        SetNow(emittertest::g_now + 5000);
        e->Start();
        e->Update();
        EXPECT_GT(e->Package->CountInUse(), 0) << p->name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sparkles", "Petals", "SoftGlow"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EmitterTest, DrawsItsParticlesAtItsPositionInAFrame) {
    // A fatal failure inside the helper returns from the helper alone; this wrapper ends the test
    // as well, before it draws without a window.
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenWindowAtLeast(200, 150));
    ResetDrawState();
    SetClsColor(0, 0, 0);
    Cls();

    auto e = MakeEmitter(10);
    TAppBasicEmitterPreSet& p = PresetOf(e);
    p.Blend = 4;
    p.MinForce = p.MaxForce = 0.0f;
    p.Colorizer = LoadColorizerFromString("COLORIZER)255,40,0,1,1");
    p.Transformer = LoadTransformerFromString("TRANSFORMER)3,3,0,0,0");
    e->SetPosition(50, 40);
    SetNow(1000);
    e->Updating();
    e->Drawing();
    auto frame = GrabPixmap(0, 0, 100, 100);
    ResetDrawState();
    ASSERT_NE(frame, nullptr);
    // Red sits in bits 16 to 23: 0xFFFF2800 shifted by 16 is 0xFFFF, and the mask leaves 255.
    auto red = [&](int x, int y) { return (frame->ReadPixel(x, y) >> 16) & 255; };
    // The emitter stands at 50, 40 and the particle has no speed, so 51, 41 lies on it, while 55,
    // 41 is five pixels across and beyond a particle 3 wide.
    EXPECT_GT(red(51, 41), 200) << "a 3 x 3 particle at the emitter";
    EXPECT_EQ(red(55, 41), 0);
    EXPECT_EQ(red(10, 10), 0);
}

}  // namespace
