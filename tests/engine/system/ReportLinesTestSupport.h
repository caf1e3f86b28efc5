// The error and critical lines said during a test, kept for it to read. Made in a fixture's
// SetUp (as a member, or by Start), it watches the reports; when it goes (or on Stop) the
// watchers are taken off again. One watches at a time.
#pragma once
#include <string>
#include <vector>

#include "engine/system/Error.h"

namespace testsupport {

class ReportLines {
public:
    // Where the critical lines go: a list of their own, the error list, or nowhere.
    enum class Critical { Apart, WithErrors, Unwatched };

    std::vector<std::string> errors;
    std::vector<std::string> critical;

    explicit ReportLines(Critical mode = Critical::Unwatched) : mode_(mode) {}
    ReportLines(const ReportLines&) = delete;
    ReportLines& operator=(const ReportLines&) = delete;
    ~ReportLines() { Stop(); }

    // Both lists emptied, the watchers on.
    void Start() {
        errors.clear();
        critical.clear();
        current_ = this;
        WatchErrorReports(&KeepError);
        if (mode_ != Critical::Unwatched) WatchCriticalReports(&KeepCritical);
    }
    void Stop() {
        if (current_ != this) return;
        WatchErrorReports(nullptr);
        if (mode_ != Critical::Unwatched) WatchCriticalReports(nullptr);
        current_ = nullptr;
    }

private:
    static void KeepError(const std::string& line) {
        if (current_ != nullptr) current_->errors.push_back(line);
    }
    static void KeepCritical(const std::string& line) {
        if (current_ == nullptr) return;
        (current_->mode_ == Critical::WithErrors ? current_->errors : current_->critical).push_back(line);
    }

    Critical mode_;
    static inline ReportLines* current_ = nullptr;
};

}  // namespace testsupport
