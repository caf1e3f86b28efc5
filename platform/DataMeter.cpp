#include "platform/DataMeter.h"

#include <atomic>
#include <mutex>
#include <set>

#include "platform/Strings.h"

namespace {
std::atomic<int64_t> g_held{0};
std::mutex g_toldLock;
std::set<std::string> g_told;
std::atomic<uint64_t> g_refusals{0};
}  // namespace

bool TDataHold::Set(int64_t bytes) {
    const int64_t more = bytes - bytes_;
    if (more > 0 && g_held.fetch_add(more) + more > kMaxDataMadeBytes) {
        g_held.fetch_sub(more);
        return false;
    }
    if (more < 0) g_held.fetch_add(more);
    bytes_ = bytes;
    return true;
}

int64_t DataMadeHeld() { return g_held.load(); }

int64_t DataMadeBudget() { return kMaxDataMadeBytes; }

bool SayDataMadeRefused(const std::string& file, const std::string& what) {
    {
        const std::lock_guard<std::mutex> lock(g_toldLock);
        if (!g_told.insert(file).second) return false;
    }
    ++g_refusals;
    PrintErrorLine(
        "The file '%s' would make more %s than the data may hold at once (%lld bytes, %lld of them held "
        "now); it makes no more",
        file.empty() ? "(in memory)" : file.c_str(), what.c_str(), static_cast<long long>(kMaxDataMadeBytes),
        static_cast<long long>(g_held.load()));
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
