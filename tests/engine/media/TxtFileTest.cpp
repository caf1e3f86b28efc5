/*
 * Checks how text files are split into lines, numbered, saved and reached through references of
 * the form "[path|line]". Most tests write exact bytes into a temporary folder, load them and
 * compare lines or output. Loading fills in the language placeholder from LangMod, and references
 * are resolved against a base folder, which is bDir for ResolveTxtRef and an argument for
 * GetTxtRefLine. Failures show up as an empty result plus a printed message, so several tests
 * capture output before making the call.
 */
#include "engine/media/TxtFile.h"

#include <gtest/gtest.h>

#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "support/FreshPathsTest.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {
// Tests set LangMod and bDir without putting them back themselves. Where LangMod is left alone,
// the placeholder becomes "en".
class TxtFile : public testsupport::FreshPathsTest {
protected:
    TempDir dir;
};
}  // namespace

// A line feed ends a line instead of separating two, so "a\nb\n" gives two lines, "\n" gives one
// empty line and no bytes give none. Carriage returns stay in the text.
TEST_F(TxtFile, LinesAreSplitAtLineFeedsOnly) {
    using V = std::vector<std::string>;
    struct Case {
        std::string bytes;
        V lines;
    } cases[] = {
        {"a\nb", V{"a", "b"}},
        {"a\nb\n", V{"a", "b"}},
        {"a\n\nb", V{"a", "", "b"}},
        {"\n", V{""}},
        {"", V{}},
        {"a\r\nb\r\n", V{"a\r", "b\r"}},
        {"a\r\nb", V{"a\r", "b"}},
        {"\xEF\xBB\xBF"
         "\xC3\xA9t\xC3\xA9\n",
         V{"\xC3\xA9t\xC3\xA9"}},       // UTF-8 with a mark
        {"caf\xE9", V{"caf\xC3\xA9"}},  // Latin-1 without one
    };
    for (const auto& c : cases) {
        // The same path is rewritten for each case, so the loader has to read the file afresh
        // every time.
        WriteFileBytes(dir.file("t.txt"), c.bytes);
        auto f = LoadTxtFile(dir.file("t.txt"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->txt, c.lines) << c.bytes;
    }
}

TEST_F(TxtFile, LinesAreNumberedFromOne) {
    WriteFileBytes(dir.file("t.txt"), "first\nsecond\nlast\n");
    auto f = LoadTxtFile(dir.file("t.txt"));
    ASSERT_EQ(f->Lines(), 3);
    struct Case {
        int n;
        const char* text;
    } cases[] = {{1, "first"}, {2, "second"}, {3, "last"}, {4, ""}, {0, ""}, {-1, ""}};
    // Numbers outside 1 to 3, including zero and negatives, give an empty string, as does a null
    // file below.
    for (const auto& c : cases) EXPECT_EQ(GetTxtLine(f, c.n), c.text) << c.n;
    EXPECT_EQ(GetTxtLine(nullptr, 1), "");
}

TEST_F(TxtFile, LangPlaceholderSelectsLanguageFolder) {
    CreateDir(dir.file("Local/de"));
    WriteFileBytes(dir.file("Local/de/credits.txt"), "Danke\n");
    LangMod = "de";
    auto f = LoadTxtFile(dir.path() + "/Local/#LANG#/credits.txt");
    EXPECT_EQ(GetTxtLine(f, 1), "Danke");
}

TEST_F(TxtFile, MissingFileIsReportedAndEmpty) {
    testsupport::CaptureOutput();
    auto f = LoadTxtFile(dir.file("Local/#LANG#/none.txt"));
    std::string out = testsupport::CapturedOutput();
    // A missing file still yields an object, with no lines, so callers can use the result without
    // a null check.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Lines(), 0);
    EXPECT_EQ(GetTxtLine(f, 1), "");
    EXPECT_EQ(out, "NO FILE ERROR ( File: TxtFile  Code: LoadTxtFile ) No such file or directory! Url = " +
                       dir.file("Local/en/none.txt") + "\n");
}

TEST_F(TxtFile, SaveWritesLinesAndReadsBack) {
    auto f = std::make_shared<TTxtFile>();
    f->txt = {"a", "b"};
    ASSERT_TRUE(SaveTxtFile(f, dir.file("s.txt")));
    EXPECT_EQ(ReadFileBytes(dir.file("s.txt")), "a\nb\n");

    f->txt = {"\xC5\x81\xC3\xB3\x64\xC5\xBA", ""};  // a character above 255: UTF-16LE with a mark
    ASSERT_TRUE(SaveTxtFile(f, dir.file("s.txt")));
    // The length of 14 is explicit because the text contains zero bytes, which would end a plain
    // literal early: 2 for the mark, then 2 for each of four letters and two line feeds.
    EXPECT_EQ(ReadFileBytes(dir.file("s.txt")),
              std::string("\xFF\xFE\x41\x01\xF3\x00\x64\x00\x7A\x01\x0A\x00\x0A\x00", 14));
    EXPECT_EQ(LoadTxtFile(dir.file("s.txt"))->txt, f->txt);

    testsupport::CaptureOutput();
    // Saving does not create missing folders; it reports an error and returns false.
    EXPECT_FALSE(SaveTxtFile(f, dir.file("no/such/folder/s.txt")));
    EXPECT_NE(testsupport::CapturedOutput().find("ERROR"), std::string::npos);
}

TEST_F(TxtFile, LineReferences) {
    CreateDir(dir.file("Local/de"));
    WriteFileBytes(dir.file("Local/de/names.txt"), "one\ntwo\n");
    LangMod = "de";
    bDir = dir.path() + "/";
    struct Case {
        std::string text;
        std::string out;
    } cases[] = {
        {"[Local/#LANG#/names.txt|2]", "two"},  // inside the data folder
        {"[Local/#LANG#/names.txt|x]", ""},     // no number: line 0
        {"[Local/#LANG#/names.txt]", ""},       // no line-number piece
        {"[Local/#LANG#/names.txt|9]", ""},    {"[./Local/de/../de/names.txt|1]", "one"},
        {"plain text", "plain text"},          {"[not closed", "[not closed"},
        {"not opened]", "not opened]"},        {"", ""},
    };
    // Text without both brackets comes back unchanged, while a bracketed reference with a bad or
    // missing line number becomes empty.
    for (const auto& c : cases) EXPECT_EQ(ResolveTxtRef(c.text), c.out) << c.text;
    EXPECT_EQ(GetTxtRefLine("[Local/#LANG#/names.txt|1]", bDir), "one");
}

TEST_F(TxtFile, ReferencesResolveInsideTheDataFolderOnly) {
    // A file outside the data folder, named by an absolute path or by climbing out of it.
    WriteFileBytes(dir.file("secret.txt"), "hidden\n");
    CreateDir(dir.file("data/Local/en"));
    bDir = dir.path() + "/data/";
    for (const std::string& ref : {"[" + dir.file("secret.txt") + "|1]", std::string("[../secret.txt|1]"),
                                   std::string("[Local/../../secret.txt|1]"), std::string("[/etc/hostname|1]"),
                                   std::string("[..\\secret.txt|1]")}) {
        testsupport::CaptureOutput();
        EXPECT_EQ(ResolveTxtRef(ref), "") << ref;
        // The message is checked as well, because an empty result alone could also mean that the
        // file was simply not found.
        EXPECT_NE(testsupport::CapturedOutput().find("leaves its folder"), std::string::npos) << ref;
    }
    // The language code is part of the path that is checked.
    WriteFileBytes(dir.file("data/secret.txt"), "inside\n");
    // The path is checked after the language is filled in. "Local/../../secret.txt" climbs above
    // the data folder and is refused, while ".." gives "Local/../secret.txt", which stays inside
    // and is read.
    LangMod = "../..";
    testsupport::CaptureOutput();
    EXPECT_EQ(ResolveTxtRef("[Local/#LANG#/secret.txt|1]"), "");
    EXPECT_NE(testsupport::CapturedOutput().find("leaves its folder"), std::string::npos);
    LangMod = "..";
    EXPECT_EQ(ResolveTxtRef("[Local/#LANG#/secret.txt|1]"), "inside");
}

TEST_F(TxtFile, ReferenceCannotClimbOutOfItsFolder) {
    CreateDir(dir.file("Local/en"));
    WriteFileBytes(dir.file("secret.txt"), "hidden\n");
    const std::string base = dir.path() + "/Local/en/";
    // From Local/en, two steps up reach the folder of secret.txt. In the second case "x/.."
    // cancels out and leaves the same two steps; in the third, backslashes count as separators.
    for (const char* ref : {"[../../secret.txt|1]", "[x/../../../secret.txt|1]", "[..\\..\\secret.txt|1]"}) {
        testsupport::CaptureOutput();
        EXPECT_EQ(GetTxtRefLine(ref, base), "") << ref;
        std::string out = testsupport::CapturedOutput();
        EXPECT_NE(out.find("leaves its folder"), std::string::npos) << out;
    }
}
