/*
 * Checks tracks, which are lists of rectangles with positions along a path, from lookup and
 * editing to text and files. A lookup finds the segment around the requested position, and the
 * kind of the stop that starts it decides whether the point is blended straight or along a curve.
 * Text is the common form: a track file holds one track's text, and a list file holds one quoted
 * text per entry. Stops are shared pointers, so a track and the code that built it can refer to
 * the same rectangle.
 */
#include "engine/data/Track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/BlockFile.h"
#include "support/TestSupport.h"
#include "CurveTestSupport.h"

namespace {

// Takes the position first for readable tables, whereas CreateDim wants it after the size. The
// kind is set separately because CreateDim is not given it.
std::shared_ptr<TDim> Stop(float position, float x, float y, float w = 0, float h = 0, int32_t bezier = 0, float x1 = 0,
                           float y1 = 0, float x2 = 0, float y2 = 0) {
    auto d = CreateDim(x, y, w, h, position, x1, y1, x2, y2);
    d->isBezier = bezier;
    return d;
}

std::vector<float> Positions(const TTrack& t) { return curvetest::StopPositions(t.dim, &TDim::position); }

// The straight two-stop track of the text-form example.
TTrackPtr Straight() { return CreateAppTrack({Stop(0, 0, 0, 10, 10), Stop(1, 100, 50, 20, 30)}); }

// Stops are separated by a bar. Each has nine reals, starting with x, y, w, h and ending with the
// position, and then two whole numbers.
const std::string kStraightText =
    "0.00000000,0.00000000,10.0000000,10.0000000,0.00000000,0.00000000,0.00000000,0.00000000,0.00000000,0,0|"
    "100.000000,50.0000000,20.0000000,30.0000000,0.00000000,0.00000000,0.00000000,0.00000000,1.00000000,0,0";

class Tracks : public ::testing::Test {
protected:
    // Tracks share scratch state outside any one track, so it is reset before each test to keep
    // one from affecting the next.
    void SetUp() override { ResetTrackScratch(); }
};

TEST_F(Tracks, PointsOnStraightAndBezierSegments) {
    struct Case {
        std::string name;
        TTrackPtr track;
        float per;
        float x, y, w, h;  // w, h: 7 and 8 mean "left as they were"
    };
    // The start stop carries the kind and the control points. Halfway along this one, x = 0.5 * 50
    // + 0.25 * 100 = 50 and y = 0.5 * 100 = 50. For the cubic below, y = 0.375 * 100 + 0.375 * 100
    // = 75.
    const auto quad = CreateAppTrack({Stop(0, 0, 0, 1, 1, 1, 50, 100), Stop(1, 100, 0, 3, 3)});
    const auto cubic = CreateAppTrack({Stop(0, 0, 0, 1, 1, 2, 0, 100, 100, 100), Stop(1, 100, 0, 3, 3)});
    const auto odd = CreateAppTrack({Stop(0, 5, 5, 1, 1, 3), Stop(1, 100, 0, 3, 3)});
    const std::vector<Case> cases = {
        {"straight middle", Straight(), 0.5f, 50, 25, 15, 20},
        {"straight end", Straight(), 1.0f, 100, 50, 20, 30},
        {"straight past", Straight(), 1.5f, 100, 50, 20, 30},
        {"before the first: the last", Straight(), -0.1f, 100, 50, 20, 30},
        {"quadratic", quad, 0.5f, 50, 50, 7, 8},
        {"cubic", cubic, 0.5f, 50, 75, 7, 8},
        {"cubic quarter", cubic, 0.25f, 15.625f, 56.25f, 7, 8},
        {"unknown shape moves nothing", odd, 0.5f, -1, -2, 7, 8},
    };
    for (const auto& c : cases) {
        TDim target;
        // Marker values that no row expects by accident: -1, -2, 7 and 8 come back unchanged
        // wherever the lookup does not write.
        target.SetData(-1, -2, 7, 8);
        target.x1 = 11;
        target.isBezier = 2;
        target.isSplaszczenie = 4;
        c.track->PutDim(target, c.per);
        EXPECT_FLOAT_EQ(target.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(target.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(target.w, c.w) << c.name;
        EXPECT_FLOAT_EQ(target.h, c.h) << c.name;
        // The requested position is stored as given, even when it lies outside the track, such as
        // 1.5 or -0.1.
        EXPECT_EQ(target.position, c.per) << c.name;
        EXPECT_EQ(target.x1, 11) << c.name;  // control points and kinds stay
        EXPECT_EQ(target.isBezier, 2) << c.name;
        EXPECT_EQ(target.isSplaszczenie, 4) << c.name;
    }
    // GetDim: a fresh rectangle, so a curved point has w and h 0.
    const auto got = quad->GetDim(0.5f);
    EXPECT_EQ(got->w, 0);
    EXPECT_EQ(got->isBezier, 0);
}

TEST_F(Tracks, OneStopAndNoStop) {
    auto single = CreateAppTrack({Stop(0.3f, 4, 5, 6, 7, 1, 8, 9)});
    TDim target;
    single->PutDim(target, 0.9f);
    // With a single stop the target becomes a full copy of it, so its position is 0.3 and not the
    // requested 0.9.
    EXPECT_EQ(target.ToString(), single->dim[0]->ToString());  // position and control points too
    const auto split = single->SplitIn(0.5f);
    // The new stop is a copy of the only one, position included, so the track then holds two stops
    // at 0.3.
    EXPECT_EQ(split->position, 0.3f);
    EXPECT_EQ(single->dim.size(), 2u);

    TTrack empty;
    TDim untouched;
    untouched.SetData(1, 2, 3, 4);
    // With no stop there is nothing to copy, and the target's rectangle keeps its values.
    empty.PutDim(untouched, 0.5f);
    EXPECT_EQ(untouched.x, 1);
    EXPECT_EQ(untouched.h, 4);
}

TEST_F(Tracks, EditingStops) {
    auto t = CreateAppTrack({Stop(0, 0, 0), Stop(1, 10, 10)});
    auto mid = Stop(0.5f, 3, 3);
    // PutIn finds the place by position, so the caller need not add stops in order.
    t->PutIn(mid);
    EXPECT_EQ(Positions(*t), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(t->dim[1], mid);
    mid->x = 99;  // kept by reference
    EXPECT_EQ(t->GetDim(0.5f)->x, 99);
    auto same = Stop(0.5004f, 0, 0);
    t->PutIn(same);
    EXPECT_EQ(t->dim[2], same);  // within a thousandth: after the old one

    t->RemoveDim(1);
    EXPECT_EQ(Positions(*t), (std::vector<float>{0, 0.5004f, 1}));
    // An index past the end or below zero is ignored, so the count stays at three.
    t->RemoveDim(3);
    t->RemoveDim(-1);
    EXPECT_EQ(t->dim.size(), 3u);

    // Splitting a straight segment keeps the path.
    auto s = Straight();
    const auto d = s->SplitIn(0.25f);
    EXPECT_EQ(Positions(*s), (std::vector<float>{0, 0.25f, 1}));
    EXPECT_FLOAT_EQ(d->x, 25);
    // The point now lies on the segment from 0.25 to 1, two thirds along it: 25 + 75 * 2 / 3 = 75,
    // the same as before the split.
    EXPECT_FLOAT_EQ(s->GetDim(0.75f)->x, 75);

    curvetest::ExpectDeepCopyAndFree(*s, &TTrack::dim, 0, &TDim::x, 500.0f);
}

TEST_F(Tracks, TextFormAndTheTwoStopRule) {
    EXPECT_EQ(Straight()->ToString(), kStraightText);
    TTrack back;
    back.FromString(kStraightText);
    EXPECT_EQ(back.ToString(), kStraightText);
    // Uses long and tiny numbers and descending positions, so lost digits or a hidden sort would
    // change the text.
    auto curved = CreateAppTrack({Stop(0.9f, 1.5f, -2, 0, 0, 2, 3, 4, 5, 6), Stop(0.1f, 0.123456789f, 1e-7f)});
    back.FromString(curved->ToString());
    EXPECT_EQ(back.ToString(), curved->ToString());
    EXPECT_EQ(Positions(back), (std::vector<float>{0.9f, 0.1f}));  // not sorted
    back.FromString("");
    EXPECT_TRUE(back.dim.empty());

    // Two stops that both lie at 0 would leave no length between them, so the last is moved to 1.
    // One stop or three are left alone, as is the pair at 0.9 and 0.1 above.
    EXPECT_EQ(Positions(*CreateAppTrack({Stop(0, 0, 0), Stop(0, 1, 1)})), (std::vector<float>{0, 1}));
    EXPECT_EQ(Positions(*CreateAppTrack({Stop(0, 0, 0)})), (std::vector<float>{0}));
    EXPECT_EQ(Positions(*CreateAppTrack({Stop(0, 0, 0), Stop(0, 0, 0), Stop(0, 0, 0)})), (std::vector<float>{0, 0, 0}));
    // The first stop gives only two numbers; the ones left out, its position among them, read as
    // zero.
    back.FromString("0,0|1,1,0,0,0,0,0,0,0");
    EXPECT_EQ(Positions(back), (std::vector<float>{0, 0}));  // FromString does not apply the rule
}

TEST_F(Tracks, TrackFiles) {
    testsupport::TempDir dir;
    const std::string single = dir.file("one.track");
    SaveAppTrackFile(Straight(), single);
    EXPECT_EQ(testsupport::ReadFileBytes(single), kStraightText);
    // Blanks and line ends around the text are dropped on loading.
    testsupport::WriteFileBytes(single, "  " + kStraightText + "\r\n  \t");
    EXPECT_EQ(LoadAppTrackFile(single)->ToString(), kStraightText);
    // A missing file gives a track without stops and not null, so the result can be used directly.
    EXPECT_TRUE(LoadAppTrackFile(dir.file("missing.track"))->dim.empty());

    const std::string list = dir.file("tracks.txt");
    auto other = CreateAppTrack({Stop(0, 1, 2)});
    // The track without stops is written as an empty entry and read back as one, so the others
    // keep their places in the list.
    SaveAppTracksArray({Straight(), other, std::make_shared<TTrack>()}, list);
    EXPECT_EQ(testsupport::ReadFileBytes(list),
              "Track = \"" + kStraightText + "\"\nTrack = \"" + other->ToString() + "\"\nTrack = \"\"\n");
    const auto back = LoadAppTrackArray(list);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->ToString(), kStraightText);
    EXPECT_EQ(back[1]->ToString(), other->ToString());
    EXPECT_TRUE(back[2]->dim.empty());

    // Any entry name counts; blocks are skipped.
    testsupport::WriteFileBytes(list,
                                "Path = \"" + kStraightText + "\"\nInner{\n\tTrack = \"1,2\"\n}\nOther = \"5,6\"\n");
    const auto mixed = LoadAppTrackArray(list);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0]->ToString(), kStraightText);
    EXPECT_EQ(mixed[1]->dim.at(0)->x, 5);
    EXPECT_TRUE(LoadAppTrackArray(dir.file("missing.txt")).empty());
}

struct FakeState {
    TDim dim;  // held by value here, to show both kinds of state work
};
// Has just the members that the default track needs. The function accepts this local type, so it
// works on any object shaped like this, directly or through a shared pointer.
struct FakeObject {
    std::shared_ptr<FakeState> CurrState, DefaultState;
    std::vector<std::shared_ptr<FakeState>> States;
};

TEST_F(Tracks, GameObjectDefaultTrackStaysOnTheStatesRectangle) {
    FakeObject object;
    object.CurrState = std::make_shared<FakeState>();
    object.CurrState->dim.SetData(10, 20, 30, 40);
    object.CurrState->dim.position = 0.6f;
    // Both stops hold the current state's rectangle, so a lookup at any position between them
    // returns that same rectangle.
    auto track = CreateGameObjectDefaultTrack(object);
    EXPECT_EQ(Positions(*track), (std::vector<float>{0, 1}));
    for (float per : {0.0f, 0.3f, 1.0f}) {
        const auto d = track->GetDim(per);
        EXPECT_EQ(d->x, 10);
        EXPECT_EQ(d->y, 20);
        EXPECT_EQ(d->h, 40);
    }
    EXPECT_EQ(object.CurrState->dim.position, 0.6f);  // the state is not changed

    FakeObject byDefault;
    byDefault.States.push_back(std::make_shared<FakeState>());
    byDefault.States[0]->dim.SetData(1, 2, 3, 4);
    EXPECT_EQ(CreateGameObjectDefaultTrack(byDefault)->GetDim(0.5f)->y, 2);
    // With neither a current nor a default state, the first of States is used and also stored as
    // the default, so the call changes the object.
    EXPECT_EQ(byDefault.DefaultState, byDefault.States[0]);
    FakeObject stateless;
    // Even without any state the track gets its two stops.
    EXPECT_EQ(CreateGameObjectDefaultTrack(stateless)->dim.size(), 2u);
    auto shared = std::make_shared<FakeObject>(object);
    EXPECT_EQ(CreateGameObjectDefaultTrack(shared)->GetDim(0.5f)->x, 10);
}

}  // namespace
