/*
 * Turns the argument list into a filled CommandLine, driven by one table that pairs each option's
 * name, value kind and help text with a small setter. The parser looks an argument up in that
 * table, checks its value against the kind and only then runs the setter, which writes into the
 * harness options. The usage text and the wording of errors come from the same table and kinds, so
 * a new option is normally one new entry; a new kind also needs its case in both ValueFits and
 * ValueTakes. Parsing stops at the first error, leaving what was read before it in place.
 */
#include "game/startup/CommandLine.h"

#include <algorithm>
#include <cstdint>

#include "game/progress/Profile.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace {

// A whole number from `from`.
bool ReadNumber(const std::string& text, int from, int& out) {
    // There is no upper bound here; a caller that has one checks it afterwards, as the level
    // number does. `out` keeps its old value on failure, so a default such as -1 survives.
    int32_t n = 0;
    if (!ParseWholeInt(text, n) || n < from) return false;
    out = n;
    return true;
}

// Splits at commas and reads each piece as a number from 0, keeping order and duplicates: "3,10"
// gives 3 from the piece at 0, then 10 from the piece at 2. One bad piece fails the whole list.
bool ReadFrameList(const std::string& text, std::vector<int>& out) {
    std::vector<int> frames;
    size_t at = 0;
    for (;;) {
        // With no further comma, find gives npos; the min turns that into the text's end, so the
        // last piece is cut like the others and the test below can end the loop.
        const size_t comma = std::min(text.find(',', at), text.size());
        int frame = 0;
        if (!ReadNumber(text.substr(at, comma - at), 0, frame)) return false;
        frames.push_back(frame);
        if (comma == text.size()) break;
        at = comma + 1;
    }
    // Assigned only once every piece has been read, so a failed list leaves the caller's vector as
    // it was.
    out = std::move(frames);
    return true;
}

// Names separated by commas, each of letters, digits and underscores.
bool ReadNames(const std::string& text, std::vector<std::string>& out) {
    std::vector<std::string> names;
    size_t at = 0;
    for (;;) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string name = text.substr(at, comma - at);
        // The empty test is needed because all_of is true for an empty range; without it
        // "Game,,Menu" or a trailing comma would add an empty name. The ranges are spelled out so
        // that the result does not depend on the locale.
        const bool fits = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (!fits) return false;
        names.push_back(name);
        if (comma == text.size()) break;
        at = comma + 1;
    }
    out = std::move(names);
    return true;
}

// Only checks the form; the text itself is what gets stored. "kill-at-3" passes its prefix of 8
// characters and then reads "3", while "kill-at-0" fails because the count starts at 1.
bool ReadWriteFault(const std::string& text) {
    int n = 0;
    return text == "disk-full" || text == "read-only" || text == "interrupted" ||
           (StartsWith(text, "kill-at-") && ReadNumber(text.substr(8), 1, n));
}

// Whether the text is a value of the kind.
bool ValueFits(OptionValue kind, const std::string& text) {
    // Scratch results: the readers need somewhere to write, but here only their success counts.
    // The setter reads the text again into the real field.
    int n = 0;
    std::vector<int> frames;
    FramePath path = FramePath::Auto;
    switch (kind) {
        case OptionValue::None: return true;
        case OptionValue::Folder:
        case OptionValue::File:
        case OptionValue::NewFile: return true;  // (an empty one is none; a file to read is looked for after)
        case OptionValue::Count: return ReadNumber(text, 0, n);
        // ReadNumber must come first, as n is compared with MaxLevel only after it has been filled
        // in.
        case OptionValue::Level: return ReadNumber(text, 1, n) && n <= MaxLevel;
        case OptionValue::FrameList: return ReadFrameList(text, frames);
        case OptionValue::FramePath: return FramePathFromName(text, path);
        case OptionValue::WriteFault: return ReadWriteFault(text);
        case OptionValue::Names: {
            std::vector<std::string> names;
            return ReadNames(text, names);
        }
    }
    return false;
}

// An option of the table with what it sets (its value already found to fit its kind); --data and
// --user-dir are the folders' (TakeAppPathOption), --help and --version end the reading.
struct OptionEntry {
    CommandLineOption option;
    void (*set)(HarnessOptions& o, const std::string& value);
};

// The table is built on the first call and never changed afterwards, so pointers to its entries
// stay valid for the whole run. Its order is the order of the usage text. An entry whose kind is
// not None must have a value name, since the parser joins that name into its messages.
const std::vector<OptionEntry>& Entries() {
    using V = OptionValue;
    using H = HarnessOptions;
    using S = const std::string&;
    static const std::vector<OptionEntry> entries = {
        {{"--data", "DIR", V::Folder, "the data folder"}, nullptr},
        {{"--user-dir", "DIR", V::Folder, "the per-user folder, made when missing"}, nullptr},
        {{"--frames", "N", V::Count, "end after N drawn frames, splash included, the normal way"},
         [](H& o, S v) { ReadNumber(v, 0, o.frames); }},
        {{"--menu-frames", "N", V::Count, "end N frames after the main menu came"},
         [](H& o, S v) { ReadNumber(v, 0, o.menuFrames); }},
        {{"--fixed-delta", nullptr, V::None, "every frame exactly 1000/60 ms long, so runs repeat exactly"},
         [](H& o, S) { o.fixedDelta = true; }},
        {{"--paced", nullptr, V::None, "with --fixed-delta, each frame from the main menu on held to 1/60 s"},
         [](H& o, S) { o.paced = true; }},
        {{"--input", "FILE", V::File, "replay the input script FILE (platform/Input.h), keyed by frame"},
         [](H& o, S v) { o.input = v; }},
        {{"--from-menu", nullptr, V::None, "count the script's and the shots' frames from the main menu"},
         [](H& o, S) { o.fromMenu = true; }},
        {{"--screenshot", "FILE", V::NewFile, "write the last frame as PNG"}, [](H& o, S v) { o.screenshot = v; }},
        {{"--shot-frames", "N,M,...", V::FrameList, "also write frames N, M, ... beside the screenshot"},
         [](H& o, S v) { ReadFrameList(v, o.shotFrames); }},
        {{"--timings", nullptr, V::None, "print start-up timings, memory and frame figures"},
         [](H& o, S) { o.timings = true; }},
        {{"--direct-draw", nullptr, V::None, "every quad drawn on its own, without the quad batch"},
         [](H& o, S) { o.directDraw = true; }},
        {{"--no-frame-cache", nullptr, V::None, "the frame cache's copy of the window off"},
         [](H& o, S) { o.noFrameCache = true; }},
        {{"--no-buffer-age", nullptr, V::None, "the window taken to keep none of its frames"},
         [](H& o, S) { o.noBufferAge = true; }},
        {{"--frame-path", "NAME", V::FramePath,
          "auto, buffer-age, preserved, copy-sub-buffer, kept-texture or window-copy"},
         [](H& o, S v) { FramePathFromName(v, o.framePath); }},
        {{"--level", "N", V::Level, "once loaded, play level N (a new test player when there is none)"},
         [](H& o, S v) { ReadNumber(v, 1, o.level); }},
        {{"--play-level", "FILE", V::File, "once loaded, play the level file FILE outside any player's progress"},
         [](H& o, S v) {
             // Both fields are written, here and in --edit-level, so that the later of the two
             // options wins outright: "--edit-level a --play-level b" plays b with the editor off.
             o.levelFile = v;
             o.editLevel = false;
         }},
        {{"--edit-level", "FILE", V::File, "the same with the level editor on"},
         [](H& o, S v) {
             o.levelFile = v;
             o.editLevel = true;
         }},
        {{"--arrange-levels", nullptr, V::None, "run the level arranger in the working folder instead of the game"},
         [](H& o, S) { o.arrangeLevels = true; }},
        {{"--fail-writes", "KIND", V::WriteFault,
          "writes in the per-user folders fail: disk-full, read-only, interrupted, kill-at-N"},
         [](H& o, S v) { o.failWrites = v; }},
        {{"--plant-switch-cost", "MS", V::Count, nullptr}, [](H& o, S v) { ReadNumber(v, 0, o.plantSwitchCostMs); }},
        {{"--plant-switch-work", "PERCENT", V::Count, nullptr},
         [](H& o, S v) { ReadNumber(v, 0, o.plantSwitchWorkPercent); }},
        {{"--plant-frame-cost", "PERCENT", V::Count, nullptr},
         [](H& o, S v) { ReadNumber(v, 0, o.plantFrameCostPercent); }},
        {{"--plant-screen", "NAME,...", V::Names, nullptr}, [](H& o, S v) { ReadNames(v, o.plantScreens); }},
        {{"--plant-draw-twice", nullptr, V::None, nullptr}, [](H& o, S) { o.plantDrawTwice = true; }},
        {{"--plant-on-thread", nullptr, V::None, nullptr}, [](H& o, S) { o.plantOnThread = true; }},
        {{"--plant-x-error", nullptr, V::None, nullptr}, [](H& o, S) { o.plantXError = true; }},
        {{"--switch-reference", nullptr, V::None, nullptr}, [](H& o, S) { o.switchReference = true; }},
        {{"--help", nullptr, V::None, "print this and end (also -h)"}, nullptr},
        {{"--version", nullptr, V::None, "print the version and end"}, nullptr},
    };
    return entries;
}

// Compares whole names, case included, so a shortened "--frame" does not find "--frames". Null
// means the option is not in the table.
const OptionEntry* FindEntry(const std::string& name) {
    for (const OptionEntry& entry : Entries())
        if (name == entry.option.name) return &entry;
    return nullptr;
}

}  // namespace

const std::vector<CommandLineOption>& CommandLineOptions() {
    // A copy of the descriptive half of the table, made once, which keeps the setters private to
    // this file. The text pointers are shared with the entries and point at string literals.
    static const std::vector<CommandLineOption> options = [] {
        std::vector<CommandLineOption> list;
        for (const OptionEntry& entry : Entries()) list.push_back(entry.option);
        return list;
    }();
    return options;
}

// Each phrase has to read well after both "takes" and "needs a value:", because the parser puts it
// into those two messages.
std::string ValueTakes(OptionValue kind) {
    switch (kind) {
        case OptionValue::None: return "no value";
        case OptionValue::Folder: return "a folder";
        case OptionValue::File: return "a file";
        case OptionValue::NewFile: return "a file to write";
        case OptionValue::Count: return "a whole number from 0";
        case OptionValue::Level: return "a level number from 1 to " + std::to_string(MaxLevel);
        case OptionValue::FrameList: return "frame numbers from 0 separated by commas";
        case OptionValue::FramePath: {
            std::string names;
            const FramePath paths[] = {FramePath::Auto,          FramePath::BufferAge,   FramePath::Preserved,
                                       FramePath::CopySubBuffer, FramePath::KeptTexture, FramePath::WindowCopy};
            // The separator is chosen before each name: nothing for the first, " or " before
            // WindowCopy, a comma otherwise. WindowCopy therefore has to stay last in the array; a
            // new path goes in ahead of it.
            for (FramePath path : paths)
                names += std::string(names.empty()                   ? ""
                                     : path == FramePath::WindowCopy ? " or "
                                                                     : ", ") +
                         FramePathName(path);
            return names;
        }
        case OptionValue::WriteFault: return "disk-full, read-only, interrupted or kill-at-N with N from 1";
        case OptionValue::Names: return "screens' names separated by commas, their spaces written as underscores";
    }
    return "";
}

std::string UsageText() {
    std::string text =
        "Usage: quiltora [OPTION]...\nQuiltora, a colour picture-logic puzzle. An option's value follows it, "
        "or is joined to it by '=' (--level=3). Options:\n";
    for (const CommandLineOption& option : CommandLineOptions()) {
        // An option without help text is left out here only; the parser still accepts it.
        if (!option.text) continue;
        std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        // Pads the left column to 28 characters, or to two spaces past a longer entry so that the
        // texts never touch. "  --frames N" is 12 characters and gets 16 spaces.
        left.resize(std::max<size_t>(left.size() + 2, 28), ' ');
        text += left + option.text + "\n";
    }
    return text;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        // The folder options are offered to their own reader first. When it takes the argument,
        // the table is not consulted, and its error, if any, ends the loop like the others.
        if (TakeAppPathOption(args, i, line.paths, line.error)) {
            if (!line.error.empty()) break;
            continue;
        }
        // "--name=value" is the option and its value in one argument; "-h" is --help.
        std::string arg = args[i] == "-h" ? std::string("--help") : args[i];
        // Only arguments beginning with "--" are split, at the first '=': "--level=3" becomes
        // "--level" and "3", and a later '=' stays part of the value.
        const size_t equals = StartsWith(arg, "--") ? arg.find('=') : std::string::npos;
        const bool joined = equals != std::string::npos;
        const std::string joinedValue = joined ? arg.substr(equals + 1) : std::string();
        if (joined) arg.resize(equals);
        const OptionEntry* entry = FindEntry(arg);
        if (!entry) {
            // A joined argument is named without its value; otherwise it is quoted as it was
            // typed.
            line.error = "Unknown option " + (joined ? arg : args[i]);
            line.unknown = true;
            break;
        }
        const CommandLineOption& option = entry->option;
        // Tests for the '=' itself, not for text after it, so "--paced=" is refused too. Standing
        // before the help and version test, it also refuses "--help=x".
        if (option.kind == OptionValue::None && joined) {
            line.error = "Option " + arg + " takes no value";
            break;
        }
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? line.help : line.version) = true;
            break;
        }
        std::string value;
        if (option.kind != OptionValue::None) {
            const std::string takes = ValueTakes(option.kind) + " (" + option.value + ")";
            // A separate value that begins with "--" counts as missing, so a forgotten value does
            // not swallow the next option; the joined form can still carry such a value. A single
            // dash is not caught here: "--frames -1" goes on to ValueFits, which refuses it.
            const bool none = joined ? joinedValue.empty()
                                     : i + 1 >= args.size() || args[i + 1].empty() || StartsWith(args[i + 1], "--");
            if (none) {
                line.error = "Option " + arg + " needs a value: " + takes;
                break;
            }
            // Advancing i consumes the value, so the loop does not read it as an option next.
            value = joined ? joinedValue : args[++i];
            if (!ValueFits(option.kind, value)) {
                line.error = "Option " + arg + " takes " + takes + ", not \"" + ConsoleExcerpt(value, 60) + "\"";
                break;
            }
            // A file to read that is not there would only be an error line in a game that runs on.
            if (option.kind == OptionValue::File && FileType(value) != 1) {
                line.error = "Option " + arg + " names no file: \"" + ConsoleExcerpt(value, 200) + "\"";
                break;
            }
        }
        // Setters ignore their readers' results, so they may run only after ValueFits has accepted
        // the value. They run in argument order: a repeated option overwrites its earlier value.
        // The folder options, --help and --version have no setter.
        if (entry->set) entry->set(line.harness, value);
    }
    return line;
}
