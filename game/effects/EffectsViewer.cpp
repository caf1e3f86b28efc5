/*
 * Shows particle recipes one at a time on a plain backdrop, started from the developer console. A
 * table built on first use pairs a recipe's name with a period, a backdrop and a function that
 * makes one batch of particles. The console command looks a name up there and hands the entry to
 * the single shared viewer, which clears its package and restarts its clock. From then on an
 * update fires the entry's function once the period has passed, giving it the time of this run and
 * of the one before, and a draw paints the backdrop, the package and a caption.
 */
#include "game/effects/EffectsViewer.h"

#include <algorithm>
#include <cmath>

#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/window/Mouse.h"
#include "game/effects/Creators.h"
#include "game/effects/Recipes.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Maths.h"
#include "platform/Random.h"
#include "platform/Strings.h"

namespace {

// Plain opaque drawing in one of two colours: the first over a light backdrop, the second over
// a dark one.
void PlainDrawing(bool light, const TRGB& onLight, const TRGB& onDark) {
    // These settings stay in force between draw calls, so all of them are set here and the result
    // does not depend on what was drawn before.
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    const TRGB& c = light ? onLight : onDark;
    SetColor(c.r, c.g, c.b);
}

using Pkg = TEngParticlePackagePtr;

// Cuts toward zero and does not round: 12.9 gives 12 and -0.7 gives 0.
int I(float v) { return static_cast<int>(v); }

// ---- The flying hint: a head circling (x, y) once every three seconds, its trail made as the
// game makes it: at most every 10 ms, eight calls along the stretch flown since the batch before.

void HintHead(float x, float y, int time, float& hx, float& hy) {
    // 3000 ms make one full turn, so at 750 ms the angle is 90 degrees and the head is at (x, y +
    // 150).
    const double a = time * 360.0 / 3000.0;
    hx = static_cast<float>(x + 150 * CosDeg(a));
    hy = static_cast<float>(y + 150 * SinDeg(a));
}

// Both ends of the stretch are worked out from the current x and y, so moving the demo point
// between two runs does not draw a trail from the old place to the new one. On the first run last
// equals time and all eight pieces have no length.
void HintTrail(const Pkg& p, float x, float y, int time, int last) {
    float nx, ny, px, py;
    HintHead(x, y, time, nx, ny);
    HintHead(x, y, last, px, py);
    for (int i = 1; i <= 8; ++i) {
        // The pieces run backwards in time: f = 0 is the head now and f = 1 the head at the last
        // run. Piece 1 covers 0 to 0.125 and piece 8 covers 0.875 to 1, so they join without gaps.
        const float f0 = static_cast<float>(i - 1) / 8.0f, f1 = static_cast<float>(i) / 8.0f;
        CreateHintParticle(I(nx + (px - nx) * f0), I(ny + (py - ny) * f0), I(nx + (px - nx) * f1),
                           I(ny + (py - ny) * f1), 0, 255, 0, 32, 500, Rand(0, 25), p);
    }
}

// ---- The stages map's level switch: the two waving streams run from the last level's marker
// to the new one in about 1.7 s, then the aura bursts at the new marker; again every 5 s.

constexpr int kSwitchCycle = 5000;
constexpr float kSwitchRun = 1000.0f / 0.6f;  // progress 0.01 a frame at 60 frames a second

// Goes from 0 to 1 in the first 1667 ms of a cycle and stays at 1 for the rest of it; 833 ms gives
// about 0.5, and 5833 ms gives the same.
float SwitchProgress(int time) { return std::min(1.0f, static_cast<float>(time % kSwitchCycle) / kSwitchRun); }

void SwitchHead(float x, float y, float progress, float side, float& hx, float& hy) {
    const float ax = x - 250, ay = y + 120, bx = x + 250, by = y - 120;
    // The angle of the straight line between the markers, turned by side. With 90 and -90 the two
    // angles lie 180 degrees apart, so at the same progress the two streams are offset from the
    // line by equal and opposite amounts. The offset goes round twice on the way, because 720
    // degrees are spread over progress 0 to 1.
    const double q = ATan2Deg(by - ay, bx - ax) + side;
    hx = static_cast<float>(ax + (bx - ax) * progress + 16 * CosDeg(q) * CosDeg(720.0 * progress));
    hy = static_cast<float>(ay + (by - ay) * progress + 16 * SinDeg(q) * SinDeg(720.0 * progress));
}

void LevelSwitch(const Pkg& p, float x, float y, int time, int last) {
    // Without this the first stretch of a new cycle would be lost: with last = 4985 and time =
    // 5010 the progress before would be 1 and the function would return. Moving last to 5000 makes
    // the stretch start at progress 0.
    if (last / kSwitchCycle != time / kSwitchCycle) last = time - time % kSwitchCycle;  // a new run
    const float now = SwitchProgress(time), before = SwitchProgress(last);
    // The run had already ended by the previous call, so nothing is made until the next cycle
    // begins.
    if (before >= 1.0f) return;
    struct Stream {
        float side;
        int r, g, b;
    };
    for (const Stream& s : {Stream{90, 255, 0, 255}, Stream{-90, 0, 255, 255}}) {
        float hx, hy, px, py;
        SwitchHead(x, y, now, s.side, hx, hy);
        SwitchHead(x, y, before, s.side, px, py);
        // Both particles lie on the same stretch, from the head now back to the head before, and
        // differ only in the random argument.
        for (int k = 0; k < 2; ++k)
            CreateLevelSwitchParticle(I(hx), I(hy), I(px), I(py), s.r, s.g, s.b, 32, 1000, Rand(0, 25), p);
    }
    // Reached once a cycle, in the call where progress gets to 1, since later calls return above.
    // The burst is centred on (x + 250, y - 120), the end point used in SwitchHead.
    if (now >= 1.0f) {
        for (int i = 0; i <= 50; ++i)
            CreateMagicAura(x + 250 + RandF(-20, 20), y - 120 + RandF(-20, 20), 1, 50 * i, 2000, p);
    }
}

void Aura(const Pkg& p, float x, float y, int, int) {
    // 51 calls in one run, the fourth argument growing in steps of 50 from 0 to 2500.
    for (int i = 0; i <= 50; ++i) CreateMagicAura(x + RandF(-20, 20), y + RandF(-20, 20), 1, 50 * i, 2000, p);
}

void AuraGreen(const Pkg& p, float x, float y, int, int) {
    for (int i = 0; i <= 50; ++i) CreateMagicAura_Green(x + RandF(-20, 20), y + RandF(-20, 20), 1, 50 * i, 2000, p);
}

// ---- The kingdom's building dust: six puffs a batch over a building of 160 x 120.
void BuildDust(const Pkg& p, float x, float y, int, int) {
    // The random part is cut to whole limits, 113 across and 85 down, so the points passed lie
    // from x - 80 to x + 33 and from y - 60 to y + 25.
    for (int k = 0; k < 6; ++k)
        CreateBuildDust(x - 80 + RandF(0, I(0.711f * 160)), y - 60 + RandF(0, I(0.711f * 120)),
                        static_cast<float>(Rand(16, 48)), 0.5f, 0.75f, Rand(1000, 1500), p);
}

// A demo entry: the recipe's name, the period, the backdrop, and the statements of one run,
// which see the package p, the point x, y, the demo time t and the time of the run before l.
// The macro and its table, one entry a line, are kept out of clang-format's hands: it takes the
// entries for statements and the macro's braces for a block.
// clang-format off
#define DEMO(name, period, light, ...)                                                                \
    TEffectDemo {                                                                                      \
        #name, period, light, [](const Pkg& p, float x, float y, int t, int l) {                       \
            (void)p, (void)x, (void)y, (void)t, (void)l;                                               \
            __VA_ARGS__;                                                                               \
        }                                                                                              \
    }

// The order here is the order in which the console lists the names. An entry's name is the text of
// the macro's first argument, so it is what FindEffectDemo compares with, even where the
// statements call a helper such as HintTrail. The functions capture nothing: what changes from run
// to run comes in through their arguments.
std::vector<TEffectDemo> MakeDemos() {
    return {
        // Spots
        DEMO(CreateAmulethParticle, 16, false, CreateAmulethParticle(I(x), I(y), p)),
        DEMO(CreateLevelOverParticle, 16, false, CreateLevelOverParticle(I(x), I(y), p)),
        DEMO(CreateSpoTEngParticle, 150, false, CreateSpoTEngParticle(I(x) + Rand(-200, 200), I(y) + Rand(-100, 100), p)),
        DEMO(CreateSpoTEngParticle1, 60, false, CreateSpoTEngParticle1(I(x) + Rand(-200, 200), I(y) + 250, p)),
        DEMO(CreateSpoTEngParticle2, 60, false, CreateSpoTEngParticle2(I(x) + Rand(-150, 150), I(y) + 60, p)),
        DEMO(CreateSpoTEngParticle3, 120, false, CreateSpoTEngParticle3(I(x) + Rand(-150, 150), I(y) + 100, Rand(0, 500), p)),
        // Water
        DEMO(CreateWaterFlowParticle, 20, false,
             CreateWaterFlowParticle(9, I(x) - 200, I(y) + Rand(-6, 6), I(x) + 200, I(y) + Rand(-6, 6), 80, 170, 255,
                                     0.6f, 0, 0.5f, 0.3f, 4, 0, 1500, p)),
        DEMO(CreateWaterFlowParticle2, 20, false,
             CreateWaterFlowParticle2(3, I(x) + Rand(-8, 8), I(y) - 150, I(x) + Rand(-8, 8), I(y) + 150, 80, 170, 255,
                                      0.8f, 0.2f, 0.4f, 0.3f, 4, 0, 700, p)),
        DEMO(CreateWaterFallParticle, 10, false, CreateWaterFallParticle(I(x) + Rand(-30, 30), I(y) - 150, 300, 0, 900, p)),
        DEMO(CreateWaterFallParticle2, 10, false,
             CreateWaterFallParticle2(I(x) + Rand(-30, 30), I(y) - 150, x + 80 + RandF(-30, 30), 300, 0, 900, p)),
        DEMO(CreateWaterFallParticle3, 10, false,
             CreateWaterFallParticle3(I(x) + Rand(-30, 30), I(y) - 150, x + 80 + RandF(-30, 30), 300, 0, 900, p)),
        DEMO(CreateWaterSparkParticle, 20, false, CreateWaterSparkParticle(I(x) + Rand(-80, 80), I(y) + Rand(-10, 10), 0, 400, p)),
        DEMO(CreateFontainParticle, 8, false, CreateFontainParticle(I(x), I(y) + 100, 250, 120, 0, 1500, p)),
        // Bursts
        DEMO(CreateBoom, 3000, false, CreateBoom(I(x), I(y), 150, 0, 1500, 30, 255, 220, 120, 1, p)),
        DEMO(CreateBoom2, 3000, false, CreateBoom2(I(x), I(y), 200, 0, 1000, 60, p)),
        DEMO(CreateBoom3, 2000, false, CreateBoom3(I(x), I(y), 2, 0, 2000, 32, 255, 100, 0, 1, p)),
        DEMO(CreateBoom4, 3000, false, CreateBoom4(I(x), I(y), 150, 0, 1500, 30, 255, 255, 200, 1, p)),
        DEMO(CreateBoom6, 3000, false, CreateBoom6(I(x), I(y), 150, 0, 1000, 30, 255, 255, 200, 1, p)),
        DEMO(CreateBoom7, 3000, false, CreateBoom7(I(x), I(y), 150, 0, 1000, 30, 255, 255, 200, 1, p)),
        DEMO(CreateFire, 16, false,
             for (int k = 0; k < 2; ++k) CreateFire(x + RandF(-20, 20), y + 40, 1.5f, -90, 120, 0, 900, p)),
        // Game effects
        DEMO(CreateBuildDust, 50, false, BuildDust(p, x, y, t, l)),
        DEMO(CreateMagicAura, 3000, false, Aura(p, x, y, t, l)),
        DEMO(CreateMagicAura_Green, 3000, false, AuraGreen(p, x, y, t, l)),
        DEMO(CreateHintParticle, 10, false, HintTrail(p, x, y, t, l)),
        DEMO(CreateLevelSwitchParticle, 25, false, LevelSwitch(p, x, y, t, l)),
        DEMO(CreateFlyingStarParticle, 30, false,
             CreateFlyingStarParticle(I(x) + Rand(-60, 60), I(y) + 50, 1200, 255, 210, 60, 200, 0, p)),
        DEMO(CreateChipSmokeParticle, 60, false, CreateChipSmokeParticle(I(x), I(y), p)),
        DEMO(CreateGoldParticle, 20, false, CreateGoldParticle(I(x), I(y), 0, 0, 0, 60, 900, 0, p)),
        DEMO(CreateGoldParticle2, 20, false, CreateGoldParticle2(I(x), I(y), 0, 0, 0, 60, 900, 0, p)),
        DEMO(CreateGoldParticle3, 20, false, CreateGoldParticle3(I(x), I(y), 0, 0, 0, 60, 900, 0, p)),
        DEMO(CreateGoldParticle4, 20, false, CreateGoldParticle4(I(x), I(y), 0, 0, 0, 60, 900, 0, p)),
        DEMO(CreateMagicAura2, 16, false, CreateMagicAura2(I(x), I(y), 150, 0, 800, 255, 255, 220, 1, p)),
        DEMO(CreateMagicAura3, 16, false, CreateMagicAura3(I(x), I(y), 150, 0, 800, 255, 255, 255, 1, p)),
        DEMO(CreateBeamBall, 16, false,
             CreateBeamBall(I(x) - 200, I(y), I(x) + 200, I(y), 1, 10, 100, 180, 255, 255, 255, 255, 0, 500, p)),
        DEMO(CreateBeam, 60, false,
             CreateBeam(I(x) - 250, I(y), I(x) + 250, I(y), 0.8f, 6, 80, 160, 255, 220, 240, 255, 400, p)),
        DEMO(CreateBeamOneBezier, 60, false,
             CreateBeamOneBezier(I(x) - 250, I(y) + 100, I(x) + 250, I(y) + 100, I(x), I(y) - 200, 0.8f, 6, 80, 160,
                                 255, 220, 240, 255, 400, p)),
        DEMO(CreateBeamTwoBezier, 60, false,
             CreateBeamTwoBezier(I(x) - 250, I(y), I(x) + 250, I(y), I(x) - 100, I(y) - 250, I(x) + 100, I(y) + 250,
                                 0.8f, 6, 80, 160, 255, 220, 240, 255, 400, p)),
        DEMO(CreateLampLight, 1000, false, CreateLampLight(I(x), I(y), 1000, 3, p, 1)),
        DEMO(CreateCandleFire, 30, false, CreateCandleFire(I(x), I(y) + 40, 900, 0.6f, p)),
        DEMO(CreateCandleFire2, 30, false, CreateCandleFire2(I(x), I(y) + 40, 900, 0.6f, p)),
        DEMO(CreateZar, 1000, false, CreateZar(I(x), I(y), 1000, 50, 12, p)),
        // Smokes, gunfire and power bursts
        DEMO(CreateGreenSmoke, 100, false, CreateGreenSmoke(I(x), I(y) + 100, 200, 0, 3000, 100, 2, p)),
        DEMO(CreateCigarSmoke, 100, false, CreateCigarSmoke(I(x), I(y) + 100, 200, 0, 3000, 100, 2, p)),
        DEMO(CreateCigarSmoke3, 100, false, CreateCigarSmoke3(I(x), I(y) + 100, 200, 0, 3000, 100, 2, p)),
        DEMO(CreateCigarSmoke4, 100, true, CreateCigarSmoke4(I(x) + 250, I(y) + 100, 200, 0, 3000, 100, 2, p)),
        DEMO(CreateGreenSmoke2, 50, false, CreateGreenSmoke2(I(x), I(y), p)),
        DEMO(CreateCigarSmoke2, 100, false, CreateCigarSmoke2(I(x) - 100, I(y) + 100, 200, -250, 3000, 100, 2, p)),
        DEMO(CreateBlackSmoke, 150, true, CreateBlackSmoke(I(x), I(y), 150, 2000, 200, 1, p)),
        DEMO(CreateBlackSmoke2, 50, true, CreateBlackSmoke2(I(x), I(y) + 100, 200, 2500, 100, 0, p)),
        DEMO(CreateCrossFireDir, 40, false, CreateCrossFireDir(I(x) - 200, I(y), 0, 400, 800, 3, 40, p)),
        DEMO(CreateGunFire, 600, false, CreateGunFire(I(x) - 100, I(y), 0, 1, 300, p)),
        DEMO(CreateMegaBoom, 7000, false, CreateMegaBoom(I(x), I(y), p)),
        DEMO(CreateMegaBoom2, 5000, false, CreateMegaBoom2(I(x), I(y), p)),
        DEMO(CreateMegaBoomReverse, 5000, false, CreateMegaBoomReverse(I(x), I(y), p)),
        DEMO(CreateSummitPower, 2500, false, CreateSummitPower(I(x), I(y), 200, 220, 255, p)),
        DEMO(CreateSummitPower2, 1500, false, CreateSummitPower2(I(x), I(y), 200, 220, 255, p)),
        DEMO(CreateStarBoom, 4000, false, CreateStarBoom(I(x), I(y) - 150, p)),
        DEMO(CreateBoom5, 3000, false, CreateBoom5(I(x), I(y), 200, 0, 1200, 60, p)),
    };
}
// clang-format on

#undef DEMO

// Null until EffectsViewer() is first called; the console command reaches the viewer through that
// function, so it works on the same object each time.
std::shared_ptr<TEffectsViewer> gViewer;

}  // namespace

// Built at the first call and never changed afterwards, so pointers to its entries, such as the
// one FindEffectDemo returns and the viewer keeps in Demo, stay valid.
const std::vector<TEffectDemo>& EffectDemos() {
    static const std::vector<TEffectDemo> demos = MakeDemos();
    return demos;
}

// Ignores case and accepts the name with or without its leading "Create". Returns null when
// nothing matches.
const TEffectDemo* FindEffectDemo(const std::string& name) {
    const std::string wanted = Upper(name);
    for (const TEffectDemo& demo : EffectDemos()) {
        const std::string full = Upper(demo.name);
        // Whole names are compared, so "boom" finds CreateBoom but not CreateBoom2.
        if (full == wanted || full == "CREATE" + wanted) return &demo;
    }
    return nullptr;
}

TEffectsViewer::TEffectsViewer() {
    name = "EffectsViewer";
    isNotToBeLoaded = 1;
    isNotUsingText = 1;
}

// Also used to change the effect while the viewer is already showing, so it resets everything a
// run depends on. If the image list came out empty, the next start tries to load it again.
void TEffectsViewer::Start(const TEffectDemo* demo, float x, float y) {
    if (TEngParticle::standardImg.empty()) SetupParticles(ParticlesListPath());
    Package->Clear();
    Demo = demo;
    X = x;
    Y = y;
    StartTime = AppMilliSecs();
    // -1 means no run yet; 0 would not do, because it is a valid time for the first run.
    LastRun = -1;
}

// Makes at most one run a call and does not catch up on missed ones. With a period of 150 and a
// call every 16 ms, the runs come at 0, 160 and 320 ms; with a period shorter than the time
// between calls, there is one run a call.
void TEffectsViewer::Advance(int now) {
    if (!Demo || !Demo->fire) return;
    const int time = now - StartTime;
    if (LastRun >= 0 && time - LastRun < Demo->period) return;
    // The first run gets its own time as the previous one, so a recipe that fills the stretch
    // between the two sees an empty stretch and not one from -1.
    Demo->fire(Package, X, Y, time, LastRun < 0 ? time : LastRun);
    LastRun = time;
}

int TEffectsViewer::OnUpdate() {
    // Returns before Advance, so the update that closes the viewer makes no new particles.
    if (KeyHit(KEY_ESCAPE)) {
        Hide();
        return 0;
    }
    if (Mouse::LeftPressed) {
        X = static_cast<float>(Mouse::x);
        Y = static_cast<float>(Mouse::y);
    }
    Advance(AppMilliSecs());
    return 0;
}

int TEffectsViewer::OnDraw() {
    // Without a demo the dark backdrop is used, and the caption below then reads EFFECT.
    PlainDrawing(Demo && Demo->lightBackdrop, {214, 204, 184}, {24, 26, 38});
    // Past the virtual screen too, over the side bands of a wide window.
    DrawRect(-400, -100, VirtualResolutionWidth() + 800, VirtualResolutionHeight() + 200);
    DrawEngPackage(Package);
    // Set up again because drawing the particles may have changed the drawing state, and the
    // caption needs a colour that shows on this backdrop.
    PlainDrawing(Demo && Demo->lightBackdrop, {40, 40, 48}, {235, 235, 240});
    DrawText((Demo ? Demo->name : std::string("EFFECT")) + "    (Esc closes, a click moves it)", 12, 10);
    // Leaves the colour white, so that later drawing is not tinted by the caption's colour.
    SetColor(255, 255, 255);
    return 0;
}

std::shared_ptr<TEffectsViewer> EffectsViewer() {
    if (!gViewer) gViewer = std::make_shared<TEffectsViewer>();
    return gViewer;
}

// Handles three forms: no argument lists the names, OFF hides the viewer, and anything else is
// taken as an effect name with an optional position.
int TCCEffect::Execute(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::string line;
        for (const TEffectDemo& demo : EffectDemos()) {
            // Starts a new line when the next name would take this one past 90 characters: 80
            // already there and a name of 15 make 95, so the 80 are printed first.
            if (line.size() + demo.name.size() > 90) {
                Console::AddText(line);
                line.clear();
            }
            line += demo.name + " ";
        }
        if (!line.empty()) Console::AddText(line);
        return 0;
    }
    std::shared_ptr<TEffectsViewer> viewer = EffectsViewer();
    // Tested before the name lookup, so OFF in any case is always the command and never an effect.
    if (Upper(args[0]) == "OFF") {
        if (!isAppPopUpHidden(viewer)) viewer->Hide();
        return 0;
    }
    // An unknown name changes nothing in the viewer; an effect already running goes on.
    const TEffectDemo* demo = FindEffectDemo(args[0]);
    if (!demo) {
        Console::AddError("No effect named '" + args[0] + "'! EFFECT alone lists them.");
        return 0;
    }
    // The position counts only when both numbers are given; with x alone, both fall back to (512,
    // 384).
    const float x = args.size() > 2 ? StringToFloat(args[1]) : 512.0f;
    const float y = args.size() > 2 ? StringToFloat(args[2]) : 384.0f;
    // Started before it is shown, so the viewer has its demo, images and clock ready when it
    // appears. One already on screen is only restarted.
    viewer->Start(demo, x, y);
    if (isAppPopUpHidden(viewer)) ShowAppPopUp(viewer);
    return 0;
}
