#include "platform/DataMeter.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "platform/Strings.h"

namespace {
std::atomic<int64_t> g_held{0};
std::mutex g_toldLock;
std::set<std::string> g_told;
std::atomic<uint64_t> g_refusals{0};
// What the holds of each file count, for the files that count anything, and their lock. They live
// as long as the process: holds given back by what is destroyed at its exit (an exit() that a lost
// display leads to runs the destructors of statics in any order) still find them.
struct FileCounts {
    std::mutex lock;
    std::map<std::string, int64_t> made;
};
FileCounts& Files() {
    static FileCounts* const files = new FileCounts();
    return *files;
}

// `more` bytes taken from the budget (given back when negative); false, taking nothing, past it.
bool TakeFromBudget(int64_t more) {
    if (more > 0 && g_held.fetch_add(more) + more > kMaxDataMadeBytes) {
        g_held.fetch_sub(more);
        return false;
    }
    if (more < 0) g_held.fetch_add(more);
    return true;
}
}  // namespace

bool TDataHold::Set(int64_t bytes) {
    const int64_t more = bytes - bytes_;
    if (file_.empty()) {
        if (!TakeFromBudget(more)) return false;
    } else {
        FileCounts& files = Files();
        const std::lock_guard<std::mutex> lock(files.lock);
        const auto at = files.made.find(file_);
        const int64_t made = at == files.made.end() ? 0 : at->second;
        if (more > 0 && made + more > DataMadeFileShare()) return false;
        if (!TakeFromBudget(more)) return false;
        if (made + more == 0) {
            if (at != files.made.end()) files.made.erase(at);
        } else {
            files.made[file_] = made + more;
        }
    }
    bytes_ = bytes;
    return true;
}

int64_t DataMadeHeld() { return g_held.load(); }

int64_t DataMadeBudget() { return kMaxDataMadeBytes; }

int64_t DataMadeFileShare() { return FileShare(kMaxDataMadeBytes, kShippedDataMadeBytes); }

int64_t DataMadeByFile(const std::string& file) {
    FileCounts& files = Files();
    const std::lock_guard<std::mutex> lock(files.lock);
    const auto at = files.made.find(file);
    return at == files.made.end() ? 0 : at->second;
}

bool SayDataMadeRefused(const std::string& file, const std::string& what) {
    {
        const std::lock_guard<std::mutex> lock(g_toldLock);
        if (!g_told.insert(file).second) return false;
    }
    ++g_refusals;
    PrintErrorLine(
        "The file '%s' would make more %s than the data may hold at once (%lld bytes, one file %lld of them, "
        "%lld held now); it makes no more",
        file.empty() ? "(in memory)" : file.c_str(), what.c_str(), static_cast<long long>(kMaxDataMadeBytes),
        static_cast<long long>(DataMadeFileShare()), static_cast<long long>(g_held.load()));
    return true;
}

bool DataMadeStopped(const std::string& file) {
    if (file.empty()) return false;
    const std::lock_guard<std::mutex> lock(g_toldLock);
    return g_told.count(file) != 0;
}

uint64_t DataMadeRefusals() { return g_refusals.load(); }

void ResetDataMadeRefusals() {
    const std::lock_guard<std::mutex> lock(g_toldLock);
    g_told.clear();
    ++g_refusals;
}
