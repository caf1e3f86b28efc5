#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/Error.h"
#include "platform/Files.h"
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

TEST(Error, ErrorsReachConsoleAndStdoutWarningsStdoutOnly) {
    WatchErrorReports(&Capture);
    WatchCriticalReports(&Capture);
    gLastConsole.clear();
    testing::internal::CaptureStdout();
    ErrorNoFile("x.png");
    EXPECT_EQ(gLastConsole, "NO FILE ERROR No such file or directory! Url = x.png");
    gLastConsole.clear();
    Warning("careful");
    EXPECT_EQ(gLastConsole, "");
    CriticalError("boom");
    EXPECT_EQ(gLastConsole, "boom");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "NO FILE ERROR No such file or directory! Url = x.png\nWARNING careful\n");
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

    testing::internal::CaptureStdout();
    Warning("careful", FreeFunction());
    ErrorNoFile("gone.png", TWhere().Method());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING ( File: ErrorTest  Code: FreeFunction ) careful\n"
              "NO FILE ERROR ( File: ErrorTest  Code: TWhere::Method ) No such file or directory! Url = gone.png\n");
}

TEST(Error, AFileIsReadOrReportedMissingForTheCaller) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("a.txt"), "A = 1\n");
    CreateDir(dir.file("folder"));
    struct Case {
        std::string path;
        bool read;
        std::string text;
    };
    const Case cases[] = {
        {dir.file("a.txt"), true, "A = 1\n"},
        {dir.file("none.txt"), false, ""},
        {dir.file("folder"), false, ""},  // a folder is no file
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const std::optional<std::string> text = LoadTextOrReport(c.path, {"Track", "LoadAppTrackFile"});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(text.has_value(), c.read) << c.path;
        EXPECT_EQ(text.value_or(""), c.text) << c.path;
        EXPECT_EQ(out, c.read
                           ? ""
                           : "NO FILE ERROR ( File: Track  Code: LoadAppTrackFile ) No such file or directory! Url = " +
                                 c.path + "\n");
    }
}
