/*
 * Exercises small helper functions: splitting and reading text, list moves, tables and easing
 * maths, colour packing and drawing. Most tests loop over a table of inputs and expected results,
 * and the text streamed after a check names the failing row. The drawing tests share a fixture
 * that opens a 200 by 100 window, puts the draw state back to a known start and reads single
 * pixels back to see what was drawn. Draw state, the random generator and delta are global, so the
 * tests that depend on them set them first.
 */
#include "engine/basics/Basics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/data/DimTestSupport.h"
#include "engine/data/Interpolation.h"
#include "engine/data/ValueTypes.h"
#include "engine/basics/AppTime.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Splitting

struct SplitCase {
    std::string text, sep;
    Strings pieces;
};

// A piece ends at each separator, and whatever is left after the last one is added only when it is
// not empty. So "a,,b," gives three pieces, and "," gives one empty piece instead of two. The
// separator is compared as a single character, which may take several bytes in UTF-8.
TEST(BasicsSplit, KeepsInnerEmptiesDropsEmptyLastTrimsNothing) {
    const SplitCase cases[] = {
        {"a,,b,", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {",", ",", {""}},
        {"", ",", {}},
        {" a , b ", ",", {" a ", " b "}},
        {"a,b", "", {"a,b"}},      // empty separator never matches
        {"a,,b", ",,", {"a,,b"}},  // nor does a longer one
        {"1\xC3\xA9"
         "2\xC3\xA9",
         "\xC3\xA9",
         {"1", "2"}},  // one character of two bytes
        {"x|\xC3\xA9|", "|", {"x", "\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitString(c.text, c.sep), c.pieces) << "text '" << c.text << "' sep '" << c.sep << "'";
        // The list variant is held to the same table, so the two functions cannot drift apart.
        EXPECT_EQ(SplitStringToList(c.text, c.sep), c.pieces);
    }
}

TEST(BasicsSplit, IntsWordsAndIntArrays) {
    // A dollar sign marks hexadecimal, so "$10" reads as 16. Pieces that are no number, or empty,
    // become 0 instead of being skipped, which keeps the later values at their positions.
    EXPECT_EQ(SplitStringToInts("1,$10,x,,-7", ","), (std::vector<int32_t>{1, 16, 0, 0, -7}));
    EXPECT_EQ(SplitStringToInts("3 4 12", " "), (std::vector<int32_t>{3, 4, 12}));
    // Words are cut at spaces and at newlines. A carriage return is ordinary text, so a Windows
    // line end leaves it on the word before.
    EXPECT_EQ(SplitWords("a  b\n"), (Strings{"a", "", "b"}));
    EXPECT_EQ(SplitWords("a\r\nb"), (Strings{"a\r", "b"}));
    EXPECT_EQ(CreateIntArray(3), (std::vector<int32_t>{0, 0, 0}));
    // A negative size gives an empty array instead of being taken for a huge unsigned length.
    EXPECT_TRUE(CreateIntArray(-2).empty());
}

// The open and close marks suspend splitting: a separator between them is kept as text, and the
// marks themselves are removed.
struct TokenCase {
    std::string text, sep, open, close;
    Strings pieces;
};

// Unlike SplitString, the separator may be several characters long and is matched as a whole, so
// the single bar in "b|c" survives a split at "||". Two separators in a row still give an empty
// piece, while one at the end adds nothing.
TEST(BasicsSplit, Tokenize) {
    const TokenCase cases[] = {
        {"give 5  gold ", " ", "", "", {"give", "5", "", "gold"}},
        {"a \"b c\" d", " ", "\"", "\"", {"a", "b c", "d"}},
        {"a [b c] d", " ", "[", "]", {"a", "b c", "d"}},
        {"x]y z", " ", "[", "]", {"xy", "z"}},        // a closing mark outside quotes is dropped
        {"a||b|c||", "||", "", "", {"a", "b|c"}},     // a separator string
        {"[a|b]|c", "|", "[", "", {"a", "b]", "c"}},  // one empty mark: never suspended
        {"a b", "", "", "", {"a b"}},                 // empty separator: ends, whole text
        {"", " ", "", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenizeString(c.text, c.sep, c.open, c.close), c.pieces) << "text '" << c.text << "'";
}

TEST(BasicsSplit, LoadFloatArrayFile) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("f.txt"), "1.5\n\n  2  \r\nx\n-0.25");
    // An empty line adds no value, but a line that is no number adds 0. Spaces and the carriage
    // return around "2" are ignored, so five lines give four floats.
    EXPECT_EQ(LoadFloatArrayFile(dir.file("f.txt")), (std::vector<float>{1.5f, 2.0f, 0.0f, -0.25f}));

    // Capturing has to begin before the failing load, or its report would be missed.
    testsupport::CaptureOutput();
    EXPECT_TRUE(LoadFloatArrayFile(dir.file("missing.txt")).empty());
    // The report names the loader, not the file reading under it.
    EXPECT_NE(testsupport::CapturedOutput().find("NO FILE ERROR ( File: Basics  Code: LoadFloatArrayFile )"),
              std::string::npos);
}

TEST(BasicsLists, MoveUpAndDown) {
    const auto A = std::make_shared<int>(1), B = std::make_shared<int>(2), C = std::make_shared<int>(3),
               D = std::make_shared<int>(4), X = std::make_shared<int>(5);
    using L = std::vector<std::shared_ptr<int>>;
    // The lists hold shared pointers, so comparing them compares which objects they hold and in
    // what order. The integers serve to name the element in a failure message.
    const L abcd{A, B, C, D};
    struct Case {
        bool up;
        std::shared_ptr<int> obj;
        L expected;
    };
    // Moving the first element up, the last one down, or an element that is not in the list gives
    // the order back unchanged.
    const Case cases[] = {
        {true, C, {A, C, B, D}},  {true, B, {B, A, C, D}},  {true, A, abcd},  {true, X, abcd},
        {false, B, {A, C, B, D}}, {false, A, {B, A, C, D}}, {false, D, abcd}, {false, X, abcd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.up ? MoveUpInList(abcd, c.obj) : MoveDownInList(abcd, c.obj), c.expected)
            << (c.up ? "up " : "down ") << *c.obj;
    // A repeated element moves as one run, past the one element next to it.
    EXPECT_EQ(MoveUpInList(L{A, B, B, C}, B), (L{B, B, A, C}));
    // Both copies of B pass C together, so {A, B, B, C} becomes {A, C, B, B}.
    EXPECT_EQ(MoveDownInList(L{A, B, B, C}, B), (L{A, C, B, B}));
    EXPECT_TRUE(MoveUpInList(L{}, A).empty());
    // The copy holds the same pointers; the objects themselves are not cloned.
    EXPECT_EQ(CopyList(abcd), abcd);
}

// ---------------------------------------------------------------------------------------------
// Value detection and keywords

TEST(BasicsValues, Detection) {
    // The type is 0 for integers, truth values and empty text, 1 for floats and 2 for everything
    // else.
    struct Case {
        std::string text;
        int isFloat, isInt, isBool, type;
    };
    // Detection looks at which characters occur and where, not at whether a number can be read. A
    // minus counts at the front alone and a float needs exactly one point, so a lone "-" passes as
    // an integer and a lone "." as a float. Plus signs, exponents and decimal commas make the text
    // a plain string.
    const Case cases[] = {
        {"12", 0, 1, 0, 0},  {"-3.25", 1, 0, 0, 1}, {"true", 0, 0, 1, 0}, {"FaLsE", 0, 0, 1, 0}, {"", 0, 1, 0, 0},
        {"12a", 0, 0, 0, 2}, {" 7 ", 0, 1, 0, 0},   {"1-2", 0, 0, 0, 2},  {"1.2.3", 0, 0, 0, 2}, {"-", 0, 1, 0, 0},
        {".", 1, 0, 0, 1},   {"-.5", 1, 0, 0, 1},   {"1.", 1, 0, 0, 1},   {"+1.5", 0, 0, 0, 2},  {"1e5", 0, 0, 0, 2},
        {"1,5", 0, 0, 0, 2}, {" true", 0, 0, 0, 2},  // truth values are not trimmed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFloatString(c.text), c.isFloat) << "'" << c.text << "'";
        EXPECT_EQ(IsIntString(c.text), c.isInt) << "'" << c.text << "'";
        EXPECT_EQ(IsBoolString(c.text), c.isBool) << "'" << c.text << "'";
        EXPECT_EQ(GetValueType(c.text), c.type) << "'" << c.text << "'";
    }
    EXPECT_EQ(IsNumberChar('-'), 1);
    EXPECT_EQ(IsNumberChar('.'), 0);
    EXPECT_EQ(IsFloatChar('.'), 1);
    EXPECT_EQ(IsFloatChar('e'), 0);
}

TEST(BasicsValues, AlignKeywordsAndText) {
    // Horizontal and vertical words share their codes: 1 is left or top, 2 right or bottom, 0
    // centred and 3 justified. Unknown or lower-case words give 0 too, so a caller cannot tell
    // them from centred.
    const std::pair<std::string, int> words[] = {
        {"LEFT", 1},   {"L", 1},       {"RIGHT", 2}, {"R", 2},      {"CENTER", 0}, {"C", 0},    {"J", 3},
        {"JUST", 3},   {"JUSTIFY", 3}, {"UP", 1},    {"TOP", 1},    {"U", 1},      {"T", 1},    {"DOWN", 2},
        {"BOTTOM", 2}, {"D", 2},       {"B", 2},     {"MIDDLE", 0}, {"M", 0},      {"left", 0}, {"", 0},
    };
    for (const auto& [w, v] : words) EXPECT_EQ(ParseAlignKeyword(w), v) << w;

    EXPECT_EQ(CapitalizeFirst("float"), "Float");
    EXPECT_EQ(CapitalizeString("xY z"), "XY z");
    EXPECT_EQ(CapitalizeFirst(""), "");

    // Digits are cut off, not rounded, so 2.999 gives "2.99". The float 1.05 is stored slightly
    // below 1.05, yet must print as "1.05" and not slip to "1.04".
    const std::tuple<float, int, std::string> decimals[] = {
        {2.999f, 2, "2.99"}, {1.05f, 2, "1.05"}, {3.0f, 2, "3.00"},
        {0.5f, 3, "0.500"},  {-2.5f, 1, "-2.5"}, {7.9f, 0, "7"},
    };
    for (const auto& [v, n, text] : decimals) EXPECT_EQ(FloatToStringDecimals(v, n), text) << v;

    // The result is cut toward zero, so 0.999 shows as 99 instead of claiming to be complete.
    EXPECT_EQ(PerToPercent(0.999f), 99);
    EXPECT_EQ(PerToPercent(1.0f), 100);
    EXPECT_EQ(PerToPercent(-0.5f), -50);
}

// ---------------------------------------------------------------------------------------------
// Tables, timing and small maths

TEST(BasicsMaths, SinCosTables) {
    // The tables are indexed by whole degrees. The entries for 0, 90 and 180 must be exact, while
    // the others may carry float rounding.
    InitSinCosTables();
    EXPECT_EQ(SinTable[0], 0.0f);
    EXPECT_EQ(SinTable[90], 1.0f);
    EXPECT_EQ(CosTable[180], -1.0f);
    EXPECT_EQ(CosTable[0], 1.0f);
    EXPECT_FLOAT_EQ(SinTable[30], 0.5f);
    EXPECT_FLOAT_EQ(CosTable[300], 0.5f);
    EXPECT_FLOAT_EQ(SinTable[270], -1.0f);
}

// The step is the share of the whole covered in one frame: 500 ms at 60 frames a second last 30
// frames, so each adds 1/30.
TEST(BasicsMaths, TimeToPerStep) {
    EXPECT_EQ(TimeToPerStep(1000, 60), 1.0f / 60.0f);
    EXPECT_EQ(TimeToPerStep(500, 60), 1.0f / 30.0f);
    // One second at factor 1: sixty float steps of 1/60 end just short of 1, the next arrives.
    const float step = TimeToPerStep(1000, 60);
    float per = 0;
    int frames = 0;
    // The frame limit ends the loop if the step never gets there, so a broken step fails the test
    // instead of hanging it.
    while (per < 1.0f && frames < 1000) {
        per = UpdatePer(per, 1.0f, step, 1.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(per, 1.0f);
}

TEST(BasicsMaths, ZeroDurationArrivesAtOnceWithoutNaN) {
    for (int ms : {0, -5}) {
        // A duration of zero or less must give a large but finite step. An infinite one would
        // arrive as well, but multiplied by a frame factor of 0 it would become NaN.
        const float step = TimeToPerStep(ms, 60);
        EXPECT_TRUE(std::isfinite(step)) << ms;
        EXPECT_EQ(UpdatePer(0.0f, 1.0f, step, 1.0f), 1.0f);
        EXPECT_EQ(UpdatePer(1.0f, 0.0f, step, 2.5f), 0.0f);
        EXPECT_EQ(UpdatePer(0.25f, 1.0f, step, 0.0f), 0.25f);  // a frame factor of 0 moves nothing
    }
    EXPECT_TRUE(std::isfinite(TimeToPerStep(1000, 0)));
}

TEST(BasicsMaths, UpdatePerWithExplicitFactor) {
    struct Case {
        float cur, target, step, speed, expected;
    };
    // The move is step times factor, toward the target from either side, and never past it. In the
    // last row 0.8 falls by 0.25 * 0.5 to 0.675.
    const Case cases[] = {
        {0.9f, 1.0f, 0.25f, 1.0f, 1.0f},  // clamped at the target
        {0.5f, 0.0f, 0.25f, 2.0f, 0.0f},  // factor 2, clamped
        {0.3f, 0.3f, 0.25f, 1.0f, 0.3f},  // equal stays
        {0.2f, 1.0f, 0.25f, 1.0f, 0.45f}, {0.8f, 0.0f, 0.25f, 0.5f, 0.675f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UpdatePer(c.cur, c.target, c.step, c.speed), c.expected) << c.cur << " -> " << c.target;
}

TEST(BasicsMaths, FrameFactorComesFromDeltaWhenSpeedIsNegative) {
    // A negative factor means that delta is used instead. With delta at 2 the value goes from 0.25
    // by 0.25 * 2 to 0.75.
    const float saved = delta;
    delta = 2.0f;
    EXPECT_FLOAT_EQ(UpdatePer(0.25f, 1.0f, 0.25f, -1.0f), 0.75f);
    EXPECT_EQ(UpdatePer(0.9f, 1.0f, 0.25f, -1.0f), 1.0f);
    delta = 0.0f;  // a zero-length frame with an instant step: no NaN, no move
    EXPECT_EQ(UpdatePer(0.5f, 1.0f, TimeToPerStep(0, 60), -1.0f), 0.5f);
    // The checks above do not leave the test when they fail, so this line is reached and later
    // tests find delta as it was.
    delta = saved;
}

TEST(BasicsMaths, RandomSignAndParity) {
    // Starting the generator from its fixed state makes the 64 draws the same on every run, so the
    // check for both signs cannot fail by chance.
    ResetRnd();
    bool seen[2] = {false, false};
    for (int i = 0; i < 64; ++i) {
        const int s = RandomSign();
        ASSERT_TRUE(s == 1 || s == -1);
        seen[s == 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    // The result is 1 when one number is odd and the other even. Negative odd numbers must count
    // as odd, or a checker pattern would break where coordinates cross zero.
    const std::tuple<int, int, int> parity[] = {{3, 4, 1}, {-3, 5, 0}, {2, 0, 0}, {-3, 2, 1}, {0, -1, 1}};
    for (const auto& [a, b, r] : parity) {
        EXPECT_EQ(ParityDiffers(a, b), r) << a << "," << b;
        EXPECT_EQ(CheckerCell(a, b), r);
    }
}

TEST(BasicsMaths, PointInPolygon) {
    const std::vector<float> xs{0, 10, 10, 0}, ys{0, 0, 10, 10};
    // The right and bottom edges count as inside, the left and top ones do not. A point on the
    // edge shared by two adjoining squares therefore belongs to one of them, not to both.
    const std::tuple<int, int, int> points[] = {
        {5, 5, 1}, {5, 10, 1}, {10, 5, 1}, {15, 5, 0}, {5, 0, 0}, {0, 5, 0}, {-1, -1, 0},
    };
    for (const auto& [x, y, in] : points) EXPECT_EQ(PointInPolygon(x, y, xs, ys), in) << x << "," << y;
    // Mismatched or empty vertex lists never read past their ends.
    EXPECT_EQ(PointInPolygon(5, 5, xs, {0, 0}), 0);
    EXPECT_EQ(PointInPolygon(5, 5, {}, {}), 0);
}

TEST(BasicsMaths, SampleLength) {
    // The length is samples divided by the rate, in milliseconds: 22050 at 44100 a second last 500
    // ms. A rate of 0 gives 0 instead of a division by zero.
    EXPECT_NEAR(SampleLengthMs(22050, 44100), 500.0f, 0.01f);
    EXPECT_NEAR(SampleLengthMs(44100, 22050), 2000.0f, 0.01f);
    EXPECT_EQ(SampleLengthMs(1000, 0), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Colours and pixels

TEST(BasicsColours, ArgbConversion) {
    struct Case {
        int r, g, b;
        float a;
        uint32_t pixel;
    };
    // Alpha goes in the top byte, then red, green and blue. Alpha is scaled by 255 and cut, so
    // 0.999 gives 254, or 0xFE. Masking turns 256 into 0 and -1 into 255.
    const Case cases[] = {
        {255, 128, 0, 0.5f, 0x7FFF8000u},  // 127.5 truncated
        {1, 2, 3, 1.0f, 0xFF010203u},
        {0, 0, 0, 0.999f, 0xFE000000u},
        {256, -1, 0x1FF, 0.0f, 0x0000FFFFu},  // channels masked to 8 bits
    };
    for (const auto& c : cases) {
        TRGB rgb;
        rgb.SetData(c.r, c.g, c.b, c.a, 0.5f);
        EXPECT_EQ(RGBToARGB(rgb), c.pixel) << std::hex << c.pixel;
    }

    TRGB rgb;
    // A pixel has no room for the position, so unpacking must leave the one already set alone.
    rgb.position = 0.25f;
    SetRGBFromARGB(rgb, 0x80FF0000u);
    EXPECT_EQ(rgb.r, 255);
    EXPECT_EQ(rgb.g, 0);
    EXPECT_EQ(rgb.b, 0);
    EXPECT_EQ(rgb.a, 128.0f / 255.0f);
    EXPECT_EQ(rgb.position, 0.25f);
    // Full alpha scales to exactly 255, so this pixel survives the way there and back.
    SetRGBFromARGB(rgb, 0xFF102030u);
    EXPECT_EQ(RGBToARGB(rgb), 0xFF102030u);
}

TEST(BasicsColours, InvertAndMove) {
    // Each channel becomes 255 minus itself, so 100 turns into 155. Alpha and position are not
    // taken over from the source; both come out as 1.
    const auto inv = InvertRGB(*CreateRGB(255, 100, 0, 0.5f, 0.2f));
    EXPECT_EQ(inv->r, 0);
    EXPECT_EQ(inv->g, 155);
    EXPECT_EQ(inv->b, 255);
    EXPECT_EQ(inv->a, 1.0f);
    EXPECT_EQ(inv->position, 1.0f);

    // The move happens in place and returns the same vector. It adds to x and y alone, leaves the
    // corner values x1 to y2 as they are, and steps over null entries.
    std::vector<std::shared_ptr<TDim>> dims{CreateDim(1, 2, 3, 4, 0.5f, 5, 6, 7, 8), nullptr, CreateDim(-1, -2, 0, 0)};
    auto& moved = MoveDimArray(dims, 171, -2);
    EXPECT_EQ(&moved, &dims);
    EXPECT_EQ(dimtest::XywhOf(*dims[0]), (dimtest::Xywh{172, 0, 3, 4}));
    EXPECT_EQ(dims[0]->x1, 5);
    EXPECT_EQ(dims[0]->y2, 8);
    EXPECT_EQ(dims[2]->x, 170);
    EXPECT_EQ(dims[2]->y, -4);
}

// ---------------------------------------------------------------------------------------------
// Drawing, on a real headless window

class BasicsDrawing : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a window. The clear colour
    // must be set before Cls, which fills the window with it.
    void SetUp() override {
        ASSERT_TRUE(Graphics(200, 100, 0)) << GraphicsError();
        ResetDrawState();
        SetClsColor(0, 0, 0);
        Cls();
        SetColor(255, 255, 255);
    }
    // 1 for a lit pixel, 0 for a black one.
    static int Lit(int x, int y) {
        // The mask drops the alpha byte, so an opaque black pixel counts as unlit. A grab that
        // returns nothing also reads as 0.
        const auto pix = GrabPixmap(x, y, 1, 1);
        return (pix && (pix->ReadPixel(0, 0) & 0xFFFFFF) != 0) ? 1 : 0;
    }
};

TEST_F(BasicsDrawing, ColourStateFromRGB) {
    SetAlpha(0.5f);
    SetColorRGB(*CreateRGB(10, 20, 30, 0.25f));
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(GetAlpha(), 0.5f);  // untouched
    // Unlike SetColorRGB, this one takes over the alpha as well.
    SetColorAlphaRGB(*CreateRGB(300, 1, 2, 0.25f));
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);  // the drawing layer clamps
    EXPECT_EQ(GetAlpha(), 0.25f);
}

TEST_F(BasicsDrawing, BezierCurvesEndAtTheirEndPoints) {
    // Control points on the line: a straight line of 20 pieces, no piece past the end.
    DrawQuadBezier(10, 20, 110, 20, 60, 20);
    // The end points come first and the control points after them, so this curve runs from (10,
    // 60) to (110, 60).
    DrawCubicBezier(10, 60, 110, 60, 40, 60, 80, 60);
    for (int y : {20, 60}) {
        EXPECT_EQ(Lit(10, y), 1);
        EXPECT_EQ(Lit(60, y), 1);
        EXPECT_EQ(Lit(109, y), 1);
        EXPECT_EQ(Lit(114, y), 0) << y;
        EXPECT_EQ(Lit(60, y + 3), 0);
    }
    // Bent toward the control point: the middle lies halfway to it.
    Cls();
    // At the middle of the curve the ends weigh a quarter each and the control point a half: 90 /
    // 4 + 10 / 2 + 90 / 4 = 50.
    DrawQuadBezier(10, 90, 110, 90, 60, 10);
    EXPECT_EQ(Lit(60, 50), 1);
    EXPECT_EQ(Lit(60, 90), 0);
}

TEST_F(BasicsDrawing, ImageFillDrawsTheLowerPartInPlace) {
    const auto img = CreateImage(10, 20, 1, 0);
    ASSERT_TRUE(img);
    // Every pixel is made opaque white, so any row the fill draws shows up against the black
    // window.
    LockImage(img)->ClearPixels(static_cast<int>(0xFFFFFFFFu));
    UnlockImage(img);

    DrawImageFill(img, 20, 20, 0.25f);  // rows 35..39 of a picture at 20..39
    EXPECT_EQ(Lit(25, 34), 0);
    EXPECT_EQ(Lit(25, 35), 1);
    EXPECT_EQ(Lit(25, 39), 1);
    EXPECT_EQ(Lit(25, 40), 0);

    SetScale(2, 2);  // the whole picture would cover rows 20..59: its lower quarter is 50..59
    DrawImageFill(img, 60, 20, 0.25f);
    EXPECT_EQ(Lit(65, 49), 0);
    // Column 78 proves that the width is scaled too: the ten pixels from 60 now reach to 79.
    EXPECT_EQ(Lit(78, 50), 1);
    EXPECT_EQ(Lit(78, 59), 1);
    EXPECT_EQ(Lit(78, 60), 0);

    SetScale(1, 1);
    DrawImageFill(img, 150, 20, 0.0f);
    DrawImageFill(nullptr, 150, 20, 1.0f);
    for (int y = 20; y < 40; ++y) EXPECT_EQ(Lit(155, y), 0);
}

TEST_F(BasicsDrawing, OutlinedTextLeavesAWhiteState) {
    // Scale, blend and alpha are set to unusual values first, so the checks below show that the
    // call resets them itself.
    SetScale(3, 3);
    SetBlend(LIGHTBLEND);
    SetAlpha(0.2f);
    DrawTextOutlined("Hi", 20, 20);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 255 * 3);
    EXPECT_EQ(GetAlpha(), 1.0f);
    EXPECT_EQ(GetBlend(), ALPHABLEND);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    int lit = 0;
    // The area around the text position is searched as a whole, because which pixels light up
    // depends on the font.
    for (int y = 18; y < 40; ++y)
        for (int x = 18; x < 40; ++x) lit += Lit(x, y);
    EXPECT_GT(lit, 0);
}
