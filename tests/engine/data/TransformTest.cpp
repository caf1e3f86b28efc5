/*
 * Exercises a curve made of stops, where each stop holds a scale (sx, sy) and a Rotation at a
 * Position. The small helper below builds most curves; they are then read by smooth or stepwise
 * lookup, edited, copied, turned into text and back, or plotted. Stops are shared objects, so
 * several checks compare pointers as well as values. Every test starts from reset scratch state,
 * and the last one also needs an open graphics window, because it reads drawn pixels back.
 */
#include "engine/data/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Image.h"
#include "CurveTestSupport.h"

namespace {

// Stops of (Position, sx), sy = sx, Rotation = 10 * sx, squash kind 0.
TTransformPtr Curve(std::initializer_list<std::pair<float, float>> stops) {
    TTFRArray out;
    for (auto [pos, v] : stops) out.push_back(CreateTFR(v, v, 10 * v, pos));
    // Stops stay in the order listed, without sorting. A pair whose second stop is at 0 comes back
    // with that stop at 1, so this helper cannot give two stops at 0.
    return CreateTransform(out);
}

// Positions come out in stored order, so comparing them also checks where a stop was inserted.
std::vector<float> Positions(const TTransform& t) { return curvetest::StopPositions(t.tfr, &TTFR::Position); }

class Transforms : public ::testing::Test {
protected:
    // The reset takes no curve, so it acts on state outside the objects a test builds itself.
    void SetUp() override { ResetTransformScratch(); }
};

TEST_F(Transforms, SmoothValueBeforeBetweenAndAfterStops) {
    struct Case {
        TTransformPtr curve;
        float per, want;
    };
    const auto one3 = Curve({{0, 1}, {1, 3}});
    // Neither end touches 0 or 1, so 0.1 lies before the first stop and takes the last stop's 3.
    // At 0.5 the fraction is (0.5 - 0.2) / 0.6 = 0.5, which gives 1 + 0.5 * 2 = 2.
    const auto inner = Curve({{0.2f, 1}, {0.8f, 3}});
    const auto def = CreateDefaultTransform();
    const std::vector<Case> cases = {
        {one3, 0.25f, 1.5f}, {one3, 1, 3},     {one3, 2, 3},     {one3, -0.5f, 3},  // before: the LAST stop
        {inner, 0.1f, 3},    {inner, 0.2f, 1}, {inner, 0.5f, 2}, {def, -1, 1},     {def, 0.5f, 1}, {def, 2, 1},
    };
    for (const auto& c : cases) {
        float sx = 0, sy = 0, rot = 0;
        c.curve->PutToVar(sx, sy, rot, c.per);
        EXPECT_FLOAT_EQ(sx, c.want) << c.per;
        EXPECT_FLOAT_EQ(sy, c.want) << c.per;
        // The default curve has no rotation, while the others carry ten times sx. The cases share
        // the curve pointers, so comparing with def picks the right rule.
        EXPECT_FLOAT_EQ(rot, c.curve == def ? 0.0f : 10 * c.want) << c.per;
    }
    // GetTfr: a new stop at Position 0 holding the value.
    const auto got = one3->GetTfr(0.25f);
    EXPECT_FLOAT_EQ(got->sx, 1.5f);
    EXPECT_EQ(got->Position, 0.0f);
}

TEST_F(Transforms, SquashKindOfTheLeftStopShapesTheSegment) {
    const float r = std::sqrt(0.5f);
    const float want[7] = {0.5f, r, 1, 0, r, 0, -1};  // per 0.5: itself, sin 45/90/180, cos 45/90/180
    for (int kind = 0; kind < 7; ++kind) {
        // Running from 0 to 1 makes sx equal to the shaped fraction itself: kind 2 turns 0.5 into
        // sin 90 = 1, and 0 + 1 * 1 = 1.
        auto curve = Curve({{0, 0}, {1, 1}});
        curve->tfr[0]->isSplaszczenie = kind;
        curve->tfr[1]->isSplaszczenie = 3;  // the right stop's kind does not count
        // The target starts with its own kind and Position, because interpolating between two
        // stops must fill in the transform and leave those two fields alone.
        TTFR target;
        target.isSplaszczenie = 5;
        target.Position = 0.9f;
        curve->PutTfr(target, 0.5f);
        EXPECT_NEAR(target.sx, want[kind], 1e-6f) << kind;
        EXPECT_EQ(target.isSplaszczenie, 5);
        EXPECT_EQ(target.Position, 0.9f);
    }
}

TEST_F(Transforms, StepwiseValueOneStopAndNoStop) {
    const auto curve = Curve({{0, 1}, {0.5f, 2}, {1, 3}});
    // A stop's value holds until the next stop is reached: 0.49 still reads 1, and 0.5 already
    // reads 2. Before the first stop the last one counts, as in the smooth lookup.
    for (auto [per, want] : std::vector<std::pair<float, float>>{{0.49f, 1}, {0.5f, 2}, {1, 3}, {-1, 3}}) {
        float sx = 0, sy = 0, rot = 0;
        curve->PutSolidToVar(sx, sy, rot, per);
        EXPECT_EQ(sx, want) << per;
        EXPECT_EQ(rot, 10 * want) << per;
    }

    // With one stop there is nothing to interpolate, so any per gives its value. Here PutTfr also
    // overwrites Position, unlike the two-stop case above.
    const auto single = Curve({{0.3f, 2}});
    for (float per : {-1.0f, 0.0f, 0.3f, 5.0f}) {
        TTFR target;
        single->PutTfr(target, per);
        EXPECT_EQ(target.sx, 2);
        EXPECT_EQ(target.Position, 0.3f);  // copied too
        float sx = 0, sy = 0, rot = 0;
        single->PutSolidToVar(sx, sy, rot, per);
        EXPECT_EQ(sx, 2);
    }

    // Without stops: the identity, never a crash.
    TTransform empty;
    // Starting from 5 shows that the call really writes the identity into all three variables.
    float sx = 5, sy = 5, rot = 5;
    empty.PutToVar(sx, sy, rot, 0.5f);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    EXPECT_EQ(rot, 0);
    rot = 5;
    empty.PutSolidToVar(sx, sy, rot, 0.5f);
    EXPECT_EQ(rot, 0);
}

TEST_F(Transforms, EditingKeepsStopsSorted) {
    struct Case {
        float position;
        std::vector<float> order;
    };
    for (const auto& c :
         std::vector<Case>{{0.5f, {0, 0.5f, 0.5f, 1}}, {0.5004f, {0, 0.5f, 0.5004f, 1}}, {0.4f, {0, 0.4f, 0.5f, 1}}}) {
        // PutIn changes the curve, so each case needs a fresh one.
        auto curve = Curve({{0, 1}, {0.5f, 2}, {1, 3}});
        auto stop = CreateTFR(9, 9, 0, c.position);
        curve->PutIn(stop);
        EXPECT_EQ(Positions(*curve), c.order) << c.position;
        // A new stop at an equal position goes after the old one.
        const size_t at = (c.position == 0.4f) ? 1 : 2;
        // Positions alone cannot tell two stops at 0.5 apart. The pointer shows that the curve
        // stores the given object and which of the equal stops is the new one.
        EXPECT_EQ(curve->tfr[at], stop) << c.position;
    }
    auto added = Curve({{0, 1}, {1, 3}});
    auto stop = CreateTFR(2, 2, 0, 0.5f);
    added->AddTFR(stop);
    stop->sx = 7;  // kept by reference
    EXPECT_EQ(added->GetTfr(0.5f)->sx, 7);

    // SplitIn keeps the curve's values everywhere.
    auto split = Curve({{0, 1}, {1, 3}});
    // SplitIn adds a stop holding the current smooth value, here 1 + 2 * 0.25 = 1.5, and returns
    // it. Unlike the stop from GetTfr, it carries the real Position.
    const auto made = split->SplitIn(0.25f);
    EXPECT_EQ(Positions(*split), (std::vector<float>{0, 0.25f, 1}));
    EXPECT_EQ(made->Position, 0.25f);
    EXPECT_FLOAT_EQ(made->sx, 1.5f);
    // The two new segments must lie on the old line. For 0.6 the second one gives 1.5 + 1.5 *
    // (0.35 / 0.75) = 2.2, the same as 1 + 2 * 0.6.
    for (float per : {0.0f, 0.1f, 0.25f, 0.6f, 1.0f}) EXPECT_FLOAT_EQ(split->GetTfr(per)->sx, 1 + 2 * per) << per;

    auto removed = Curve({{0, 1}, {0.5f, 2}, {1, 3}});
    removed->RemoveTFR(0);
    EXPECT_EQ(Positions(*removed), (std::vector<float>{0.5f, 1}));
    // Only indexes 0 and 1 are left by now; an index past the end or below zero changes nothing.
    removed->RemoveTFR(5);
    removed->RemoveTFR(-1);
    EXPECT_EQ(Positions(*removed), (std::vector<float>{0.5f, 1}));
}

TEST_F(Transforms, CopyIsDeepAndFreeEmpties) {
    auto curve = Curve({{0, 1}, {1, 3}});
    // Set away from 0 so the last check can tell: a copy takes the stops but starts with its own
    // position at 0.
    curve->position = 0.4f;
    const auto copy = curvetest::ExpectDeepCopyAndFree(*curve, &TTransform::tfr, 1, &TTFR::sx, 100.0f);
    EXPECT_EQ(copy->position, 0.0f);
}

TEST_F(Transforms, TextFormsAndTheTwoStopRule) {
    // One stop is written as sx, sy, Rotation, Position and kind, and '#' joins the stops. The
    // default curve is the identity at 0 and at 1.
    const std::string def =
        "1.00000000,1.00000000,0.00000000,0.00000000,0#1.00000000,1.00000000,0.00000000,1.00000000,0";
    EXPECT_EQ(CreateDefaultTransform()->ToString(), def);
    EXPECT_EQ(SaveTransformeToString(CreateDefaultTransform()), def);

    auto odd = Curve({{0.9f, 2}, {0.1f, 0.123456789f}});
    odd->tfr[0]->isSplaszczenie = 4;
    TTransform back;
    back.FromString(odd->ToString());
    EXPECT_EQ(back.ToString(), odd->ToString());
    EXPECT_EQ(Positions(back), (std::vector<float>{0.9f, 0.1f}));  // order kept
    // Empty text clears the stops already held, and a '#' at the end adds no further stop.
    back.FromString("");
    EXPECT_TRUE(back.tfr.empty());
    back.FromString(def + "#");
    EXPECT_EQ(back.ToString(), def);

    // Two stops with the second at 0: the loader moves it to 1, FromString does not.
    const std::string both0 = "1,1,0,0,0#2,2,0,0,0";
    EXPECT_EQ(Positions(*LoadTransformFromString(both0)), (std::vector<float>{0, 1}));
    back.FromString(both0);
    EXPECT_EQ(Positions(back), (std::vector<float>{0, 0}));
    // The move to 1 applies to a list of two; three stops at 0 all stay there.
    EXPECT_EQ(Positions(*LoadTransformFromString("1,1,0,0,0#2,2,0,0,0#3,3,0,0,0")), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Positions(*CreateTransform({CreateTFR(1, 1, 0, 0), CreateTFR(1, 1, 0, 0)})), (std::vector<float>{0, 1}));
}

// A small stand-in for a game object with states.
struct FakeState {
    std::shared_ptr<TTFR> tfr = std::make_shared<TTFR>();
};
// The curve builder must be a template to accept this local type, so these member names are what
// it reads. Both state pointers start null.
struct FakeObject {
    std::shared_ptr<FakeState> CurrState, DefaultState;
    std::vector<std::shared_ptr<FakeState>> States;
};

TEST_F(Transforms, GameObjectDefaultCurveHoldsTheStatesTransform) {
    FakeObject object;
    object.States.push_back(std::make_shared<FakeState>());
    // The state's own Position, 0.7, does not reach the curve, whose stops sit at 0 and 1 with the
    // same transform.
    object.States[0]->tfr->SetData(2, 3, 45, 0.7f);
    auto curve = CreateGameObjectDefaultTransform(object);
    EXPECT_EQ(object.DefaultState, object.States[0]);  // set on the way
    EXPECT_EQ(Positions(*curve), (std::vector<float>{0, 1}));
    for (float per : {0.0f, 0.5f, 1.0f}) {
        float sx = 0, sy = 0, rot = 0;
        curve->PutToVar(sx, sy, rot, per);
        EXPECT_EQ(sx, 2);
        EXPECT_EQ(sy, 3);
        EXPECT_EQ(rot, 45);
    }
    EXPECT_NE(curve->tfr[0], object.States[0]->tfr);  // copies

    // A current state wins over the default one, which was set to the first state above and would
    // give 2.
    object.CurrState = std::make_shared<FakeState>();
    object.CurrState->tfr->SetData(5, 5, 0, 0);
    EXPECT_EQ(CreateGameObjectDefaultTransform(object)->GetTfr(0.5f)->sx, 5);
    // An object without states, or a null object pointer, still yields a usable two-stop curve.
    FakeObject stateless;
    EXPECT_EQ(CreateGameObjectDefaultTransform(stateless)->ToString(), CreateDefaultTransform()->ToString());
    EXPECT_EQ(CreateGameObjectDefaultTransform(std::shared_ptr<FakeObject>())->tfr.size(), 2u);
    auto shared = std::make_shared<FakeObject>(object);
    EXPECT_EQ(CreateGameObjectDefaultTransform(shared)->GetTfr(0.5f)->sx, 5);
}

TEST_F(Transforms, PlotScale) {
    TTransform t;
    struct Case {
        float value, h, want;
    };
    // One unit is a quarter of the plot height, and values are held within -2 to 2: 1 gives 100 /
    // 4 = 25, while 3 would give 75 but stops at 50.
    for (const auto& c : std::vector<Case>{{3, 100, 50}, {-3, 100, -50}, {1, 100, 25}, {0, 100, 0}})
        EXPECT_EQ(t.CountValue(c.value, c.h), c.want) << c.value;
    EXPECT_EQ(t.CountTrackX(10, 0.5f, 100), 60);
    // Screen y grows downwards: 10 + 50 is the middle line, and the value 1 lifts the point by 25
    // to 35.
    EXPECT_EQ(t.CountTrackY(10, 1, 100), 35);  // a quarter above the middle
}

TEST_F(Transforms, PlotDrawsLinesOrSteps) {
    ASSERT_TRUE(Graphics(240, 120, 0)) << GraphicsError();
    // The black background matters, because the checks below take a colour of 0 to mean that
    // nothing was drawn.
    ResetDrawState();
    SetClsColor(0, 0, 0);
    Cls();
    // sx from 0 (middle) to 2 (top edge); sy stays 0 (on the middle line).
    TTFRArray stops{CreateTFR(0, 0, 0, 0), CreateTFR(2, 0, 0, 1)};
    auto curve = CreateTransform(stops);
    curve->Draw(10, 10, 100, 100);  // middle line at y 60, top at 10
    curve->DrawSolid(130, 10, 100, 100);
    const auto pix = GrabPixmap(0, 0, 240, 120);
    ASSERT_TRUE(pix);
    // The mask drops the top byte, so only red, green and blue are compared.
    auto rgb = [&](int x, int y) { return static_cast<uint32_t>(pix->ReadPixel(x, y)) & 0xFFFFFFu; };
    // Halfway along, sx is 1, which is 25 above the middle line at 60, so y is 35. A row either
    // way is accepted for line rounding.
    EXPECT_TRUE(rgb(60, 34) == 0xFF0000u || rgb(60, 35) == 0xFF0000u || rgb(60, 36) == 0xFF0000u);  // sloping sx
    EXPECT_EQ(rgb(60, 60), 0x00FF00u);  // sy over the zero line
    EXPECT_EQ(rgb(60, 12), 0u);
    EXPECT_EQ(rgb(180, 10), 0xFF0000u);  // the step at the top edge
    EXPECT_EQ(rgb(180, 35), 0u);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(g, 255);
}

}  // namespace
