/*
 * Asks for a file by running an external chooser as a child process and reading the path from its
 * output. RequestFile settles which program to run, FileChooserArgs builds its command line, with
 * ParseExtensions turning the extension text into filter groups, and the exit status decides
 * between a path and an empty answer. The one thing kept between calls is the override program,
 * which skips both the desktop check and the search.
 */
#include "engine/system/FileRequester.h"

#include "engine/system/Error.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/System.h"

namespace {

std::string gChooserOverride;

struct FilterGroup {
    std::string name;
    std::vector<std::string> patterns;  // "*.ext"
};

// The pieces of text between the separators, empty ones too ("a;;b;" gives "a", "", "b", "").
std::vector<std::string> Pieces(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    size_t end = text.find(separator);
    while (end != std::string::npos) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
        end = text.find(separator, start);
    }
    out.push_back(text.substr(start));
    return out;
}

std::string JoinPatterns(const FilterGroup& group) {
    std::string out;
    for (const auto& p : group.patterns) out += (out.empty() ? "" : " ") + p;
    return out;
}

// "Screen Files:AppScreen;Images:png,jpg" -> groups of patterns; empty names take the patterns.
std::vector<FilterGroup> ParseExtensions(const std::string& extensions) {
    std::vector<FilterGroup> groups;
    for (const std::string& part : Pieces(extensions, ';')) {
        FilterGroup group;
        std::string list = part;
        const size_t colon = part.find(':');
        if (colon != std::string::npos) {
            group.name = Trim(part.substr(0, colon));
            list = part.substr(colon + 1);
        }
        for (const std::string& piece : Pieces(list, ',')) {
            const std::string ext = Trim(piece);
            // Spaces around an extension are dropped, so "png, jpg" gives "*.png" and "*.jpg". A
            // lone "*" stays as it is, because "*.*" would miss names without a dot.
            if (!ext.empty()) group.patterns.push_back(ext == "*" ? "*" : "*." + ext);
        }
        // A stray ";" or a name with nothing after its colon ("Images:") leaves no patterns and
        // must not become an empty filter.
        if (group.patterns.empty()) continue;
        if (group.name.empty()) group.name = JoinPatterns(group);
        groups.push_back(group);
    }
    return groups;
}

}  // namespace

std::vector<std::string> FileChooserArgs(const std::string& program, const std::string& text,
                                         const std::string& extensions, bool save, const std::string& initialPath) {
    const auto groups = ParseExtensions(extensions);
    std::vector<std::string> args{program};
    if (StripDir(program) == "kdialog") {
        args.push_back("--title");
        args.push_back(text);
        args.push_back(save ? "--getsavefilename" : "--getopenfilename");
        // The start path is positional and comes before the filter, so it can't be left out: the
        // filter would be taken for it.
        args.push_back(initialPath.empty() ? CurrentDir() : initialPath);
        std::string filter;
        for (const auto& g : groups) {
            // All groups share one argument here, a line for each with the patterns first: "*.png
            // *.jpg|Images".
            if (!filter.empty()) filter += '\n';
            filter += JoinPatterns(g);
            filter += '|';
            filter += g.name;
        }
        if (!filter.empty()) args.push_back(filter);
        return args;
    }
    args.push_back("--file-selection");
    args.push_back("--title=" + text);
    if (save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    if (!initialPath.empty()) args.push_back("--filename=" + initialPath);
    // Here each group is an option of its own with the name first: "--file-filter=Images | *.png
    // *.jpg".
    for (const auto& g : groups) args.push_back("--file-filter=" + g.name + " | " + JoinPatterns(g));
    return args;
}

std::string RequestFile(const std::string& text, const std::string& extensions, bool save,
                        const std::string& initialPath) {
    std::string program = gChooserOverride;
    if (program.empty()) {
        if (!DesktopAvailable()) {
            Warning("No desktop to show a file chooser on; no file chosen", Here());
            return "";
        }
        program = FindProgram("zenity");
        if (program.empty()) program = FindProgram("kdialog");
        if (program.empty()) {
            Warning("Neither zenity nor kdialog is on the PATH; no file chosen", Here());
            return "";
        }
    }
    // Starts at the value tested below as "could not be run", so a status that is never filled in
    // counts as a failure, not as a cancel.
    int status = -1;
    const std::string out = RunProgram(FileChooserArgs(program, text, extensions, save, initialPath), &status);
    if (status == -1) {
        Warning("The file chooser '" + program + "' could not be run; no file chosen", Here());
        return "";
    }
    // Any other status than 0 is the player cancelling (or the chooser giving up).
    if (status != 0) return "";
    // The chosen path is the first line.
    const size_t eol = out.find_first_of("\r\n");
    // Output without a line end is taken whole, and empty output gives "".
    return eol == std::string::npos ? out : out.substr(0, eol);
}

void SetFileChooserProgram(const std::string& path) { gChooserOverride = path; }
