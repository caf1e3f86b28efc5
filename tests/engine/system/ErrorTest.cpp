#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/Error.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "support/CapturedOutput.h"
#include "support/TestSupport.h"

TEST(Error, ReportLineFormats) {
    EXPECT_EQ(BuildReportLine("msg", "", "", "ERROR "), "ERROR msg");
    EXPECT_EQ(BuildReportLine("msg", "F", "", "ERROR "), "ERROR ( File: F ) msg");
    EXPECT_EQ(BuildReportLine("msg", "", "C", "ERROR "), "ERROR ( Code: C ) msg");
    EXPECT_EQ(BuildReportLine("msg", "Control", "Control", "WARNING "), "WARNING ( File: Control  Code: Control ) msg");
}

namespace {
std::string gLastConsole;
void Capture(const std::string& l) { gLastConsole = l; }
}  // namespace

// Errors reach the console's log and the error stream, warnings the error stream only, where a
// terminal, a launcher and a packager's log look; standard output has only what Print says.
TEST(Error, ErrorsReachTheConsoleAndTheErrorStreamWarningsTheErrorStreamOnly) {
    WatchErrorReports(&Capture);
    WatchCriticalReports(&Capture);
    gLastConsole.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ErrorNoFile("x.png");
    EXPECT_EQ(gLastConsole, "NO FILE ERROR No such file or directory! Url = x.png");
    gLastConsole.clear();
    Warning("careful");
    EXPECT_EQ(gLastConsole, "");
    CriticalError("boom");
    EXPECT_EQ(gLastConsole, "boom");
    Print("Loading Profile");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "NO FILE ERROR No such file or directory! Url = x.png\nWARNING careful\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading Profile\n");
    WatchErrorReports(nullptr);
    WatchCriticalReports(nullptr);
}

namespace {
struct TWhere {
    TReportPlace Method() const { return Here(); }
};
TReportPlace FreeFunction() { return Here(); }
template <class T>
TReportPlace Templated(const T&) {
    return Here();
}
}  // namespace

// A report's place is the compiler's: the source file's name and the function that made the
// report, with its class, without its namespace of the file, its return type or its parameters.
TEST(Error, PlacesComeFromTheCompiler) {
    const TReportPlace free = FreeFunction();
    EXPECT_EQ(free.file, "ErrorTest");
    EXPECT_EQ(free.code, "FreeFunction");
    EXPECT_EQ(TWhere().Method().code, "TWhere::Method");
    EXPECT_EQ(Templated(std::vector<std::pair<int, int>>{}).code, "Templated");
    const auto lambda = [] { return Here(); };
    EXPECT_EQ(lambda().code, "Error_PlacesComeFromTheCompiler_Test::TestBody");

    testing::internal::CaptureStderr();
    Warning("careful", FreeFunction());
    ErrorNoFile("gone.png", TWhere().Method());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING ( File: ErrorTest  Code: FreeFunction ) careful\n"
              "NO FILE ERROR ( File: ErrorTest  Code: TWhere::Method ) No such file or directory! Url = gone.png\n");
}

TEST(Error, AFileIsReadOrReportedMissingForTheCaller) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("a.txt"), "A = 1\n");
    testsupport::WriteFileBytes(dir.file("big.txt"), std::string(static_cast<size_t>(kMaxDataTextBytes) + 1, 'x'));
    CreateDir(dir.file("folder"));
    SetDataFolder(dir.path());
    struct Case {
        std::string path;
        bool read;
        std::string text;
        bool missing = !read;  // told missing here; else told by its reading alone
    };
    const Case cases[] = {
        {dir.file("a.txt"), true, "A = 1\n"},
        {dir.file("none.txt"), false, ""},
        {dir.file("folder"), false, ""},          // a folder is no file
        {dir.file("big.txt"), false, "", false},  // refused by the data's budget of texts
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const std::optional<std::string> text = LoadTextOrReport(c.path, {"Track", "LoadAppTrackFile"});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text.has_value(), c.read) << c.path;
        EXPECT_EQ(text.value_or(""), c.text) << c.path;
        EXPECT_EQ(err.find("NO FILE ERROR ( File: Track  Code: LoadAppTrackFile ) No such file or directory! Url = " +
                           c.path + "\n") != std::string::npos,
                  c.missing)
            << err;
        EXPECT_EQ(err.find("big.txt' is ") != std::string::npos, c.path == dir.file("big.txt")) << err;
    }
    SetDataFolder("");
    ResetFolderTextBudgets();
}

// A name from the data folder, a package or a save may hold any byte: every line printed shows
// its control characters as escapes, whoever made the line, on standard output and on the error
// stream, so that a name can neither set the terminal's title, clear it nor break its line.
TEST(Error, NamesAreEscapedInEveryLinePrinted) {
    testsupport::TempDir dir;
    const std::string name = "btn\x1b]0;owned\x07\r\x1b[2J\x7f\xc2\x9b.png";
    const std::string shown = "btn\\x1B]0;owned\\x07\\x0D\\x1B[2J\\x7F\\xC2\\x9B.png";
    const auto noRawControl = [](const std::string& out) {
        for (size_t i = 0; i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(out[i]);
            EXPECT_TRUE((c >= 0x20 && c != 0x7F) || c == '\n') << "byte " << int(c) << " at " << i << " of " << out;
            // (C1 controls are two bytes of UTF-8, 0xC2 then 0x80..0x9F.)
            if (c == 0xC2 && i + 1 < out.size()) {
                EXPECT_FALSE(static_cast<unsigned char>(out[i + 1]) < 0xA0) << out;
            }
        }
    };
    testsupport::CaptureOutput();
    ErrorNoFile(dir.file(name));
    ErrorImg(name);
    Error("Level file '" + name + "': unreadable", {"Level\x1b", "Read\r"});
    Warning(name);
    Print(name);
    const std::string out = testsupport::CapturedOutput();
    noRawControl(out);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;
    EXPECT_NE(out.find("Couldn't load TImg object! Url = " + shown + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("No such file or directory! Url = "), std::string::npos) << out;
    EXPECT_NE(out.find("( File: Level\\x1B  Code: Read\\x0D ) Level file '" + shown + "'"), std::string::npos) << out;

    // The platform's lines on the error stream: a pipe under that name is refused.
    const std::string pipe = dir.file(name);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string bytes;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadBytes(pipe, bytes, FileKind::Text));
    const std::string err = testing::internal::GetCapturedStderr();
    noRawControl(err);
    EXPECT_NE(err.find(shown + "' is not a file"), std::string::npos) << err;
}
