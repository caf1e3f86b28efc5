// The brace-structured key file: its exact written form, reading it back, the values that once
// broke it, and a damaged file that must survive.
#include <gtest/gtest.h>

#include "online/RCMFile.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

const std::string kGolden =
    "NewsLetter {\n"
    "\tSubscribed = 1\n"
    "\tSome_Game {\n"
    "\t\tSeconds = 12\n"
    "\t\tMinutes = 5\n"
    "\t\tHowManyTimes = 2\n"
    "\t}\n"
    "\n"
    "}\n"
    "\n";

TRCMFilePtr Parsed(const std::string& text) {
    TempDir dir;
    WriteFileBytes(dir.file("k.dat"), text);
    return LoadRCMFile(dir.file("k.dat"));
}

TEST(RCMFileTest, TheNewsletterFileIsWrittenByteForByteAndReadBack) {
    TempDir dir;
    TRCMFilePtr f = CreateRCMFile();
    f->setFloat("NewsLetter::Subscribed", 1, 0);
    f->setFloat("NewsLetter::Some_Game::Seconds", 12, 0);
    f->setFloat("NewsLetter::Some_Game::Minutes", 5, 0);
    f->setFloat("NewsLetter::Some_Game::HowManyTimes", 2, 0);
    ASSERT_EQ(f->save(dir.file("Newsletter.dat")), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("Newsletter.dat")), kGolden);

    TRCMFilePtr back = LoadRCMFile(dir.file("Newsletter.dat"));
    EXPECT_EQ(back->_grupa->_id, "MAINGROUP");
    EXPECT_EQ(back->getFloat("newsletter::subscribed", 0, 0), 1.0f);  // names ignore case
    EXPECT_EQ(back->getFloat("NewsLetter::Some_Game::Seconds", 0, 0), 12.0f);
    EXPECT_EQ(back->getFloat("NewsLetter::some_game::Minutes", 0, 0), 5.0f);
    EXPECT_EQ(back->getFloat("NewsLetter::Some_Game::HowManyTimes", 0, 0), 2.0f);
    EXPECT_EQ(back->ToString(), kGolden);
    EXPECT_EQ(back->getFloat("NewsLetter::Other::Seconds", 0, 1), 0.0f);
    EXPECT_EQ(back->getString("NewsLetter::Subscribed", 5), "");
}

TEST(RCMFileTest, NumbersValuesAndGroupsTakeTheirWrittenForms) {
    TRCMFilePtr f = CreateRCMFile();
    f->setFloat("G::Half", 2.5f, 0);
    f->setFloat("G::Whole", 30, 0);
    f->setFloat("G::Third", 7, 2);  // two empty values before it
    f->setString("G::Text", "a, b", 0);
    f->setString("G::Text", "c", 1);
    f->setFloat("G::Text", 4, 2);  // an existing text entry keeps its kind
    f->setFloat("Root", 9, 0);     // an entry of the root itself is never written
    f->setFloat("Only::Sub::X", 1, 0);
    f->setFloat("A::::x", 3, 0);  // an empty group name: no header, no closing line
    EXPECT_EQ(f->setFloat("G::Neg", 1, -1), -1);
    EXPECT_EQ(f->ToString(),
              "G {\n"
              "\tHalf = 2.50000000\n"
              "\tWhole = 30\n"
              "\tThird = 0, 0, 7\n"
              "\tText = \"a, b\", \"c\", \"4.00000000\"\n"
              "}\n\n"
              "Only {\n"
              "\n"
              "\tSub {\n"
              "\t\tX = 1\n"
              "\t}\n\n"
              "}\n\n"
              "A {\n"
              "\n"
              "\t\tx = 3\n"
              "}\n\n");
    EXPECT_EQ(f->getFloat("Root", 0, 0), 9.0f);

    TRCMFilePtr back = Parsed(f->ToString());
    EXPECT_EQ(back->getFloat("G::Half", 0, 0), 2.5f);
    EXPECT_EQ(back->getString("G::Text", 0), "a, b");  // a comma inside quotes stays
    EXPECT_EQ(back->getString("G::Text", 2), "4.00000000");
    EXPECT_EQ(back->getFloat("G::Third", 2, 0), 7.0f);
    EXPECT_EQ(back->getFloat("A::x", 0, 0), 3.0f);  // the empty group melted into A
}

TEST(RCMFileTest, ReadingFollowsTheLineRules) {
    TRCMFilePtr f = Parsed(
        "G {\n"
        "\tshort=\"abc\"\n"  // no blank after "=": the first character is lost
        "\tjoined\n"         // no "=": runs on into the next line
        "\tx = -4\n"
        "\tSub {\n"
        "\t\ty = 1\n"
        "\t}\n"
        "\tafter = 2\n"  // after a subgroup: the header's text leads its name
        "}");
    EXPECT_EQ(f->getString("G::short", 0), "bc");
    EXPECT_EQ(f->getFloat("G::joined\tx", 0, 0), -4.0f);
    EXPECT_EQ(f->getFloat("G::Sub::y", 0, 0), 1.0f);
    TRCMGroupPtr g = f->getGroup({"G", "x"});
    ASSERT_TRUE(g);
    ASSERT_EQ(g->_listaWpisow.size(), 3u);
    EXPECT_EQ(g->_listaWpisow[2]->_id, "Sub \tafter");
}

// Counts a group and the groups under it.
size_t Groups(const TRCMGroupPtr& g) {
    size_t n = 1;
    for (const auto& sub : g->_listaGrup) n += Groups(sub);
    return n;
}

TEST(RCMFileTest, BracesNeverClosedMakeOneGroupEach) {
    // Each unclosed group ends with what is left of the text; the text is read once, not once
    // more for every unclosed brace (2^n groups, which a damaged file of 100 braces made
    // endless).
    TRCMFile reader;
    for (const int braces : {1, 2, 12}) {
        SCOPED_TRACE(braces);
        std::string text = "NewsLetter {\n\tSeconds = 3\n";
        for (int i = 0; i < braces; ++i) {
            text += 'G';
            text += std::to_string(i);
            text += " {";
        }
        // (Each unclosed group reads up to one character short of the one around it.)
        const TRCMGroupPtr root = reader.readAll(text + "x = 1\n" + std::string(16, '\n'), "");
        EXPECT_EQ(Groups(root), static_cast<size_t>(braces) + 2);
    }
    // A group inside an unclosed nameless one is kept, in the group around that one.
    const TRCMGroupPtr root = reader.readAll("A {\n{ B {\n\ty = 2\n}\n", "");
    EXPECT_EQ(Groups(root), 3u);
}

TEST(RCMFileTest, AGroupWithoutANameIsReadIntoTheGroupAroundIt) {
    // It is written as its contents alone, so it is read that way: found by fuzzing, where
    // nameless groups came back as blank lines and moved entries at every save.
    TRCMFile reader;
    for (const std::string text : {"A {\n\tx = 1\n\t{\n\t\ty = 2\n\t\tB {\n\t\t\tz = 3\n\t\t}\n\t}\n\tw = 4\n}\n",
                                   "A {\n{{{{\n\tx = 1\ny = 2\nw = 4\nB {\nz = 3\n}\n}}}}\n}\n"}) {
        SCOPED_TRACE(text);
        const TRCMGroupPtr root = reader.readAll(text, "");
        ASSERT_EQ(root->_listaGrup.size(), 1u);
        const TRCMGroupPtr a = root->getGroup("A");
        ASSERT_TRUE(a);
        for (const char* name : {"x", "y", "w"}) EXPECT_TRUE(a->getEntry(name)) << name;
        ASSERT_EQ(a->_listaGrup.size(), 1u);
        EXPECT_EQ(a->getGroup("B")->getEntry("z")->_value.at(0), "3");
    }
    TempDir dir;
    WriteFileBytes(dir.file("k.dat"), "A {\n{{\n\tx = 1\n}\n\ty = \"t\"\n}\n}\n");
    TRCMFilePtr first = LoadRCMFile(dir.file("k.dat"));
    ASSERT_EQ(first->save(dir.file("k.dat")), 0);
    const std::string written = ReadFileBytes(dir.file("k.dat"));
    EXPECT_EQ(written, "A {\n\tx = 1\n\ty = \"t\"\n}\n\n");
    ASSERT_EQ(LoadRCMFile(dir.file("k.dat"))->save(dir.file("k.dat")), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("k.dat")), written);
}

TEST(RCMFileTest, TextValuesThatOnceBrokeTheFileComeBackWhole) {
    const std::vector<std::string> values = {"a {b} c",          "x = y",       "say \"hi\"", "two\nlines\r\n",
                                             "back\\slash \\7B", "comma, here", "Zoë"};
    TRCMFilePtr f = CreateRCMFile();
    for (size_t i = 0; i < values.size(); ++i) f->setString("Texts::v" + std::to_string(i), values[i], 0);
    f->setFloat("Texts::After", 5, 0);
    TempDir dir;
    ASSERT_EQ(f->save(dir.file("k.dat")), 0);
    TRCMFilePtr back = LoadRCMFile(dir.file("k.dat"));
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(back->getString("Texts::v" + std::to_string(i), 0), values[i]);
    EXPECT_EQ(back->getFloat("Texts::After", 0, 0), 5.0f);

    // Names that cannot be written are refused, not written broken.
    testsupport::CaptureOutput();
    EXPECT_EQ(f->setFloat("Bad{Group::x", 1, 0), -1);
    EXPECT_EQ(f->setString("G::na=me", "v", 0), -1);
    EXPECT_NE(testsupport::CapturedOutput().find("Napotkano problem : "), std::string::npos);
    EXPECT_EQ(f->getGroup({"Bad{Group", "x"}), nullptr);
}

TEST(RCMFileTest, AFileThatCannotBeReadIsReportedAndLeftUntouched) {
    TempDir dir;
    const std::string damaged = "NewsLetter {\n\tOther_Game {\n\t\tMinutes = 7\n\t}\n\n";  // one "}" short
    WriteFileBytes(dir.file("Newsletter.dat"), damaged);
    testsupport::CaptureOutput();
    TRCMFilePtr f = LoadRCMFile(dir.file("Newsletter.dat"));
    EXPECT_EQ(testsupport::CapturedOutput(), "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 2 \"}\" - 1\n");
    EXPECT_EQ(f->getFloat("NewsLetter::Other_Game::Minutes", 0, 0), 0.0f);

    f->setFloat("NewsLetter::Subscribed", 1, 0);
    testsupport::CaptureOutput();
    EXPECT_EQ(f->save(dir.file("Newsletter.dat")), -1);
    EXPECT_NE(testsupport::CapturedOutput().find("Napotkano problem : "), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir.file("Newsletter.dat")), damaged);
    EXPECT_EQ(f->save(dir.file("Elsewhere.dat")), 0);  // another path is written as usual

    // Braces inside quoted values are not counted; a missing file is reported and reads empty.
    EXPECT_FALSE(Parsed("G {\n\tt = \"{\"\n}\n")->_unreadable);
    testsupport::CaptureOutput();
    TRCMFilePtr missing = LoadRCMFile(dir.file("none.dat"));
    EXPECT_EQ(testsupport::CapturedOutput(),
              "Napotkano problem : Nie znaleziono pliku : " + dir.file("none.dat") + "\n");
    EXPECT_EQ(missing->save(dir.file("none.dat")), 0);  // nothing there to keep
}

}  // namespace

namespace {

TEST(RCMFileTest, AFileReadAndWrittenAgainStaysTheSame) {
    // Found by fuzzing the newsletter's file: a number that is not whole kept the blank before
    // it as read, and every save added one more ("Seconds =  2.5" grew a blank each time).
    TempDir dir;
    const std::string text =
        "NewsLetter {\n\tOther_Game {\n\t\tSeconds =  2.50000000\n\t\tPair = 0.250000000,   7\n\t}\n\n}\n\n";
    WriteFileBytes(dir.file("Newsletter.dat"), text);
    std::string previous;
    for (int round = 0; round < 3; ++round) {
        TRCMFilePtr f = LoadRCMFile(dir.file("Newsletter.dat"));
        EXPECT_EQ(f->getFloat("NewsLetter::Other_Game::Seconds", 0, 0), 2.5f);
        EXPECT_EQ(f->getFloat("NewsLetter::Other_Game::Pair", 1, 0), 7.0f);
        ASSERT_EQ(f->save(dir.file("Newsletter.dat")), 0);
        const std::string written = ReadFileBytes(dir.file("Newsletter.dat"));
        if (round > 0) {
            EXPECT_EQ(written, previous);
        }
        previous = written;
    }
    EXPECT_NE(previous.find("\t\tSeconds = 2.50000000\n"), std::string::npos) << previous;

    // Also found by fuzzing: an escape of a code above 127 gave a lone byte that the next
    // writing turned into another character.
    WriteFileBytes(dir.file("High.dat"), "G {\n\tName = \"A \\9Bb\\E9\"\n}\n\n");
    TRCMFilePtr high = LoadRCMFile(dir.file("High.dat"));
    EXPECT_EQ(high->getString("G::Name", 0),
              "A \xC2\x9B"
              "b\xC3\xA9");
    ASSERT_EQ(high->save(dir.file("High.dat")), 0);
    EXPECT_EQ(LoadRCMFile(dir.file("High.dat"))->getString("G::Name", 0),
              "A \xC2\x9B"
              "b\xC3\xA9");

    // Also found by fuzzing: a group whose name line holds a "=" was read as the group and as
    // an entry of the group around it, one more entry at every save.
    WriteFileBytes(dir.file("Odd.dat"), "Top {\n\tG = x {\n\t\tA = 1\n\t}\n\n}\n\n");
    TRCMFilePtr odd = LoadRCMFile(dir.file("Odd.dat"));
    TRCMGroupPtr top = odd->_grupa->getGroup("Top");
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->_listaWpisow.empty());
    ASSERT_EQ(top->_listaGrup.size(), 1u);
    EXPECT_EQ(top->_listaGrup[0]->_id, "G = x");
    ASSERT_EQ(odd->save(dir.file("Odd.dat")), 0);
    EXPECT_EQ(LoadRCMFile(dir.file("Odd.dat"))->ToString(), odd->ToString());

    // Also found by fuzzing: a number that would break its line and reads as a whole number
    // was written with its decimals ("100.000000"), which the next save wrote as "100".
    WriteFileBytes(dir.file("Whole.dat"), "G {\n\tN = 1e2\\x, 2.5\\y\n}\n\n");
    ASSERT_EQ(LoadRCMFile(dir.file("Whole.dat"))->save(dir.file("Whole.dat")), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("Whole.dat")), "G {\n\tN = 100, 2.50000000\n}\n\n");
}

TEST(RCMFileTest, NamesAreWrittenSoThatTheyReadBackTheSame) {
    // The smallest file that broke: it reads (group "t", an entry named by a double quote), but
    // the quote, written bare, hid every brace after it from the brace check, and the game's own
    // file could not be read at the next start. Names are now escaped as text values are, and
    // so are blanks at their ends, which reading trims.
    struct Case {
        std::string text;
        std::vector<std::string> names;  // group, then entry
        std::string written;             // the first save
    };
    const Case cases[] = {
        {"t{\"=\"\n}", {"t", "\""}, "t {\n\t\\22 = \"\"\n}\n\n"},
        {"q\"u\"ote {\n\tA\"b\"c = 1\n}\n", {"q\"u\"ote", "A\"b\"c"}, "q\\22u\\22ote {\n\tA\\22b\\22c = 1\n}\n\n"},
        {"G {\n\tx\\41\\5C = 2\n}\n", {"G", "xA\\"}, "G {\n\txA\\5C = 2\n}\n\n"},
        {"G {\n\t\\20lead\\09 = 1\n}\n", {"G", " lead\t"}, "G {\n\t\\20lead\\09 = 1\n}\n\n"},
        {"a=b {\n\tn\\3D\\7B = 1\n}\n", {"a=b", "n={"}, "a\\3Db {\n\tn\\3D\\7B = 1\n}\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        WriteFileBytes(dir.file("k.dat"), c.text);
        TRCMFilePtr f = LoadRCMFile(dir.file("k.dat"));
        ASSERT_FALSE(f->_unreadable);
        ASSERT_EQ(f->_grupa->_listaGrup.size(), 1u);
        const TRCMGroupPtr g = f->_grupa->_listaGrup[0];
        EXPECT_EQ(g->_id, c.names[0]);
        ASSERT_EQ(g->_listaWpisow.size(), 1u);
        EXPECT_EQ(g->_listaWpisow[0]->_id, c.names[1]);
        ASSERT_EQ(f->save(dir.file("k.dat")), 0);
        const std::string written = ReadFileBytes(dir.file("k.dat"));
        EXPECT_EQ(written, c.written);
        // The game's own file reads, with the same names, and a second save changes nothing.
        TRCMFilePtr again = LoadRCMFile(dir.file("k.dat"));
        ASSERT_FALSE(again->_unreadable);
        EXPECT_EQ(again->_grupa->_listaGrup[0]->_id, c.names[0]);
        ASSERT_EQ(again->save(dir.file("k.dat")), 0);
        EXPECT_EQ(ReadFileBytes(dir.file("k.dat")), written);
    }
}

}  // namespace
