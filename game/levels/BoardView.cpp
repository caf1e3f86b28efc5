#include "game/levels/BoardView.h"

#include "engine/system/Hook.h"

namespace {
// A slot (engine/system/Hook.h): counted and checked with every other way up. It does not own the
// view, which clears it when it goes. Never destroyed: a view can go during the program's exit
// after this file's statics are gone (the game object, which holds the game screen's view, is a
// global of another file, and the order in which two files' statics go is the link's).
THookObject<TBoardView, TBoardView*>& gBoard = *new THookObject<TBoardView, TBoardView*>{"BoardView"};
}  // namespace

TBoardView::~TBoardView() {
    if (gBoard.Get() == this) gBoard = nullptr;
}

TBoardView* PlayingBoard() { return gBoard.Get(); }

void SetBoardView(TBoardView* view) { gBoard = view; }
