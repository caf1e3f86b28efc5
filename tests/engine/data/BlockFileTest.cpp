#include "engine/data/BlockFile.h"

#include "engine/system/Error.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// A compact picture of a tree: blocks as NAME{...}, entries as name=[code:value,...].
std::string Dump(const TBlockFilePtr& n) {
    std::string s;
    if (n->MyType == BF_BLOCK) {
        s += n->name + "{";
        for (size_t i = 0; i < n->SubFiles.size(); ++i) {
            if (i) s += ' ';
            s += Dump(n->SubFiles[i]);
        }
        s += "}";
    } else {
        s += n->name + "=[";
        for (size_t i = 0; i < n->Value.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(n->typ[i]) + ":" + n->Value[i];
        }
        s += "]";
    }
    return s;
}

// Parses a text, returning the root's children as a dump and what was printed.
std::pair<std::string, std::string> Read(const std::string& text) {
    testsupport::CaptureOutput();
    TBlockFilePtr root = ParseBlockFileText(text, "f");
    std::string out = testsupport::CapturedOutput();
    std::string d;
    for (size_t i = 0; i < root->SubFiles.size(); ++i) {
        if (i) d += ' ';
        d += Dump(root->SubFiles[i]);
    }
    return {d, out};
}

// "" when both trees hold the same nodes, names (ignoring case), values and type codes.
std::string Difference(const TBlockFilePtr& a, const TBlockFilePtr& b) {
    if (a->MyType != b->MyType || !NamesEqual(a->name, b->name) || a->Value != b->Value || a->typ != b->typ)
        return Dump(a) + " <> " + Dump(b);
    if (a->SubFiles.size() != b->SubFiles.size()) return a->name + ": child count";
    for (size_t i = 0; i < a->SubFiles.size(); ++i)
        if (auto d = Difference(a->SubFiles[i], b->SubFiles[i]); !d.empty()) return d;
    return "";
}

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writer

TEST(BlockFileWriter, WritesTheDocumentedExampleExactly) {
    auto data = CreateBlockFile("Data");
    AddStringToBlock(data, "Name", "Box", 0, 0);
    AddIntToBlock(data, "Size", 3, 0, 0);
    AddIntToBlock(data, "Size", 4, 1, 0);
    AddFloatToBlock(data, "Scale", 0.5f, 0, 0);
    AddBoolToBlock(data, "On", 1, 0, 0);
    auto sub = CreateBlockFile("Sub", data);
    AddIntToBlock(sub, "X", 1, 0, 0);
    EXPECT_EQ(data->ToString2(""),
              "Data{\n\tName = \"Box\"\n\tSize = 3, 4\n\tScale = 0.500000000\n\tOn = true\n"
              "\tSub{\n\t\tX = 1\n\t}\n}\n");
    EXPECT_EQ(sub->ToString2(">"), ">Sub{\n>\tX = 1\n>}\n");
}

TEST(BlockFileWriter, NormalisesValuesByTypeCode) {
    struct Case {
        const char* stored;
        int type;
        const char* written;
    } cases[] = {
        {"007", BF_INT, "7"},
        {"1 2", BF_INT, "1"},
        {"-", BF_INT, "0"},
        {"-12", BF_INT, "-12"},
        {"1.5", BF_REAL, "1.50000000"},
        {"100", BF_REAL, "100.000000"},
        {"0.1", BF_REAL, "0.100000001"},
        {"-2", BF_REAL, "-2.00000000"},
        {"10000000000", BF_REAL, "1.00000000e+10"},
        {"1.2.3", BF_REAL, "1.20000005"},
        {"123456789", BF_REAL, "123456792."},
        {"0.0001", BF_REAL, "9.99999975e-05"},
        {"true", BF_BOOL, "true"},
        {"FALSE", BF_BOOL, "FALSE"},
        {"maybe so", BF_BOOL, "\"maybe so\""},
        {" padded ", BF_TEXT, "\" padded \""},
        {"x", 9, ""},
    };
    for (const auto& c : cases) {
        auto e = CreateNewStringEntry(nullptr, "V");
        e->AddEntry(c.stored, 0, c.type);
        EXPECT_EQ(e->ToString2(""), std::string("V = ") + c.written + "\n") << c.stored;
    }
}

TEST(BlockFileWriter, RealsAreWrittenWithNineSignificantDigits) {
    // The writer's own real formatting must agree with "%#.9g" for every kind of float.
    std::mt19937 rng(7);
    std::vector<float> values = {0.0f, -0.0f, 1.0f,         0.5f,          1e-5f,           1e-4f,  99999.99f,
                                 1e9f, 1e8f,  999999999.0f, 3.4028235e38f, 1.17549435e-38f, 1e-40f, -123.456f};
    for (int i = 0; i < 20000; ++i) {
        const uint32_t u = static_cast<uint32_t>(rng());  // the engine draws 32 bits
        float f;
        std::memcpy(&f, &u, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        auto b = CreateBlockFile("B");
        AddFloatToBlock(b, "R", f, 0, 0);
        ASSERT_EQ(GetBFString(b, "R", 0), FloatToString(f)) << Bits(f);
    }
}

TEST(BlockFileWriter, GapsEmptyEntriesAndOtherKinds) {
    auto x = CreateNewStringEntry(nullptr, "X");
    x->AddEntry("5", 3, BF_INT);
    ASSERT_EQ(x->GetSize(), 4);
    EXPECT_EQ(x->typ[1], BF_TEXT);
    EXPECT_EQ(x->ToString2(""), "X = \"\", \"\", \"\", 5\n");

    auto root = CreateBlockFile("R");
    auto b = CreateBlockFile("B", root);
    CreateNewStringEntry(b, "Empty");
    EXPECT_EQ(BlockFileToText(root), "B{\n}\n");

    auto odd = CreateBlockFile("Odd", b);
    odd->MyType = 7;
    AddIntToBlock(odd, "Hidden", 1, 0, 0);
    EXPECT_EQ(BlockFileToText(root), "B{\n}\n");
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

// A text, the tree it reads as and the lines printed while it is read.
struct ReadCase {
    const char* text;
    const char* tree;
    const char* printed;
};

template <size_t N>
void ExpectReads(const ReadCase (&cases)[N]) {
    for (const auto& c : cases) {
        auto [tree, printed] = Read(c.text);
        EXPECT_EQ(tree, c.tree) << c.text;
        EXPECT_EQ(printed, c.printed) << c.text;
    }
}

}  // namespace

TEST(BlockFileReader, GrammarAndErrorLines) {
    const ReadCase cases[] = {
        {"Data{\n\tName = \"Box\"\n\tSize = 3, 4\n}\n", "DATA{name=[0:Box] size=[1:3,1:4]}", ""},
        {"X {A = 1}\n", "X{a=[1:1]}", ""},
        {"X\t{ A=1 }", "X{a=[1:1]}", ""},
        {"A = 1, 2; B = 3\n", "a=[1:1,1:2] b=[1:3]", ""},
        {"A = 1 2\nB = 3\n", "a=[1:1] b=[1:3]", ""},
        {"A = , 5\n", "a=[]", "ERROR (Line 1 Char 5): Coma (',') before data entry!!\n"},
        {"A = B = C\n", "a=[0:B]", "ERROR (Line 1 Char 7): Character '=' found again in the same entry!\n"},
        {"A == 5\n", "a=[]", "ERROR (Line 1 Char 3): No '=' character!\n"},
        {"x\n\tÄ = , 1\n", "ä=[]", "ERROR (Line 2 Char 6): Coma (',') before data entry!!\n"},
        {"A = 0.5, -3, .\nB = TRUE, +5, 1e5, abc, 1.00000000e+10\n",
         "a=[2:0.5,1:-3,2:.] b=[3:TRUE,0:+5,0:1e5,0:abc,2:1.00000000e+10]", ""},
        {"A = \"x, y\"\n", "a=[0:x, y]", ""},
        {"A = \"\", 5\n", "a=[0:,1:5]", ""},
        {"X{A = }\nB = 1\n}\nC = 2\n", "X{a=[0:}] b=[1:1]} c=[1:2]", ""},
        {"A = 1\n}\nB = 2\n", "a=[1:1]", ""},
        {"X{Y{A = 1\n", "X{Y{a=[1:1]}}", ""},
        {"X\n{\nA = 1\n}\n", "\n{a=[1:1]}", ""},
        {"lone words ; , \\ \n", "", ""},
        {"A", "", ""},
        {"", "", ""},
    };
    ExpectReads(cases);
}

TEST(BlockFileReader, ReadsFilesAsAPersonWouldExpect) {
    const ReadCase cases[] = {
        // The last value of a file without a final line feed is kept.
        {"A = 5", "a=[1:5]", ""},
        {"A = \"open", "a=[0:open]", ""},
        // Carriage returns of CR LF files never stay in a value.
        {"Type = BASIC_EMITTER\r\nN = \"q\"\r\n", "type=[0:BASIC_EMITTER] n=[0:q]", ""},
        {"X{\r\n\tA = 1\r\n}\r\n", "X{a=[1:1]}", ""},
        // A leading blank line changes nothing, and lines are counted from the file's first.
        {"\nData{\nA = 1\n}\n", "DATA{a=[1:1]}", ""},
        {"\nA == 1\n", "a=[]", "ERROR (Line 2 Char 3): No '=' character!\n"},
        // A quoted text is text: its form survives and marks inside it are plain characters.
        {"A = \"007\", \"1 2\", \"TRUE\", \"5\"\n", "a=[0:007,0:1 2,0:TRUE,0:5]", ""},
        {"A = \"{\", \"}\", \"=\", \";\"\nB = 1\n", "a=[0:{,0:},0:=,0:;] b=[1:1]", ""},
        // Empty and blank texts are values like any other.
        {"A = 5, \"\", \"  \"\n", "a=[1:5,0:,0:  ]", ""},
        // A backslash before the opening quote marks a text with escapes.
        {"A = \\\"say \\\"hi\\\"\\nnow\\r\\\\\", 2\n", "a=[0:say \"hi\"\nnow\r\\,1:2]", ""},
        {"P = \"C:\\new\\dir\"\n", "p=[0:C:\\new\\dir]", ""},
    };
    ExpectReads(cases);
}

TEST(BlockFileReader, TokensCarryLineColumnAndKind) {
    TTokenQueue q = TokenCreator::CreateTokens("Ab{\n k = \"v w\"\n}");
    std::vector<std::string> got;
    for (const auto& t : q.items) got.push_back(t.ToString());
    std::vector<std::string> want = {
        "<LINE 1 CHAR 1 TYPE = 2 > Ab",  "<LINE 1 CHAR 3 TYPE = 3 > {",   "<LINE 1 CHAR 4 TYPE = 5 > \n",
        "<LINE 2 CHAR 2 TYPE = 1 > k",   "<LINE 2 CHAR 4 TYPE = 6 > =",   "<LINE 2 CHAR 6 TYPE = 7 > \"",
        "<LINE 2 CHAR 7 TYPE = 0 > v w", "<LINE 2 CHAR 10 TYPE = 7 > \"", "<LINE 2 CHAR 11 TYPE = 5 > \n",
        "<LINE 3 CHAR 1 TYPE = 4 > }",
    };
    EXPECT_EQ(got, want);
}

TEST(BlockFileReader, ParserPiecesShareOneTokenQueue) {
    // A nested block consumes its tokens up to its own "}"; the caller goes on after it.
    TTokenQueue q = TokenCreator::CreateTokens("X{A = 1\n\tY{\n\t}\n}\nB = 2, 3\n");
    TBlockParser parser;
    ASSERT_EQ(q.items[q.head++].T, "X");
    parser.AddBlock("X", q);
    ASSERT_EQ(q.items[q.head++].T, "\n");
    ASSERT_EQ(q.items[q.head++].T, "B");
    parser.AddEntry("B", q);
    std::string d;
    for (const auto& c : parser.BlockFile->SubFiles) d += Dump(c) + " ";
    EXPECT_EQ(d, "X{a=[1:1] Y{}} b=[1:2,1:3] ");
    EXPECT_TRUE(q.empty());
}

TEST(BlockFileReader, ValueTyping) {
    struct Case {
        const char* text;
        int type;
    } cases[] = {{"-5", BF_INT},     {"12", BF_INT},   {"-", BF_INT},      {"1 2", BF_INT},
                 {"0.5", BF_REAL},   {".", BF_REAL},   {"1.2.3", BF_REAL}, {" true ", BF_BOOL},
                 {"False", BF_BOOL}, {"", BF_TEXT},    {"  ", BF_TEXT},    {"+5", BF_TEXT},
                 {"1e5", BF_TEXT},   {"abc", BF_TEXT}, {"5-", BF_TEXT},    {"1.00000000e+10", BF_TEXT}};
    for (const auto& c : cases) EXPECT_EQ(GetEntryType(c.text), c.type) << "'" << c.text << "'";
}

TEST(BlockFileReader, DirectReadingMatchesTheTokenPath) {
    // The reader takes well-formed lines straight into the tree; whatever the text, the result
    // and the printed errors must equal those of the plain token path.
    const std::vector<std::string> pieces = {
        "Name = 1, \"a b\"\n",
        "Blk{\n",
        "}\n",
        "\n",
        "  x = y\r\n",
        "\tR = 0.5, -2, true\n",
        "Q = \"\", 3\n",
        "A",
        "b2",
        " ",
        "\t",
        "=",
        ",",
        "{",
        "}",
        ";",
        "\"",
        "\\\"",
        "\\",
        "\n",
        "\r\n",
        "\r",
        "5",
        "-1.5",
        "\"q r\"",
        "é",
        "1.00000000e+10",
        "\x01",
        "E = \\\"e\\n\"\n",
    };
    std::mt19937 rng(42);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int count = round == 0 ? 12000 : static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i) text += pieces[rng() % pieces.size()];

        testsupport::CaptureOutput();
        TBlockFilePtr direct = ParseBlockFileText(text, "f");
        std::string directOut = testsupport::CapturedOutput();
        testsupport::CaptureOutput();
        TTokenQueue tokens = TokenCreator::CreateTokens(text);
        TBlockParser parser;
        TBlockFilePtr viaTokens = parser.Parse("f", tokens);
        std::string tokensOut = testsupport::CapturedOutput();

        ASSERT_EQ(Dump(direct), Dump(viaTokens)) << "text: " << text;
        ASSERT_EQ(directOut, tokensOut) << "text: " << text;
    }
}

namespace {
// The piece n times over.
std::string Repeat(const std::string& piece, size_t n) {
    std::string text;
    text.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) text += piece;
    return text;
}
}  // namespace

// Blocks nested past the limit: the text is refused whole at the first block too deep, with one
// line naming the file and the limit, and nothing after it is read (a file of 16 MiB of "{" once
// took a minute and 671 MB). Up to the limit a text reads whole.
TEST(BlockFileReader, NestingPastTheLimitIsRefusedWholeWithOneLine) {
    const size_t most = kMaxBlockDepth - 1;  // the deepest a text may nest
    const struct {
        const char* name;
        std::string text;
        bool read;
    } cases[] = {
        {"blocks one a line, as deep as may be", Repeat("X{\n", most) + "A = 1\n" + Repeat("}\n", most), true},
        {"one block deeper", Repeat("X{\n", most + 1) + "A = 1\n" + Repeat("}\n", most + 1), false},
        {"blocks on one line", Repeat("X{", 200000) + "A = 1\n", false},
        {"nothing but opening braces", std::string(size_t{1} << 20, '{'), false},
        {"braces on lines of their own", Repeat("{\n", 5000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::CaptureOutput();
        bool whole = false;
        const TBlockFilePtr root = ParseBlockFileTextChecked(c.text, "Awards.txt", whole);
        const std::string said = testsupport::CapturedOutput();
        EXPECT_EQ(whole, c.read);
        if (c.read) {
            EXPECT_EQ(said, "");
            size_t depth = 0;
            TBlockFilePtr n = root;
            for (; n->MyType == BF_BLOCK && !n->SubFiles.empty(); n = n->SubFiles[0]) ++depth;
            EXPECT_EQ(depth, most + 1);  // the blocks and the entry inside
            EXPECT_EQ(n->GetInt(0), 1);
        } else {
            EXPECT_TRUE(root->SubFiles.empty());
            EXPECT_TRUE(
                said.ends_with(" The block file Awards.txt nests blocks deeper than 1000 levels; it is not read!\n"))
                << said.substr(0, 300);
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(0, 300);
        }
    }

    // A tree built in code may be deeper still: releasing it must not exhaust the stack.
    auto top = CreateBlockFile("top");
    auto n = top;
    for (int i = 0; i < 300000; ++i) n = CreateBlockFile("X", n);
    n.reset();
    top.reset();
}

// What a text becomes is bounded in blocks and entries and in values, whatever its lines: a text
// beyond is refused whole with one line, and reads as empty and not whole.
TEST(BlockFileReader, ATextHoldingMoreThanAFileMayBecomeIsRefusedWhole) {
    const std::string values = Repeat("1,", kMaxBlockFileValues - 1) + "1";
    const std::string nodes = "holds more than 131072 blocks and entries", valuesOver = "holds more than 262144 values";
    const struct {
        const char* name;
        std::string text;
        size_t nodes;            // what is read; 0: refused
        std::string limit = "";  // the limit the refusal names
    } cases[] = {
        {"entries, one a line, up to the budget", Repeat("a=1\n", kMaxBlockFileNodes), kMaxBlockFileNodes},
        {"one entry more", Repeat("a=1\n", kMaxBlockFileNodes + 1), 0, nodes},
        {"entries on one line", Repeat("a=1;", kMaxBlockFileNodes + 1), 0, nodes},
        {"blocks", Repeat("B{}", kMaxBlockFileNodes + 1), 0, nodes},
        {"values up to the budget", "a=" + values + "\n", 1},
        {"one value more, on a line of its own", "a=" + values + ",1\n", 0, valuesOver},
        {"one value more, in a quoted text", "a=" + values + ",\"x\"\n", 0, valuesOver},
        {"values over entries", Repeat("a=1,1,1\n", kMaxBlockFileValues / 3 + 1), 0, valuesOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::CaptureOutput();
        bool whole = true;
        const TBlockFilePtr root = ParseBlockFileTextChecked(c.text, "Awards.txt", whole);
        const std::string said = testsupport::CapturedOutput();
        EXPECT_EQ(root->SubFiles.size(), c.nodes);
        EXPECT_EQ(whole, c.nodes > 0);
        if (c.nodes > 0) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("The block file Awards.txt " + c.limit + "; it is not read!"), std::string::npos)
                << said.substr(0, 300);
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(0, 300);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Round trip through a file

TEST(BlockFileRoundTrip, WhatIsWrittenReadsBackIdentically) {
    testsupport::TempDir dir;
    const std::vector<std::string> texts = {
        "plain",
        "",
        "  ",
        " padded ",
        "007",
        "1 2",
        "-",
        "1.5",
        "true",
        "say \"hi\"",
        "two\nlines",
        "crlf\r\nend",
        "back\\slash \\\" mix",
        "tab\there",
        "{ } = ; , \\",
        "café",
        "Łódź ✓ 😀",
    };
    const std::vector<float> reals = {0.0f, -0.0f, 0.1f, 1e10f, -3.4028235e38f, 1e-40f, 1e-5f, 123456789.0f};
    const std::vector<int32_t> ints = {0, -1, 2147483647, -2147483647 - 1};

    for (bool wide : {false, true}) {
        auto root = CreateBlockFile(dir.file(wide ? "wide.dat" : "narrow.dat"));
        auto b = CreateBlockFile("Objects", root);
        auto o = CreateBlockFile("Object", b);
        for (size_t i = 0; i < texts.size(); ++i)
            if (wide || texts[i].find("Ł") == std::string::npos) AddStringToBlock(o, "Texts", texts[i], int(i), 0);
        for (size_t i = 0; i < reals.size(); ++i) AddFloatToBlock(o, "Reals", reals[i], int(i), 0);
        for (size_t i = 0; i < ints.size(); ++i) AddIntToBlock(o, "Ints", ints[i], int(i), 0);
        AddBoolToBlock(o, "Flags", 1, 0, 0);
        AddBoolToBlock(o, "Flags", 0, 1, 0);
        CreateBlockFile("Empty", b);
        AddStringToBlock(root, "Top", "last", 0, 0);
        ASSERT_TRUE(SaveBlockFile(root));

        std::string bytes = testsupport::ReadFileBytes(root->name);
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, wide);
        if (!wide) {
            EXPECT_NE(bytes.find("caf\xE9"), std::string::npos);  // Latin-1
        }

        std::string path = root->name;
        testsupport::CaptureOutput();
        auto back = LoadBlockFile(path);
        EXPECT_EQ(testsupport::CapturedOutput(), "");
        EXPECT_EQ(back->name, path);
        back->name = root->name = "";
        EXPECT_EQ(Difference(back, root), "");
        EXPECT_EQ(BlockFileToText(ParseBlockFileText(BlockFileToText(back), "")), BlockFileToText(back));

        auto ob = GetBlockFile(back, "objects::object");
        auto texts2 = GetBlockFile(ob, "Texts");
        ASSERT_EQ(texts2->Value, GetBlockFile(o, "Texts")->Value);
        for (size_t i = 0; i < reals.size(); ++i)
            EXPECT_EQ(Bits(GetBFNumber(ob, "Reals", int(i))), Bits(reals[i])) << reals[i];
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(GetBFInt(ob, "Ints", int(i)), ints[i]);
        EXPECT_EQ(GetBFBool(ob, "Flags", 0), 1);
        EXPECT_EQ(GetBFBool(ob, "Flags", 1), 0);
        EXPECT_EQ(GetBlockFilesList(GetBlockFile(back, "Objects"), "EMPTY").size(), 1u);
        EXPECT_EQ(GetBFString(back, "Top"), "last");
    }
}

namespace {

// "" when b reads as a reads to a caller of the lookups: the same blocks and entries (an entry
// without values aside: nothing is written of it), names, and each value of the same type code
// reading the same (a text as written, a number as its value, a real to the bit).
std::string ReadsDifferently(const TBlockFile& a, const TBlockFile& b) {
    if (a.MyType != b.MyType || a.name != b.name) return "node " + a.name + " <> " + b.name;
    if (a.MyType == BF_ENTRY) {
        if (a.typ != b.typ || a.Value.size() != b.Value.size()) return "entry " + a.name + ": value codes";
        for (size_t i = 0; i < a.Value.size(); ++i) {
            const bool same = a.typ[i] == BF_INT    ? StringToInt(a.Value[i]) == StringToInt(b.Value[i])
                              : a.typ[i] == BF_REAL ? Bits(StringToFloat(a.Value[i])) == Bits(StringToFloat(b.Value[i]))
                                                    : a.Value[i] == b.Value[i];
            if (!same) return "entry " + a.name + ": " + a.Value[i] + " <> " + b.Value[i];
        }
        return "";
    }
    std::vector<const TBlockFile*> written;
    for (const auto& c : a.SubFiles)
        if (c && (c->MyType == BF_BLOCK || (c->MyType == BF_ENTRY && !c->Value.empty()))) written.push_back(c.get());
    if (written.size() != b.SubFiles.size()) return "block " + a.name + ": child count";
    for (size_t i = 0; i < written.size(); ++i)
        if (auto d = ReadsDifferently(*written[i], *b.SubFiles[i]); !d.empty()) return d;
    return "";
}

// A random block-file text: blocks and entries nested up to `depth`, names and values of every
// form the reader knows, and now and then a mark out of place.
std::string RandomBlockText(std::mt19937& rng, int depth) {
    static const char* const names[] = {"Data", "x", "Name", "A1", "_b", "é", "Ünï", "a:b", "N-2", "0", "✓", "a.b"};
    static const char* const values[] = {
        "1",
        "-7",
        "007",
        "-",
        "1.5",
        "-0.25",
        "1.2.3",
        "123456789012",
        "1e5",
        "true",
        "FALSE",
        "maybe",
        "\"\"",
        "\" \"",
        "\"a b\"",
        "\"1\"",
        "\"007\"",
        "\"true\"",
        "\\\"q\\\"uote\\\"",
        "\\\"a\\nb\\r\\\\\\\"",
        "\"{ } = ; ,\"",
        "é",
        "\"Łódź ✓\"",
        "-1.50000000e+10",
        "9.99999975e-05",
        "340282350000000000000000000000000000000.0",
        "9999999999999999999999999999999999999999999.0",
        "1.0e+39",
        "-",
        "--1",
        "1-",
        "$1F",
        "%101",
        "abc",
        "a\\b",
        "\\",
        "\"tab\there\"",
    };
    static const char* const stray[] = {"}", "{", "=", ",", ";", "\"", "\\", "\r", "==", ",,"};
    const auto pick = [&](const auto& list) { return std::string(list[rng() % std::size(list)]); };
    std::string text;
    int open = 0;
    const int items = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < items; ++i) {
        const std::string indent(static_cast<size_t>(rng() % 3), rng() % 2 ? '\t' : ' ');
        switch (rng() % 8) {
            case 0:
            case 1:
                if (open < depth) {
                    text += indent + pick(names) + (rng() % 2 ? "{" : " {") + (rng() % 4 ? "\n" : "");
                    ++open;
                    break;
                }
                [[fallthrough]];
            case 2:
                if (open > 0) {
                    text += indent + "}" + (rng() % 4 ? "\n" : ";");
                    --open;
                    break;
                }
                [[fallthrough]];
            default: {
                text += indent + pick(names) + (rng() % 2 ? " = " : "=");
                const int count = static_cast<int>(rng() % 4);
                for (int v = 0; v <= count; ++v) text += (v ? (rng() % 2 ? ", " : ",") : "") + pick(values);
                text += rng() % 5 ? "\n" : rng() % 2 ? ";" : "\r\n";
                break;
            }
        }
        if (rng() % 25 == 0) text += pick(stray);
    }
    while (open-- > 0 && rng() % 10) text += "}\n";
    return text;
}

}  // namespace

// Whatever tree the reader takes whole from a text, the writer writes a text that reads back
// whole as the same tree, and is written again as it is. (Random texts of every form the reader
// knows, some damaged, which are left aside: a damaged text may have named a node after a mark.)
TEST(BlockFileRoundTrip, AnyTreeTheReaderTakesIsWrittenAndReadBackEqual) {
    std::mt19937 rng(20240601);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) texts.push_back(RandomBlockText(rng, 1 + static_cast<int>(rng() % 6)));
    // As deep as a text may nest, a tree past the writer's indentation and full of entries.
    const size_t most = kMaxBlockDepth - 1;
    texts.push_back(Repeat("X{\n", most) + "A = 1, \"two\"\n" + Repeat("}\n", most));
    texts.push_back(Repeat("X{", kMaxWrittenIndent + 3) + Repeat("Y{\nB = 2.5\n}\n", 100) + "C = -3\n" +
                    Repeat("}", kMaxWrittenIndent + 3));
    // The reader's lines about the damaged texts are kept from the test's output: captured once
    // for the whole run (a capture per text costs a temporary file each), and the first text that
    // fails is told after it.
    std::string failed;
    testing::internal::CaptureStdout();
    for (const std::string& text : texts) {
        bool wasWhole = false, whole = false;
        const TBlockFilePtr read = ParseBlockFileTextChecked(text, "f", wasWhole);
        const std::string written = BlockFileToText(read);
        const TBlockFilePtr back = ParseBlockFileTextChecked(written, "f", whole);
        if (!wasWhole) continue;
        const std::string differs = whole ? ReadsDifferently(*read, *back) : "the text written is damaged";
        const bool same = whole && differs.empty() && BlockFileToText(back) == written;
        if (!same) {
            failed = (differs.empty() ? "it is written again differently" : differs) + "\nread from:\n" + text +
                     "\nwritten:\n" + written;
            break;
        }
    }
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed, "") << "the reader said:\n" << said.substr(said.size() > 4000 ? said.size() - 4000 : 0);
}

// A name the writer writes reads back as that name, block or entry; one that would read back as
// other nodes or as damage (a blank, a mark, a quote, a line feed, nothing) is refused by
// the save with one line naming it, and the file already there stays as it was.
TEST(BlockFileRoundTrip, NodeNamesReadBackAsWrittenOrTheSaveIsRefused) {
    testsupport::TempDir dir;
    const struct {
        std::string name;
        bool writable;
    } cases[] = {
        {"Plain", true},      {"with_under", true},   {"dots.and-dash", true}, {"café", true},        {"Łódź", true},
        {"007", true},        {"true", true},         {"\"", false},           {"a\rb", true},        {"", false},
        {" ", false},         {"a b", false},         {"tab\there", false},    {"two\nlines", false}, {"{", false},
        {"x{y", false},       {"a=b", false},         {"a,b", false},          {"semi;colon", false}, {"}", false},
        {"say\"hi\"", false}, {"back\\slash", false},
    };
    const std::string path = dir.file("names.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        EXPECT_EQ(NameWritable(c.name), c.writable);
        testsupport::WriteFileBytes(path, "Before = 1\n");
        auto root = CreateBlockFile(path);
        auto block = CreateBlockFile("Outer", root);
        CreateBlockFile(c.name, block);
        AddIntToBlock(block, c.name, 7, 0, 1);
        AddIntToBlock(root, "After", 2);
        testsupport::CaptureOutput();
        const bool saved = SaveBlockFile(root);
        const std::string said = testsupport::CapturedOutput();
        EXPECT_EQ(saved, c.writable) << said;
        if (!c.writable) {
            EXPECT_EQ(testsupport::ReadFileBytes(path), "Before = 1\n");
            // (A control character in the name is shown as its code.)
            EXPECT_NE(said.find("' would not read back as written"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            continue;
        }
        EXPECT_EQ(said, "");
        bool whole = false;
        auto back = LoadBlockFileChecked(path, whole);
        EXPECT_TRUE(whole);
        ASSERT_EQ(back->SubFiles.size(), 2u);
        const TBlockFilePtr& outer = back->SubFiles[0];
        ASSERT_EQ(outer->SubFiles.size(), 2u) << BlockFileToText(root);
        EXPECT_TRUE(NamesEqual(outer->SubFiles[0]->name, c.name));
        EXPECT_EQ(outer->SubFiles[0]->MyType, BF_BLOCK);
        EXPECT_TRUE(NamesEqual(outer->SubFiles[1]->name, c.name));
        EXPECT_EQ(outer->SubFiles[1]->GetInt(0), 7);
        EXPECT_EQ(GetBFInt(back, "After"), 2);
    }
}

// The writer's text grows with the tree, not with its depth times its size: 998 blocks nested,
// the innermost holding 50,000 empty blocks (a 255 KB file), is written in a few MB and read back.
TEST(BlockFileRoundTrip, ADeepTreeIsWrittenInTextLinearInItsSize) {
    const size_t depth = kMaxBlockDepth - 2, wide = 50000;
    const std::string text = Repeat("X{\n", depth) + Repeat("E{\n}\n", wide) + Repeat("}\n", depth);
    bool whole = false;
    const TBlockFilePtr read = ParseBlockFileTextChecked(text, "f", whole);
    ASSERT_TRUE(whole);
    const std::string written = BlockFileToText(read);
    // Each block at most kMaxWrittenIndent tabs on its two lines, and its name and braces.
    EXPECT_LE(written.size(), (depth + wide) * (2 * kMaxWrittenIndent + 6));
    const TBlockFilePtr back = ParseBlockFileTextChecked(written, "f", whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(ReadsDifferently(*read, *back), "");
    // Shallow blocks keep a tab a level.
    EXPECT_EQ(written.substr(0, 12), "X{\n\tX{\n\t\tX{\n");
}

TEST(BlockFileRoundTrip, LatinOneAndUtf8FilesAreDecoded) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("l.dat"), "A = \"caf\xE9\"\n");
    testsupport::WriteFileBytes(dir.file("u.dat"),
                                "\xEF\xBB\xBF"
                                "A = \"\xC5\x81\xC3\xB3\x64\xC5\xBA\"\n");
    EXPECT_EQ(GetBFString(LoadBlockFile(dir.file("l.dat")), "A"), "café");
    EXPECT_EQ(GetBFString(LoadBlockFile(dir.file("u.dat")), "A"), "Łódź");
}

TEST(BlockFileFiles, FailuresAreReportedAndNeverFatal) {
    testsupport::TempDir dir;
    testsupport::CaptureOutput();
    auto missing = LoadBlockFile(dir.file("none.dat"));
    std::string out = testsupport::CapturedOutput();
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->SubFiles.empty());
    EXPECT_NE(out.find("NO FILE ERROR"), std::string::npos);
    EXPECT_NE(out.find("none.dat"), std::string::npos);

    auto root = CreateBlockFile(dir.file("no/such/folder/x.dat"));
    CreateBlockFile("B", root);
    testsupport::CaptureOutput();
    EXPECT_FALSE(SaveBlockFile(root));
    EXPECT_NE(testsupport::CapturedOutput().find("ERROR"), std::string::npos);

    auto empty = CreateBlockFile(dir.file("empty.dat"));
    EXPECT_TRUE(SaveBlockFile(empty));
    EXPECT_EQ(testsupport::ReadFileBytes(empty->name), "");
}

TEST(BlockFileFiles, CheckedLoadTellsWholeFilesFromDamagedOnes) {
    testsupport::TempDir dir;
    struct Case {
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {"Data{\n\tName = \"Ann\"\n}\nLevels{\n\ti = 0\n}\n", true},
        {"", true},                                         // empty, but nothing wrong with it
        {"Data{\n\tName = \"Ann\"\n\tLevel = 5\n", false},  // cut short inside a block
        {"Data{\n\tName = \"An", false},                    // cut inside a quoted text
        {"Data{\n}\n}\nLevels{\n}\n", false},               // a "}" that closes nothing
        {"Data{\n\tName \"Ann\"\n}\n", false},              // an entry without "="
        {"Data{\n\t{{\n\t}\n}\n", false},                   // a block named after a line break
        {"Data{{{\n}\n}\n}\n", false},                      // a block named after a "{"
        {"Data{\n\t; = 1\n}\n", false},                     // an entry named after a ";"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::WriteFileBytes(dir.file("f.dat"), c.text);
        bool whole = !c.whole;
        testsupport::CaptureOutput();
        auto root = LoadBlockFileChecked(dir.file("f.dat"), whole);
        TBlockFileRead read = TBlockFileRead::Unread;
        LoadBlockFileChecked(dir.file("f.dat"), read);
        testsupport::CapturedOutput();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(read, c.whole ? TBlockFileRead::Whole : TBlockFileRead::Damaged);
    }
    // Missing, or refused whole: not read at all, which its reading told.
    std::string deep;
    for (size_t i = 0; i <= kMaxBlockDepth; ++i) deep += "a{";
    testsupport::WriteFileBytes(dir.file("deep.dat"), deep);
    for (const char* name : {"none.dat", "deep.dat"}) {
        SCOPED_TRACE(name);
        bool whole = true;
        TBlockFileRead read = TBlockFileRead::Whole;
        testsupport::CaptureOutput();
        LoadBlockFileChecked(dir.file(name), whole);
        LoadBlockFileChecked(dir.file(name), read);
        testsupport::CapturedOutput();
        EXPECT_FALSE(whole);
        EXPECT_EQ(read, TBlockFileRead::Unread);
    }
}

// The block files of the data folder together keep one budget of blocks and entries and one of
// values, each file counted once by the file it is, however often it is read or its path spelled:
// a file past what is left is refused whole with one line naming the file and the budget, and the
// files read before stay as they were read.
TEST(BlockFileFiles, AllBlockFilesTogetherKeepOneBudget) {
    ResetFolderBlockFileBudgets();
    ResetFolderTextBudgets();
    testsupport::TempDir dir;
    SetDataFolder(dir.path());
    const auto fill = [&](const std::string& name, const std::string& piece, size_t n) {
        testsupport::WriteFileBytes(dir.file(name), Repeat(piece, n));
        return dir.file(name);
    };
    // Two files of half the budget of entries each fill it.
    const size_t each = kMaxFolderBlockFileNodes / 2;
    const std::string a = fill("A.txt", "a=1\n", each), b = fill("B.txt", "b=1\n", each);
    const std::string c = fill("C.txt", "c=1\n", 1), values = fill("V.txt", "v=1,1,1,1\n", 100);
    const auto load = [](const std::string& path, std::string& said) {
        testsupport::CaptureOutput();
        bool whole = false;
        const TBlockFilePtr root = LoadBlockFileChecked(path, whole);
        said = testsupport::CapturedOutput();
        EXPECT_EQ(whole, !root->SubFiles.empty()) << path;
        return root->SubFiles.size();
    };
    std::string said;
    EXPECT_EQ(load(a, said), each);
    EXPECT_EQ(load(b, said), each);
    EXPECT_EQ(said, "");
    // Read again, and by another spelling of its path: nothing more is counted.
    CreateDir(dir.file("x"));
    EXPECT_EQ(load(a, said), each);
    EXPECT_EQ(load(dir.file("./x/../A.txt"), said), each);
    EXPECT_EQ(said, "");
    // One entry more than the budget holds.
    EXPECT_EQ(load(c, said), 0u);
    EXPECT_TRUE(said.ends_with(" The block file " + c +
                               " holds more than is left of the 65536 blocks and entries all block files together "
                               "may hold (65536 of them read already); it is not read!\n"))
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);

    // The values' budget: two files of half of it fill it.
    ResetFolderBlockFileBudgets();
    const std::string line = "m=1" + Repeat(",1", kMaxFolderBlockFileValues / 2 - 1);
    testsupport::WriteFileBytes(dir.file("M1.txt"), line + "\n");
    testsupport::WriteFileBytes(dir.file("M2.txt"), line + "\n");
    EXPECT_EQ(load(dir.file("M1.txt"), said), 1u);
    EXPECT_EQ(load(dir.file("M2.txt"), said), 1u);
    EXPECT_EQ(said, "");
    EXPECT_EQ(load(values, said), 0u);
    EXPECT_NE(said.find("holds more than is left of the 163840 values all block files together may hold (163840 of "
                        "them read already); it is not read!"),
              std::string::npos)
        << said;

    // A block file outside the data folder (a player's) counts in none of them.
    SetDataFolder(dir.file("data"));
    EXPECT_EQ(load(a, said), each);
    EXPECT_EQ(said, "");
    SetDataFolder("");
    ResetFolderBlockFileBudgets();  // for the tests after this one in the same process
    ResetFolderTextBudgets();
}

// No block file may take more of the folder's budgets than the shipped files leave of them: one
// past its share is refused with one line even when it is the first read, and the shipped files
// read after it keep their room; one at its share is read.
TEST(BlockFileFiles, AFileMayTakeNoMoreThanItsShareWhateverItsTurn) {
    ResetFolderBlockFileBudgets();
    ResetFolderTextBudgets();
    testsupport::TempDir dir;
    SetDataFolder(dir.path());
    const int64_t nodes = FileShare(kMaxFolderBlockFileNodes, kShippedBlockNodes);
    const int64_t values = FileShare(kMaxFolderBlockFileValues, kShippedBlockValues);
    const struct {
        const char* name;
        std::string text;
        bool read;
        std::string refusal;
    } cases[] = {
        {"Nodes.txt", Repeat("a=1\n", static_cast<size_t>(nodes) + 1), false,
         "holds more than one file may take (" + std::to_string(nodes) + ") of the 65536 blocks and entries"},
        {"Values.txt", "v=1" + Repeat(",1", static_cast<size_t>(values)) + "\n", false,
         "holds more than one file may take (" + std::to_string(values) + ") of the 163840 values"},
        {"AtShare.txt", Repeat("a=1\n", static_cast<size_t>(nodes)), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFolderBlockFileBudgets();
        ResetFolderTextBudgets();
        testsupport::WriteFileBytes(dir.file(c.name), c.text);
        testsupport::CaptureOutput();
        bool whole = false;
        const TBlockFilePtr root = LoadBlockFileChecked(dir.file(c.name), whole);
        const std::string said = testsupport::CapturedOutput();
        EXPECT_EQ(whole, c.read);
        if (c.read) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // What the shipped files hold is still there for them.
        testsupport::WriteFileBytes(dir.file("Shipped.txt"),
                                    Repeat("s=1,1\n", static_cast<size_t>(kShippedBlockNodes)));
        EXPECT_EQ(LoadBlockFile(dir.file("Shipped.txt"))->SubFiles.size(), static_cast<size_t>(kShippedBlockNodes));
    }
    SetDataFolder("");
    ResetFolderBlockFileBudgets();
    ResetFolderTextBudgets();
}

// ---------------------------------------------------------------------------------------------
// Paths and lookups

TEST(BlockFilePaths, CutBFPath) {
    struct Case {
        const char* path;
        std::vector<std::string> parts;
    } cases[] = {
        {"Settings::CurrProfile", {"Settings", "CurrProfile"}},
        {"GFX::gfxs", {"GFX", "gfxs"}},
        {"A::B::C", {"A", "B::C"}},
        {"A:b:c", {"Abc", ""}},
        {"A:::B", {"A", ":B"}},
        {"::X", {":", "X"}},
        {"X", {"X"}},
        {"", {""}},
        {"é", {"é"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutBFPath(c.path), c.parts) << c.path;
        EXPECT_EQ(CutBFPathFirst(c.path), c.parts[0]);
        EXPECT_EQ(CutBFPathRest(c.path), c.parts.size() > 1 ? c.parts[1] : "");
    }
}

TEST(BlockFilePaths, LookupsIgnoreCaseAndNeverFail) {
    auto root = ParseBlockFileText(
        "Settings{\n\tCurrProfile = \"Ann\", 3\n\tOn = TRUE, \" true \", True, false, 1, 2, \"\", abc, 12abc, 1.5e2\n"
        "\tÉcran{\n\t\tW = 800\n\t}\n}\n",
        "f");
    EXPECT_EQ(GetBFString(root, "settings :: currprofile"), "Ann");
    EXPECT_EQ(GetBFInt(root, "SETTINGS::CURRPROFILE", 1), 3);
    EXPECT_EQ(GetBFInt(root, "Settings::écran::w"), 800);
    EXPECT_EQ(GetBFNumber(root, "Settings::On", 9), 150.0f);
    EXPECT_EQ(GetBFInt(root, "Settings::On", 7), 0);
    EXPECT_EQ(GetBFInt(root, "Settings::On", 8), 12);
    const int bools[] = {1, 1, 1, 0, 1, 2, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetBFBool(root, "Settings::On", i), bools[i]) << i;

    // Missing steps, entries and indices give defaults.
    for (TBlockFilePtr b : {root, TBlockFilePtr()}) {
        EXPECT_EQ(GetBFString(b, "A::B::Name"), "");
        EXPECT_EQ(GetBFInt(b, "A::B::Name"), 0);
        EXPECT_EQ(GetBFNumber(b, "A::B::Name"), 0.0f);
        EXPECT_EQ(GetBfFloat(b, "A::B::Name"), 0.0f);
        EXPECT_EQ(GetBFBool(b, "A::B::Name"), 0);
        EXPECT_EQ(GetBlockFileNO_NEW(b, "A::B"), nullptr);
        EXPECT_EQ(GetBlockEntryNO_NEW(b, "A::B"), nullptr);
        auto detached = GetBlockFile(b, "A::B");
        ASSERT_NE(detached, nullptr);
        EXPECT_TRUE(detached->SubFiles.empty() && detached->Value.empty());
    }
    EXPECT_EQ(GetBFString(root, "Settings::CurrProfile", 2), "");
    EXPECT_EQ(GetBFString(root, "Settings::CurrProfile", -1), "");

    // Values stored in a detached node appear nowhere.
    auto text = BlockFileToText(root);
    AddIntToBlock(GetBlockFile(root, "Missing"), "X", 1, 0, 0);
    EXPECT_EQ(BlockFileToText(root), text);

    auto settings = GetBlockFile(root, "Settings");
    EXPECT_EQ(isBFEntry(root, "Settings"), 1);
    EXPECT_EQ(isBFEntry(root, "Settings::Ecran"), 0);
    EXPECT_EQ(isBFBlock(settings, "currprofile"), 1);
    EXPECT_EQ(settings->isBlock("CURRPROFILE "), nullptr);  // names are not trimmed
    EXPECT_EQ(settings->isBlock("écran"), settings->isBlock("ÉCRAN"));
    EXPECT_NE(settings->isBlock("écran"), nullptr);
}

TEST(BlockFilePaths, ListsOfChildren) {
    auto root = ParseBlockFileText("Font{\n}\nFONT = 1\nfont{\n}\nOther{\n}\nX = 2\n", "f");
    EXPECT_EQ(GetBlockFilesList(root, "font").size(), 2u);
    EXPECT_EQ(GetBlockFilesOnly(root).size(), 3u);
    EXPECT_EQ(GetBlockFileEntrysList(root, "").size(), 2u);
    auto fonts = GetBlockFileEntrysList(root, "Font");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]->GetInt(0), 1);
    EXPECT_TRUE(GetBlockFilesList(nullptr, "x").empty());
}

// ---------------------------------------------------------------------------------------------
// Typed adds

TEST(BlockFileAdds, FillGapsReplaceAndTurnBlocksIntoEntries) {
    auto b = CreateBlockFile("B");
    AddIntToBlock(b, "Size", 7, 1, 0);
    auto size = GetBlockFile(b, "Size");
    EXPECT_EQ(size->Value, (std::vector<std::string>{"", "7"}));
    EXPECT_EQ(size->typ, (std::vector<int32_t>{BF_TEXT, BF_INT}));
    AddIntToBlock(b, "size", 3, 0, 0);
    EXPECT_EQ(size->Value, (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(size->typ, (std::vector<int32_t>{BF_INT, BF_INT}));

    AddFloatToBlock(b, "F", 1.5f, 0, 0);
    AddFloatToBlock(b, "F", 0.25f, 1, 0);
    EXPECT_EQ(GetBlockFile(b, "F")->Value, (std::vector<std::string>{"1.50000000", "0.250000000"}));

    AddStringToBlock(b, "N", "a", 0, 0);
    AddStringToBlock(b, "N", "b", 0, 1);
    EXPECT_EQ(GetBlockFileEntrysList(b, "N").size(), 2u);

    auto child = CreateBlockFile("Child", b);
    CreateBlockFile("Inner", child);
    AddStringToBlock(b, "child", "now an entry", 0, 0);
    EXPECT_EQ(child->MyType, BF_ENTRY);
    EXPECT_EQ(child->ToString2(""), "Child = \"now an entry\"\n");

    AddBoolToBlock(b, "On", 5, 0, 0);
    EXPECT_EQ(GetBFString(b, "On"), "true");
    AddIntToBlock(nullptr, "X", 1, 0, 0);  // nothing to add to: no effect, no crash
}
