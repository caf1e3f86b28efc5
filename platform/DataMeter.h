// What loading and playing the data folder makes that no other budget of platform/DataBudget.h
// counts (the particles of every emitter, the game objects of every screen and object file, as
// they are made), metered in bytes where it is made rather than predicted from the files: a maker
// holds a TDataHold, grows it before it makes more, and stops when it cannot. All of them together
// may hold kMaxDataMadeBytes; what a hold made for a file counts holds at most the file's share
// (DataMadeFileShare: what the shipped data leaves of the budget), so that one file that makes
// too much is stopped before it takes the room of the files read after it, whatever the order.
//
// A maker that is stopped tells it with one line for the file that led to it (SayDataMadeRefused),
// however many of that file's makers are stopped and however often; from then on that file is
// refused: every maker it led to gives back what it made and makes nothing more
// (DataMadeStopped), so that the file costs nothing of the memory nor of the frames.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/DataBudget.h"

class TDataHold {
public:
    TDataHold() = default;
    // A hold of what `file` makes (none when empty): within the file's share as well.
    explicit TDataHold(std::string file) : file_(std::move(file)) {}
    TDataHold(const TDataHold&) = delete;
    TDataHold& operator=(const TDataHold&) = delete;
    ~TDataHold() { Set(0); }
    // Counts `bytes` in place of what it counted. Growing past the budget counts nothing more and
    // gives false; less always works.
    bool Set(int64_t bytes);
    int64_t bytes() const { return bytes_; }

private:
    int64_t bytes_ = 0;
    std::string file_;
};

// The bytes counted now, and the budget they share.
int64_t DataMadeHeld();
int64_t DataMadeBudget();
// What the holds of one file may count together, and what they count now.
int64_t DataMadeFileShare();
int64_t DataMadeByFile(const std::string& file);
// The line for a file whose making was stopped (`what` says what it was making): printed the
// first time for that file only; true when it was printed.
bool SayDataMadeRefused(const std::string& file, const std::string& what);
// True when the file was refused so. An empty name (a maker of no file) is never.
bool DataMadeStopped(const std::string& file);
// Counts the files refused so far: a maker need only ask DataMadeStopped when it has moved.
uint64_t DataMadeRefusals();
// Forgets the files told (tests, and a new run of the data).
void ResetDataMadeRefusals();
