#include "game/levels/BoardView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/puzzle/PuzzleTestSupport.h"

namespace {

// Let go of by the program's exit after the library's statics: this file's statics are made
// before the library's (the test's objects come first in the link), so they go after them.
std::unique_ptr<TBoardView> gLateView;

TEST(BoardViewTest, AViewThatGoesWhenTheProgramEndsFindsItsSlotStillThere) {
    // The view clears the slot as it goes; a slot already destroyed there was undefined
    // behaviour (the sanitizer build stops the process on it, so it would not exit with 0).
    EXPECT_EXIT(
        {
            gLateView = std::make_unique<puzzletest::TTestBoard>();
            SetBoardView(gLateView.get());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
