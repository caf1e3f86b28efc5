// A table of creators by kind number: the built-in ones, those registered at run time over them,
// and a way back to the built-in table (for tests). Game objects and components are made from
// their saved "Type" numbers through one of these.
#pragma once
#include <functional>
#include <map>
#include <utility>

template <class Ptr>
class TKindRegistry {
public:
    using Creator = std::function<Ptr()>;
    using Table = std::map<int, Creator>;

    explicit TKindRegistry(Table builtIn) : builtIn_(std::move(builtIn)), kinds_(builtIn_) {}

    // A null creator removes the kind.
    void Register(int kind, Creator creator) {
        if (creator) kinds_[kind] = std::move(creator);
        else kinds_.erase(kind);
    }

    void Reset() { kinds_ = builtIn_; }

    // A new object of that kind; null for an unknown kind.
    Ptr Create(int kind) const {
        auto it = kinds_.find(kind);
        if (it == kinds_.end() || !it->second) return nullptr;
        return it->second();
    }

private:
    Table builtIn_;
    Table kinds_;
};
