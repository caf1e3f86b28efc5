// The program's folders depend one way: every include of every source, read from the files
// themselves, points at the file's own folder or at a folder below it in one order, the order of
// folder-order.txt. Nothing is
// excused: a lower folder reaches a higher one only through what it is handed or a hook that
// start-up sets, never by including it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The folders from the top down, read from folder-order.txt (its lines from the bottom up), the
// one place that holds the order; the folders of one tier use none of each other. "engine" and
// "game" alone are the umbrella headers at those folders' roots (and the engine's managers'
// start-up), above everything of theirs.
std::vector<std::vector<std::string>> ReadTiers() {
    std::ifstream in(fs::path(testsupport::SourceDir()) / "folder-order.txt");
    std::vector<std::vector<std::string>> tiers;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> tier;
        for (std::string folder; words >> folder;) tier.push_back(folder);
        if (!tier.empty()) tiers.insert(tiers.begin(), tier);
    }
    return tiers;
}

const std::vector<std::vector<std::string>>& Tiers() {
    static const std::vector<std::vector<std::string>> tiers = ReadTiers();
    return tiers;
}

// The roots whose folders take part: the first part of every folder of the order.
const std::set<std::string>& Roots() {
    static const std::set<std::string> roots = [] {
        std::set<std::string> found;
        for (const auto& tier : Tiers())
            for (const std::string& folder : tier) found.insert(folder.substr(0, folder.find('/')));
        return found;
    }();
    return roots;
}

// The folder of a path below the source root: "game/levels/Level.h" gives "game/levels",
// "engine/Engine.h" gives "engine", "online/Launcher.h" gives "online"; "" for a path outside
// the roots (a test's own header, a library's).
std::string FolderOf(const std::string& path) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return "";
    const std::string top = path.substr(0, first);
    if (!Roots().count(top)) return "";
    if (top != "engine" && top != "game") return top;
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? top : path.substr(0, second);
}

// The tier of a folder from the top (0), or -1 when the order gives it no place.
int TierOf(const std::string& folder) {
    for (size_t i = 0; i < Tiers().size(); ++i)
        for (const std::string& f : Tiers()[i])
            if (f == folder) return static_cast<int>(i);
    return -1;
}

struct Include {
    std::string file;  // the including file, below the source root
    int line = 0;
    std::string target;  // as written between the quotes
};

// Every quoted include of every source below the roots.
std::vector<Include> AllIncludes() {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const std::string& root : Roots()) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(testsupport::SourceDir()) / root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string text;
            std::smatch match;
            for (int line = 1; std::getline(in, text); ++line)
                if (std::regex_search(text, match, kInclude))
                    found.push_back(
                        {fs::relative(entry.path(), testsupport::SourceDir()).generic_string(), line, match[1]});
        }
    }
    return found;
}

TEST(FolderDependencyTest, EveryIncludePointsAtItsOwnFolderOrBelow) {
    const std::vector<Include> includes = AllIncludes();
    ASSERT_GT(includes.size(), 1000u);  // the sources were found
    std::set<std::string> folders;
    for (const Include& inc : includes) {
        const std::string from = FolderOf(inc.file);
        folders.insert(from);
        const std::string to = FolderOf(inc.target);
        if (to.empty() || to == from) continue;
        const int fromTier = TierOf(from), toTier = TierOf(to);
        if (fromTier < 0 || toTier < 0) continue;  // reported below
        EXPECT_GT(toTier, fromTier) << inc.file << ":" << inc.line << " includes " << inc.target << " (" << from
                                    << " may not use " << to << ")";
    }
    // A new folder takes its place in the order before it is used, and the order names no folder
    // that is not there.
    for (const std::string& folder : folders) EXPECT_GE(TierOf(folder), 0) << folder << " has no place in the order";
    for (const auto& tier : Tiers())
        for (const std::string& folder : tier) EXPECT_TRUE(folders.count(folder)) << folder << " has no sources";
}

// The developers' guide's table of the folders (its section "Layout") lists every folder of the
// order once, from the bottom up as folder-order.txt does (the folders of one line in any order).
TEST(FolderDependencyTest, TheDevelopersGuideListsTheFoldersInTheOrder) {
    ASSERT_GE(Tiers().size(), 10u) << "folder-order.txt was not read";
    std::ifstream in(fs::path(testsupport::SourceDir()) / "docs" / "DEVELOPING.md");
    ASSERT_TRUE(in) << "docs/DEVELOPING.md was not read";
    static const std::regex kRow(R"re(^\| `([^`]+)/` \|)re");
    std::string line;
    bool inLayout = false;
    std::vector<std::string> listed;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inLayout = line == "## Layout";
        std::smatch match;
        if (inLayout && std::regex_search(line, match, kRow) && TierOf(match[1]) >= 0) listed.push_back(match[1]);
    }
    std::vector<std::string> order;
    for (auto tier = Tiers().rbegin(); tier != Tiers().rend(); ++tier)
        order.insert(order.end(), tier->begin(), tier->end());
    ASSERT_EQ(listed.size(), order.size())
        << "the table lists " << testing::PrintToString(listed) << ", the order " << testing::PrintToString(order);
    for (size_t i = 1; i < listed.size(); ++i)
        EXPECT_LE(TierOf(listed[i]), TierOf(listed[i - 1]))
            << "docs/DEVELOPING.md lists " << listed[i] << " after " << listed[i - 1] << ", against folder-order.txt";
    for (const std::string& folder : order)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), folder), 1) << folder << " in docs/DEVELOPING.md's table";
}

}  // namespace
