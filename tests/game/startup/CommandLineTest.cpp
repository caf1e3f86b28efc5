// The command line read against its table: every option takes a value of its kind and refuses a
// missing, malformed or out-of-range one in one line that names it and what it takes; --help and
// --version count only as options.
#include "game/startup/CommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Values of each kind that fit, and that do not (a missing value is every kind's, below).
const std::map<OptionValue, std::vector<std::string>> kGood = {
    {OptionValue::Folder, {"/tmp/x", "-x", "a folder"}},
    {OptionValue::File, {}},  // a file that is there (the test's own)
    {OptionValue::NewFile, {"f.png", "-"}},
    {OptionValue::Count, {"0", "12", "+7", "2147483647"}},
    {OptionValue::Level, {"1", "100"}},
    {OptionValue::FrameList, {"0", "0,5,12"}},
    {OptionValue::FramePath, {"auto", "buffer-age", "preserved", "copy-sub-buffer", "kept-texture", "window-copy"}},
    {OptionValue::WriteFault, {"disk-full", "read-only", "interrupted", "kill-at-3"}},
    {OptionValue::Names, {"MainMenu", "Level_Summary,Kingdom", "a1"}},
};
const std::map<OptionValue, std::vector<std::string>> kBad = {
    {OptionValue::Folder, {}},
    {OptionValue::File, {}},
    {OptionValue::NewFile, {}},
    {OptionValue::Count, {"x", "-1", "1.5", "1e3", "3x", " 3", "2147483648", "99999999999"}},
    {OptionValue::Level, {"abc", "0", "-2", "1x", "101", "2147483647"}},
    {OptionValue::FrameList, {"a,b", "1,,2", "1,", ",1", "-1", "1;2"}},
    {OptionValue::FramePath, {"bogus", "AUTO", "auto,"}},
    {OptionValue::WriteFault, {"bogus", "kill-at-0", "kill-at-", "kill-at-x", "Disk-Full", "interrupt"}},
    {OptionValue::Names, {"Level Summary", "../x", "a-b", "a,", ",a", "a,,b"}},
};

TEST(CommandLineTest, EveryOptionTakesItsValueAndRefusesAWrongOneInOneLine) {
    ASSERT_FALSE(CommandLineOptions().empty());
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("in.txt"), "0 move 1 1\n");
    for (const CommandLineOption& option : CommandLineOptions()) {
        const std::string name = option.name;
        SCOPED_TRACE(name);
        if (name == "--help" || name == "--version") {
            const CommandLine line = ParseCommandLine({name, "--bogus"});
            EXPECT_EQ(line.error, "");  // nothing after it is read
            EXPECT_EQ(line.help, name == "--help");
            EXPECT_EQ(line.version, name == "--version");
            continue;
        }
        if (option.kind == OptionValue::None) {
            EXPECT_EQ(option.value, nullptr);
            EXPECT_EQ(ParseCommandLine({name, "--fixed-delta"}).error, "");
            const CommandLine given = ParseCommandLine({name + "=1"});
            EXPECT_EQ(given.error, "Option " + name + " takes no value");
            EXPECT_FALSE(given.unknown);
            continue;
        }
        ASSERT_NE(option.value, nullptr);
        ASSERT_TRUE(kGood.count(option.kind));
        const std::string takes = ValueTakes(option.kind) + " (" + option.value + ")";
        // The value as the next argument, or joined to the option by "=". A file to read must be
        // there: one that is not is said by its name.
        std::vector<std::string> good = kGood.at(option.kind);
        if (option.kind == OptionValue::File) {
            good.push_back(dir.file("in.txt"));
            for (const std::string& missing : {dir.file("none.txt"), dir.path()}) {
                const CommandLine line = ParseCommandLine({name, missing, "--fixed-delta"});
                EXPECT_EQ(line.error, "Option " + name + " names no file: \"" + missing + "\"");
            }
        }
        for (const std::string& value : good)
            for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                     {name, value, "--fixed-delta"}, {name + "=" + value, "--fixed-delta"}}) {
                const CommandLine line = ParseCommandLine(args);
                EXPECT_EQ(line.error, "") << args.front();
                EXPECT_TRUE(line.harness.fixedDelta) << args.front();  // the reading went on past it
            }
        for (const std::string& value : kBad.at(option.kind))
            for (const std::vector<std::string>& args :
                 std::vector<std::vector<std::string>>{{name, value}, {name + "=" + value}}) {
                const CommandLine line = ParseCommandLine(args);
                EXPECT_EQ(line.error, "Option " + name + " takes " + takes + ", not \"" + value + "\"") << args.front();
                EXPECT_FALSE(line.unknown);
            }
        // Missing: at the end, empty, or another option in its place (--help among them, which
        // is then no request for the usage).
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {name}, {name, ""}, {name + "="}, {name, "--fixed-delta"}, {name, "--help"}}) {
            const CommandLine line = ParseCommandLine(args);
            EXPECT_EQ(line.error, "Option " + name + " needs a value: " + takes) << args.back();
            EXPECT_FALSE(line.help);
        }
    }
}

// A whole command line: each value lands where the game reads it; the folders' options in both
// forms.
TEST(CommandLineTest, ValuesLandInTheirOptions) {
    testsupport::TempDir dir;
    const std::string input = dir.file("in.txt"), level = dir.file("l.PACLevel");
    testsupport::WriteFileBytes(input, "");
    testsupport::WriteFileBytes(level, "");
    const CommandLine line = ParseCommandLine({"--data",
                                               "/d",
                                               "--user-dir=/u",
                                               "--frames",
                                               "300",
                                               "--menu-frames",
                                               "+40",
                                               "--fixed-delta",
                                               "--paced",
                                               "--input",
                                               input,
                                               "--from-menu",
                                               "--screenshot",
                                               "s.png",
                                               "--shot-frames",
                                               "3,0,3",
                                               "--timings",
                                               "--direct-draw",
                                               "--no-frame-cache",
                                               "--no-buffer-age",
                                               "--frame-path",
                                               "kept-texture",
                                               "--level",
                                               "7",
                                               "--edit-level",
                                               level,
                                               "--arrange-levels",
                                               "--fail-writes",
                                               "kill-at-12",
                                               "--plant-switch-cost",
                                               "80",
                                               "--plant-switch-work",
                                               "40",
                                               "--plant-frame-cost",
                                               "100",
                                               "--plant-screen",
                                               "Level_Summary,MainMenu",
                                               "--switch-reference"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.paths.dataDir, "/d");
    EXPECT_EQ(line.paths.userDir, "/u");
    const HarnessOptions& o = line.harness;
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.menuFrames, 40);
    EXPECT_TRUE(o.fixedDelta && o.paced && o.fromMenu && o.timings && o.directDraw && o.noFrameCache && o.noBufferAge &&
                o.arrangeLevels);
    EXPECT_EQ(o.input, input);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.shotFrames, (std::vector<int>{3, 0, 3}));
    EXPECT_EQ(o.framePath, FramePath::KeptTexture);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.levelFile, level);
    EXPECT_TRUE(o.editLevel);
    EXPECT_EQ(o.failWrites, "kill-at-12");
    EXPECT_EQ(o.plantSwitchCostMs, 80);
    EXPECT_EQ(o.plantSwitchWorkPercent, 40);
    EXPECT_EQ(o.plantFrameCostPercent, 100);
    EXPECT_EQ(o.plantScreens, (std::vector<std::string>{"Level_Summary", "MainMenu"}));
    EXPECT_TRUE(o.switchReference);
    // The benchmarks' own options are read but not offered: --help leaves them out.
    EXPECT_EQ(UsageText().find("--plant"), std::string::npos);
    EXPECT_EQ(UsageText().find("--switch-reference"), std::string::npos);
    EXPECT_NE(UsageText().find("--fail-writes"), std::string::npos);
    // Nothing given: the defaults.
    const CommandLine none = ParseCommandLine({});
    EXPECT_EQ(none.error, "");
    EXPECT_EQ(none.harness.frames, -1);
    EXPECT_EQ(none.harness.level, 0);
    EXPECT_FALSE(none.help || none.version);
    // A bare word is no option, nor an unknown name with a value; -h asks for the usage.
    EXPECT_EQ(ParseCommandLine({"game.PACLevel"}).error, "Unknown option game.PACLevel");
    EXPECT_EQ(ParseCommandLine({"--bogus=3"}).error, "Unknown option --bogus");
    EXPECT_EQ(ParseCommandLine({"-x"}).error, "Unknown option -x");
    const CommandLine h = ParseCommandLine({"-h", "--bogus"});
    EXPECT_EQ(h.error, "");
    EXPECT_TRUE(h.help);
    // A value joined by "=" may itself hold "=" or begin with "--".
    testsupport::WriteFileBytes(dir.file("a=b.txt"), "");
    EXPECT_EQ(ParseCommandLine({"--input=" + dir.file("a=b.txt")}).harness.input, dir.file("a=b.txt"));
    EXPECT_EQ(ParseCommandLine({"--screenshot=--x.png"}).harness.screenshot, "--x.png");
}

}  // namespace
