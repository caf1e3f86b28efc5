// Names that are drawn alike are one name: a second player is refused the name of one already
// there however its characters were written, in whatever script the fonts of data/ draw them
// alike, and names that are drawn differently stay apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/progress/PlayerNames.h"
#include "game/progress/Players.h"
#include "support/CapturedOutput.h"
#include "platform/Strings.h"

namespace {

class PlayerNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto fonts = profiletest::NameFontsOfTheData();
        ASSERT_EQ(fonts.size(), 2u);
        for (const auto& font : fonts) ASSERT_NE(font, nullptr);
        SetPlayerNameFonts(fonts);
    }
    void TearDown() override { SetPlayerNameFonts({}); }
};

TEST_F(PlayerNamesTest, ANameThatDrawsLikeAnotherPlayersIsTaken) {
    struct Case {
        const char* what;
        const char* typed;
        bool taken;  // as another player's "ANN"
    };
    const Case cases[] = {
        {"the same name", "ANN", true},
        {"small letters", "ann", true},
        {"a variation selector", "ANN\uFE0F", true},
        {"a variation selector of the supplement", "AN\U000E0100N", true},
        {"the blank braille pattern", "ANN\u2800", true},
        {"the Hangul filler", "\u3164ANN", true},
        {"the Hangul choseong filler", "A\u115FNN", true},
        {"the Hangul jungseong filler", "ANN\u1160", true},
        {"the halfwidth Hangul filler", "ANN\uFFA0", true},
        {"tag characters", "ANN\U000E0041\U000E007F", true},
        {"a Mongolian variation selector", "AN\u180BN", true},
        {"a combining grapheme joiner", "A\u034FNN", true},
        {"a line separator", "ANN\u2028", true},
        {"a zero-width space", "\u200BANN", true},
        {"an ideographic space at the end", "ANN\u3000", true},
        {"the object replacement character, drawn as nothing", "ANN\uFFFC", true},
        {"a Lisu A", "\uA4EENN", true},
        {"a Cyrillic A", "\u0410NN", true},
        {"a Greek Alpha and Nu", "\u0391\u039DN", true},
        {"another name", "ANA", false},
        {"a space inside", "AN N", false},
        {"an accented letter", "\u00C5NN", false},
        {"a longer name", "ANNA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isPlayerNameTaken(c.typed, {"ANN"}), c.taken);
    }
    // None of the characters that draw nothing, nor one the fonts draw blank, can be typed into a
    // name; a letter of another script that the fonts draw can.
    for (int code : {0xFE0F, 0xE0100, 0x2800, 0x3164, 0x115F, 0x1160, 0xFFA0, 0xE0041, 0x180B, 0x34F, 0x2028, 0xFFFC})
        EXPECT_FALSE(isPlayerNameCharacter(code)) << std::hex << code;
    EXPECT_TRUE(isPlayerNameCharacter(0xA4EE));
    EXPECT_TRUE(isPlayerNameCharacter('A'));
    // A letter with its accent written as one character or as the letter and the accent; the
    // space of any script; the sign of the Kelvin as K.
    const std::vector<std::vector<std::string>> alike = {
        {"\u00C5SA", "A\u030ASA", "\u212BSA", "\u0410\u030ASA"},
        {"NO\u00C9", "NOE\u0301"},
        {"A\u3000B", "A B", "A\u00A0B"},
        {"\u212AIM", "KIM"},
    };
    for (const auto& names : alike)
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(PlayerNameKey(name), PlayerNameKey(names[0]));
            EXPECT_TRUE(isPlayerNameTaken(name, {names[0]}));
        }
    // A player keeps the own name, in any of its forms.
    EXPECT_FALSE(isPlayerNameTaken("ANN\uFE0F", {"ANN", "BOB"}, "ANN"));
}

// Every character the fonts of data/ draw pixel for pixel as a Latin capital is that capital in
// a name, whatever its script: found by the fonts themselves, not listed by hand.
TEST_F(PlayerNamesTest, CharactersTheFontsDrawAsALatinCapitalAreThatCapital) {
    struct Case {
        const char* what;
        std::u32string drawnAs;  // characters, each drawn as the capital below it
        std::string latin;
    };
    const Case cases[] = {
        {"Lisu",
         U"\uA4EE\uA4D0\uA4DA\uA4D3\uA4F0\uA4DD\uA4D6\uA4E7\uA4F2\uA4D7\uA4E1\uA4DF\uA4E0\uA4F3\uA4D1"
         U"\uA4E3\uA4E2\uA4D4\uA4F4\uA4E6\uA4EA\uA4EB\uA4EC\uA4DC",
         "ABCDEFGHIKLMNOPRSTUVWXYZ"},
        {"Roman numerals", U"\u2160\u2164\u2169\u216C\u216D\u216E\u216F", "IVXLCDM"},
        {"Tifinagh", U"\u2D38\u2D39\u2D4F\u2D5D", "VEIX"},
        {"Canadian syllabics", U"\u142F\u144C\u14AA\u157C\u15DE", "VULHD"},
        {"mathematical sans-serif capitals", U"\U0001D5A0\U0001D5A1\U0001D5A2\U0001D5AD\U0001D5B9", "ABCNZ"},
        {"Greek capitals", U"\u0391\u0392\u0395\u0396\u0397\u0399\u039A\u039C\u039D\u039F\u03A1\u03A4\u03A5\u03A7",
         "ABEZHIKMNOPTYX"},
        {"Cyrillic capitals", U"\u0410\u0412\u0415\u041C\u041D\u041E\u0420\u0421\u0422\u0425\u0405\u0406\u0408",
         "ABEMHOPCTXSIJ"},
        {"Armenian capitals", U"\u054D\u0555", "UO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.drawnAs.size(), c.latin.size());
        for (size_t k = 0; k < c.latin.size(); ++k) {
            const std::string name = Utf32ToUtf8(c.drawnAs.substr(k, 1)) + "OX";
            SCOPED_TRACE(name);
            EXPECT_EQ(PlayerNameKey(name), PlayerNameKey(c.latin.substr(k, 1) + "OX"));
        }
        // The whole line of them is the whole line of capitals, and no other name.
        EXPECT_TRUE(isPlayerNameTaken(Utf32ToUtf8(c.drawnAs), {c.latin}));
        EXPECT_FALSE(isPlayerNameTaken(Utf32ToUtf8(c.drawnAs), {c.latin + "A"}));
    }
    // The names of the players pop-up that all showed as ANN or MIX are two names.
    const std::vector<std::string> shown = {"ANN", "MIX", "\uA4EENN", "ANN\uFFFC", "\u216F\u2160\u2169"};
    EXPECT_FALSE(isPlayerNameTaken(shown[1], {shown[0]}));
    for (size_t k = 2; k < shown.size(); ++k) EXPECT_TRUE(isPlayerNameTaken(shown[k], {shown[0], shown[1]})) << k;
    // Alike only where the fonts draw exactly alike: the Cyrillic IO and the Latin E with its
    // diaeresis, the sans-serif I of mathematics and the I, differ in a few pixels.
    EXPECT_FALSE(isPlayerNameTaken("\u0401VA", {"\u00CBVA"}));
    EXPECT_FALSE(isPlayerNameTaken("\U0001D5A8VY", {"IVY"}));
}

// Ordinary names of fourteen languages are all names of their own, as new players beside every
// other: in a script the fonts lack (Chinese, Japanese, Korean, Hindi, Thai: each character the
// same missing-glyph box) a character is told by what it is, not by its box.
TEST_F(PlayerNamesTest, OrdinaryNamesOfEveryLanguageAreNamesOfTheirOwn) {
    const std::vector<std::string> names = {
        // Chinese, Japanese, Korean, Hindi
        "\u738B\u4F1F",
        "\u674E\u5A1C",
        "\u5F20\u654F",
        "\u5218\u6D0B",
        "\u9648\u9759",
        "\u6768\u78CA",
        "\u3055\u304F\u3089",
        "\u3072\u308D\u3057",
        "\u30E6\u30A6\u30AD",
        "\u7530\u4E2D\u82B1\u5B50",
        "\uAE40\uBBFC\uC900",
        "\uC774\uC11C\uC5F0",
        "\uBC15\uC9C0\uD6C8",
        "\uCD5C\uC218\uC544",
        "\u0906\u0930\u0935",
        "\u092A\u094D\u0930\u093F\u092F\u093E",
        "\u0905\u0930\u094D\u091C\u0941\u0928",
        "\u0938\u0940\u0924\u093E",
        // Thai, Arabic, Hebrew
        "\u0E2A\u0E21\u0E0A\u0E32\u0E22",
        "\u0E2A\u0E21\u0E2B\u0E0D\u0E34\u0E07",
        "\u0E2D\u0E19\u0E07\u0E04\u0E4C",
        "\u0E1B\u0E23\u0E30\u0E40\u0E2A\u0E23\u0E34\u0E10",
        "\u0645\u062D\u0645\u062F",
        "\u0641\u0627\u0637\u0645\u0629",
        "\u0623\u062D\u0645\u062F",
        "\u0644\u064A\u0644\u0649",
        "\u05D3\u05D5\u05D3",
        "\u05E9\u05E8\u05D4",
        "\u05D9\u05D5\u05E1\u05E3",
        "\u05DE\u05E8\u05D9\u05DD",
        // Greek, Russian
        "\u0394\u0397\u039C\u0397\u03A4\u03A1\u0397\u03A3",
        "\u0395\u039B\u0395\u039D\u0397",
        "\u0393\u0399\u03A9\u03A1\u0393\u039F\u03A3",
        "\u03A3\u039F\u03A6\u0399\u0391",
        "\u039D\u0399\u039A\u039F\u03A3",
        "\u0410\u041B\u0415\u041A\u0421\u0415\u0419",
        "\u041D\u0410\u0422\u0410\u0428\u0410",
        "\u0414\u041C\u0418\u0422\u0420\u0418\u0419",
        "\u041E\u041B\u042C\u0413\u0410",
        "\u0418\u0412\u0410\u041D",
        // Vietnamese, Romanian, Polish, Turkish, German
        "NGUY\u1EC4N",
        "PH\u01AF\u01A0NG",
        "TR\u1EA6N",
        "H\u01AF\u01A0NG",
        "\u0218TEFAN",
        "IOANA",
        "MIHAI",
        "ANDREEA",
        "\u0141UKASZ",
        "AGNIESZKA",
        "WOJCIECH",
        "MA\u0141GORZATA",
        "AY\u015EE",
        "MEHMET",
        "\u00C7A\u011ELA",
        "EM\u0130NE",
        "J\u00DCRGEN",
        "GRETA",
        "LUKAS",
        "SOPHIE",
    };
    ASSERT_EQ(names.size(), 60u);
    for (size_t k = 0; k < names.size(); ++k) {
        std::vector<std::string> others = names;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
        EXPECT_FALSE(isPlayerNameTaken(names[k], others)) << names[k];
        // Each shows something of its own, so may be given.
        EXPECT_TRUE(isPlayerNameShown(names[k])) << names[k];
        // Each is the same name typed again, in small letters where its script has them.
        EXPECT_TRUE(isPlayerNameTaken(names[k], {names[k]})) << names[k];
    }
    // Two names of a script the fonts lack, of equal length, that once both showed as two boxes.
    EXPECT_FALSE(isPlayerNameTaken("\u738B\u4F1F", {"\u674E\u5A1C"}));
}

// A name of nothing but combining marks, or of characters that draw nothing, shows nothing of its
// own and may not be given (typed or handed in), however it is made; a mark is typed only after a
// character it can sit on.
TEST_F(PlayerNamesTest, ANameOfMarksOrInvisibleCharactersAloneShowsNothing) {
    for (const char* name : {"", "\u0301", "\u0301\u0308", "\u20DD\u0903\u0E31", "\u200B\u2060", "\u3164\u2800",
                             "\u200B\u0301", " \u0301 "}) {
        EXPECT_FALSE(isPlayerNameShown(name)) << name;
        auto players = std::make_shared<TPlayers>();
        testsupport::CaptureOutput();
        EXPECT_EQ(players->AddPlayer(name), 0) << name;
        testsupport::CapturedOutput();
    }
    EXPECT_TRUE(isPlayerNameShown("A\u0301"));
    EXPECT_FALSE(isPlayerNameCharacterAfter("", 0x301));
    EXPECT_FALSE(isPlayerNameCharacterAfter("\u0301", 0x301));
    EXPECT_TRUE(isPlayerNameCharacterAfter("A", 0x301));
    EXPECT_TRUE(isPlayerNameCharacterAfter("", 'A'));
    EXPECT_FALSE(isPlayerNameCharacterAfter("A", 0x200B));
}

// A name is compared and saved in Unicode's composed form: a letter with its accent written as
// one character or as the letter and the accent is one name, saved the one way.
TEST_F(PlayerNamesTest, ComposedAndDecomposedSpellingsOfANameAreOne) {
    const std::vector<std::vector<std::string>> spellings = {
        {"\u0218", "S\u0326"},
        {"\u1EA0", "A\u0323"},
        {"NGUY\u1EC4N", "NGUYE\u0302\u0303N", "NGUY\u00CA\u0303N"},
        {"\u01FA", "A\u030A\u0301", "\u00C5\u0301"},
        {"\uAC00", "\u1100\u1161"},
    };
    for (const auto& names : spellings)
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(PlayerName(name), names[0]);
            EXPECT_TRUE(isPlayerNameTaken(name, {names[0]}));
            EXPECT_TRUE(isPlayerNameTaken(names[0], {name}));
        }
}

}  // namespace
