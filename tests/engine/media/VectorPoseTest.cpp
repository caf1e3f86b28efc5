// Poses of vector-animation parts (block form, copying) and animation sequences (building,
// evaluation at a position, block form).
#include "engine/media/VectorPose.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/system/Error.h"
#include "engine/data/BlockFile.h"
#include "engine/media/VectorParts.h"

namespace {

std::vector<std::string> gErrors;
void CaptureError(const std::string& line) { gErrors.push_back(line); }

// Evaluation keeps its corner poses and steps in static members of TAppVectorAnim. They are reset
// before each test, because some checks read them directly and would otherwise see what an earlier
// test left behind.
class VectorPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        gErrors.clear();
        WatchErrorReports(&CaptureError);
        TAppVectorAnim::ResetGlobals();
    }
    void TearDown() override { WatchErrorReports(nullptr); }
};

// A part whose pose i has Dist 10 * i, Angle i, hx 100 * i (and a graphic and colour of its own).
TAppVectorPtr PartWithPoses(int count) {
    // The part stands alone, without parent or root, and its poses are pushed straight into the
    // list. That is enough for GetState, the one thing animations ask of it here.
    auto part = std::make_shared<TAppVector>();
    for (int i = 0; i < count; ++i) {
        // The arguments are distance, angle, the two scales, rotation, alpha and graphic index.
        // With values proportional to i, an interpolated result shows at once which poses it lies
        // between.
        auto s = CreateVectorState(10.0f * static_cast<float>(i), static_cast<float>(i), 1, 1, 0, 1, 7);
        s->hx = 100.0f * static_cast<float>(i);
        s->red = 10;
        part->States.push_back(s);
    }
    return part;
}

// Fills the two lists directly and not through AddStep, which would force the ends to 0 and 1 and
// sort the steps. Tests need sequences that start late or run backwards, as a file may hold them.
// States and StatesInd have to grow together, since entry i of one belongs to entry i of the
// other.
TAppVectorAnimPtr AnimOf(TAppVector& part, const std::vector<std::pair<int, float>>& steps) {
    auto anim = CreateVectorAnim(nullptr, "Walk");
    for (const auto& [index, per] : steps) {
        anim->States.push_back(CreateAnimStep(part.GetState(index), index, per));
        anim->StatesInd.push_back(index);
    }
    return anim;
}

TEST_F(VectorPoseTest, PoseBlockRoundTripTruncatesTheHandle) {
    auto s = CreateVectorState(12.5f, 30, 2, 0.5f, 45, 0.25f, 3);
    s->Name = "Idle";
    s->hx = 2.9f;
    s->hy = -2.9f;
    s->red = 1;
    s->green = 2;
    s->blue = 3;
    auto block = CreateBlockFile("STATE");
    s->Save(block);
    s->Save(block);  // saving again overwrites the same entries
    // Truncation goes towards zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(GetBlockEntryNO_NEW(block, "Handle")->Value, (std::vector<std::string>{"2", "-2"}));
    // Alpha shares this entry with red, green and blue, which makes four numbers.
    EXPECT_EQ(GetBlockEntryNO_NEW(block, "RGB")->GetSize(), 4);
    // Six entries after two saves: a save that appended would leave twelve.
    EXPECT_EQ(GetBlockFileEntrysList(block, "").size(), 6u);

    // Read back from the written text, as a package would be.
    auto reread = ParseBlockFileText(block->ToString2(""), "R");
    TAppVectorState back;
    back.Load(GetBlockFile(reread, "STATE"));
    EXPECT_EQ(back.Name, "Idle");
    EXPECT_FLOAT_EQ(back.Dist, 12.5f);
    EXPECT_FLOAT_EQ(back.Angle, 30);
    EXPECT_FLOAT_EQ(back.Rotation, 45);
    EXPECT_FLOAT_EQ(back.ScaleX, 2);
    EXPECT_FLOAT_EQ(back.ScaleY, 0.5f);
    EXPECT_FLOAT_EQ(back.Alpha, 0.25f);
    EXPECT_EQ(back.n, 3);
    EXPECT_EQ(back.hx, 2.0f);
    EXPECT_EQ(back.hy, -2.0f);
    // Checks three channels in one number: 1 + 2 * 10 + 3 * 100. Swapped channels would give a
    // different sum.
    EXPECT_EQ(back.red + back.green * 10 + back.blue * 100, 321);
}

TEST_F(VectorPoseTest, MissingEntriesReadAsZero) {
    // The key is written in lower case and is still found as Name. The RGB entry stops after alpha
    // and red, so green and blue count as missing.
    auto block = ParseBlockFileText("STATE{\n name = \"Only\"\n RGB = 0.5, 128.7\n}\n", "R");
    TAppVectorState s;
    s.Width = 9;
    s.Load(GetBlockFile(block, "STATE"));
    EXPECT_EQ(s.Name, "Only");
    // A fresh pose has scale 1, but loading overwrites it with 0 when the Transform entry is
    // absent. The default does not survive a load.
    EXPECT_EQ(s.ScaleX, 0);
    EXPECT_EQ(s.ScaleY, 0);
    EXPECT_EQ(s.Alpha, 0.5f);
    EXPECT_EQ(s.red, 128);  // a real colour value is truncated
    EXPECT_EQ(s.green, 0);
    EXPECT_EQ(s.blue, 0);
    EXPECT_EQ(s.n, 0);      // graphic 0, not "none"
    EXPECT_EQ(s.Width, 9);  // not stored, so untouched
}

TEST_F(VectorPoseTest, CopyFromCopiesRectanglesOnlyWhenTheSourceHasThem) {
    auto withBoxes = CreateVectorState(1, 2, 3, 4, 5, 0.5f, 6);
    withBoxes->Name = "Src";
    withBoxes->box = CreateDim(1, 2, 3, 4, 0.7f);
    withBoxes->tempBox = CreateDim(5, 6, 7, 8);

    TAppVectorState fresh;
    fresh.CopyFrom(*withBoxes);
    // The name stays behind: a copied pose takes over the values, not the identity of its source.
    EXPECT_EQ(fresh.Name, "");
    EXPECT_EQ(fresh.n, 6);
    ASSERT_TRUE(fresh.box && fresh.tempBox);
    // Sharing the rectangles would let a measurement of one pose change the box of the other.
    EXPECT_NE(fresh.box, withBoxes->box);  // own rectangles, not shared ones
    EXPECT_EQ(fresh.box->w, 3);
    EXPECT_EQ(fresh.box->position, 0);  // only x, y, w, h are copied
    EXPECT_EQ(fresh.tempBox->h, 8);

    // Holding on to the pointer lets the check below tell the same rectangle from an equal new
    // one.
    auto keep = fresh.box;
    fresh.CopyFrom(TAppVectorState());  // a source without rectangles leaves ours alone
    EXPECT_EQ(fresh.box, keep);
    EXPECT_EQ(fresh.n, -1);

    EXPECT_EQ(CopyVectorState(withBoxes)->Name, "");
    TAppVectorState idle;
    idle.Name = "Idle";
    EXPECT_EQ(idle.ToString(),
              "(NAME: Idle)    (Dist, angle: 0.00000000, 0.00000000)    (Rot, scale: 0.00000000, 1.00000000, "
              "1.00000000)    ");
}

TEST_F(VectorPoseTest, EvaluationInterpolatesBetweenTheStepsAroundThePosition) {
    auto part = PartWithPoses(3);
    auto anim = AnimOf(*part, {{0, 0.0f}, {1, 0.5f}, {2, 1.0f}});
    struct Case {
        float per;
        float dist;  // poses have Dist 0, 10, 20
        float hx;    // and hx 0, 100, 200
    };
    // Position 0.25 is halfway between the steps at 0 and 0.5, so Dist is halfway between 0 and 10
    // and hx halfway between 0 and 100. Positions before the first step or after the last hold
    // that step's pose: -0.3 gives 0 and 1.7 gives 20.
    for (const Case& c : std::vector<Case>{{0.25f, 5, 50},
                                           {0.5f, 10, 100},
                                           {0.75f, 15, 150},
                                           {-0.3f, 0, 0},
                                           {1.7f, 20, 200},
                                           {0.0f, 0, 0},
                                           {1.0f, 20, 200}}) {
        TAppVectorState target;
        // Values that no pose of the part has, so that writing graphic or colour during evaluation
        // would show.
        target.n = 42;
        target.red = 99;
        anim->CountStepState(target, c.per);
        EXPECT_FLOAT_EQ(target.Dist, c.dist) << "at " << c.per;
        EXPECT_FLOAT_EQ(target.hx, c.hx) << "at " << c.per;
        EXPECT_EQ(target.n, 42) << "graphic and colour are not animated";
        EXPECT_EQ(target.red, 99);
    }
    // At a step's own position the earlier pair wins and lands on its end.
    anim->CountStepState(*TAppVectorAnim::State1, 0.5f);
    EXPECT_EQ(TAppVectorAnim::AnimState1, anim->States[0]);
    EXPECT_EQ(TAppVectorAnim::AnimState2, anim->States[1]);
}

TEST_F(VectorPoseTest, PositionsNoStepsEncloseHoldTheNearestStepNotAnEarlierEvaluation) {
    auto part = PartWithPoses(4);
    auto other = AnimOf(*part, {{3, 0.0f}, {3, 1.0f}});
    // A loaded animation need not start at 0 or end at 1, nor be in order.
    auto inner = AnimOf(*part, {{1, 0.2f}, {2, 0.6f}});
    // The pair runs from 0.6 down to 0.2, so no position counts as enclosed, not even one between
    // the two numbers. The nearest step decides: 0.3 is 0.1 from the step at 0.2 and takes pose 1,
    // while 0.5 is 0.1 from the step at 0.6 and takes pose 2.
    auto unordered = AnimOf(*part, {{2, 0.6f}, {1, 0.2f}});
    struct Case {
        TAppVectorAnimPtr anim;
        float per;
        float dist;
    };
    for (const Case& c :
         std::vector<Case>{{inner, 0.1f, 10}, {inner, 0.9f, 20}, {unordered, 0.3f, 10}, {unordered, 0.5f, 20}}) {
        TAppVectorState target;
        other->CountStepState(target, 0.5f);  // leaves pose 3 in the shared corners
        ASSERT_FLOAT_EQ(target.Dist, 30);
        c.anim->CountStepState(target, c.per);
        EXPECT_FLOAT_EQ(target.Dist, c.dist) << "at " << c.per;
    }
}

TEST_F(VectorPoseTest, AnimationsWithoutStepsOrPosesLeaveTheTargetUnchanged) {
    auto part = PartWithPoses(2);
    auto empty = CreateVectorAnim(nullptr, "Empty");
    auto poseless = CreateVectorAnim(nullptr, "Poseless");
    // These steps have positions but no pose behind them, so a pair can enclose the position and
    // still offer nothing to interpolate.
    poseless->States.push_back(CreateAnimStep(nullptr, 5, 0.0f));
    poseless->States.push_back(CreateAnimStep(nullptr, 5, 1.0f));
    for (const auto& anim : {empty, poseless}) {
        for (float per : {-1.0f, 0.0f, 0.5f, 1.0f}) {
            TAppVectorState target;
            target.Dist = 77;
            anim->CountStepState(target, per);
            EXPECT_EQ(target.Dist, 77) << anim->name << " at " << per;
        }
    }
    // Nothing was stored as a corner in any of these evaluations, so the value is still the one
    // ResetGlobals left in SetUp.
    EXPECT_EQ(TAppVectorAnim::AnimState1, nullptr);
}

TEST_F(VectorPoseTest, AddStepForcesTheEndsAndKeepsStepsSortedStably) {
    auto part = PartWithPoses(4);
    auto anim = CreateVectorAnim(nullptr, "Build");
    auto first = CreateAnimStep(part->GetState(0), 0, 0.7f);
    auto second = CreateAnimStep(part->GetState(1), 1, 0.3f);
    auto third = CreateAnimStep(part->GetState(2), 2, 0.3f);
    // The first step goes to 0 and the second to 1, whatever position they came with, so a
    // sequence of two or more steps covers the whole range. AddStep writes the new position into
    // the step object passed in, which is why first and second can be checked directly.
    anim->AddStep(first);
    EXPECT_EQ(first->per, 0.0f);
    anim->AddStep(second);
    EXPECT_EQ(second->per, 1.0f);
    anim->AddStep(third);
    EXPECT_FLOAT_EQ(third->per, 0.3f);
    EXPECT_EQ(anim->States, (std::vector<TAVectorAnimStepPtr>{first, third, second}));
    // The index list is reordered along with the steps: the third step, with pose 2, now stands
    // between the other two.
    EXPECT_EQ(anim->StatesInd, (std::vector<int32_t>{0, 2, 1}));

    // Positions closer than 0.00001 compare equal and keep the order they were added in.
    auto a = CreateAnimStep(part->GetState(3), 3, 0.100005f);
    auto b = CreateAnimStep(part->GetState(3), 3, 0.100001f);
    anim->AddStep(a);
    anim->AddStep(b);
    // a has the larger position but differs by only 0.000004, so it counts as equal to b and stays
    // ahead of it.
    EXPECT_EQ(anim->States[1], a);
    EXPECT_EQ(anim->States[2], b);

    // The comparison returns the difference times 100000, cut to an int: 0.5 - 0.2 gives 30000.
    // The same factor is what makes differences below 0.00001 come out as 0.
    EXPECT_EQ(TAppVectorAnim::AvasFunc(*CreateAnimStep(nullptr, 0, 0.5f), *CreateAnimStep(nullptr, 0, 0.2f)), 30000);
    EXPECT_EQ(TAppVectorAnim::AvasFunc(*CreateAnimStep(nullptr, 0, 0.2f), *CreateAnimStep(nullptr, 0, 0.5f)), -30000);
    // Positions far apart (from a file) saturate instead of overflowing, and still sort.
    EXPECT_EQ(TAppVectorAnim::AvasFunc(*CreateAnimStep(nullptr, 0, 1e30f), *CreateAnimStep(nullptr, 0, -1e30f)),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TAppVectorAnim::AvasFunc(*CreateAnimStep(nullptr, 0, -1e30f), *CreateAnimStep(nullptr, 0, 1e30f)),
              std::numeric_limits<int32_t>::min());
}

TEST_F(VectorPoseTest, AnimationBlockRoundTripAndMalformedBlocks) {
    auto part = PartWithPoses(3);
    auto anim = AnimOf(*part, {{0, 0.0f}, {2, 0.4f}, {1, 1.0f}});
    auto block = CreateBlockFile("ANIM");
    anim->Save(block);
    // The number of steps is written in front of the indices, while StatesPer holds the positions
    // without a count.
    EXPECT_EQ(GetBlockEntryNO_NEW(block, "StatesInd")->Value, (std::vector<std::string>{"3", "0", "2", "1"}));
    EXPECT_EQ(GetBlockEntryNO_NEW(block, "StatesPer")->GetSize(), 3);

    TAppVectorAnim back;
    // The block holds pose indices alone, so loading needs the part to turn them into pointers to
    // its poses.
    back.Load(ParseBlockFileText(block->ToString2(""), "R")->SubFiles.at(0), part.get());
    EXPECT_EQ(back.name, "Walk");
    EXPECT_EQ(back.StatesInd, (std::vector<int32_t>{0, 2, 1}));
    ASSERT_EQ(back.States.size(), 3u);
    EXPECT_EQ(back.States[1]->state, part->GetState(2));
    EXPECT_FLOAT_EQ(back.States[1]->per, 0.4f);
    EXPECT_TRUE(gErrors.empty());

    struct Case {
        std::string text;
        std::vector<int32_t> indices;
        // Whether loading must leave at least one error line. An animation without step entries
        // counts as empty and is not reported.
        bool reported;
    };
    for (const Case& c : std::vector<Case>{
             {"ANIM{\n name = \"None\"\n}\n", {}, false},
             // A count far beyond the listed indices reads only what is there.
             {"ANIM{\n StatesInd = 2000000000, 1, 2\n StatesPer = 0.0, 1.0\n}\n", {1, 2}, true},
             // A pose the part does not have is skipped.
             {"ANIM{\n StatesInd = 3, 0, 9, 2\n StatesPer = 0.0, 0.5, 1.0\n}\n", {0, 2}, true},
         }) {
        gErrors.clear();
        TAppVectorAnim loaded;
        loaded.Load(ParseBlockFileText(c.text, "R")->SubFiles.at(0), part.get());
        // In the last case the part has poses 0 to 2, so index 9 is dropped together with its
        // step, and the two lists stay the same length.
        EXPECT_EQ(loaded.StatesInd, c.indices) << c.text;
        EXPECT_EQ(loaded.States.size(), c.indices.size());
        EXPECT_EQ(!gErrors.empty(), c.reported) << c.text;
    }
}

}  // namespace
