/*
 * Runs the timing of a tile's overlays: the Show variants set targets and a start time, and Update
 * does nothing until that time, then moves alpha and scale toward the targets. The hint charge and
 * the start event are one-shot flags that Update consumes, so a delayed overlay sounds when it
 * begins to grow, not when Show is called. Both reach the game through the playing board and are
 * dropped when there is none.
 */
#include "game/levels/TileOverlays.h"

#include "engine/basics/AppTime.h"
#include "engine/fading/EkranTools.h"
#include "game/levels/BoardView.h"
#include "game/levels/Tile.h"
#include "engine/system/Setter.h"

int TTileAdd::ReleaseHintAdd() { return SetField(ReleaseHint, 1); }

int TTileAdd::SetDrawPlace(float x, float y, const TTile&) {
    LastX = static_cast<int>(x);
    LastY = static_cast<int>(y);
    return 0;
}

int TTileError::SetDrawPlace(float x, float y, const TTile& tile) {
    // Integer division: an ow of 50 gives an offset of 12, so x 100.5 is stored as 112.
    const int qx = tile.ow / 4;
    const int qy = tile.oh / 4;
    LastX = static_cast<int>(x + static_cast<float>(qx));
    LastY = static_cast<int>(y + static_cast<float>(qy));
    return 0;
}

int TTileAdd::UpdateAlpha() {
    MoveTowardTarget(Alpha, dAlphA, AlphaSpeed);
    return 0;
}

int TTileAdd::UpdateScale() {
    MoveTowardTarget(Scale, dScale, ScaleSpeed);
    return 0;
}

int TTileAdd::UpdateRotation() { return 0; }

int TTileAdd::Update() {
    if (AppMilliSecs() < time) return 0;
    if (ReleaseHint == 1) ReleaseTheHint();
    if (isShowing == 1) {
        OnShowStart();
        isShowing = 0;
    }
    UpdateAlpha();
    UpdateScale();
    UpdateRotation();
    return 0;
}

int TTileAdd::ShowNow() {
    Alpha = Scale = dAlphA = dScale = 1.0f;
    return 0;
}

// Alpha and scale continue from their current values, and isShowing is left alone, so this base
// version requests no start event.
int TTileAdd::Show(int delay) {
    dAlphA = 1.0f;
    dScale = 1.0f;
    time = AppMilliSecs() + delay;
    return 0;
}

int TTileAdd::Hide(int delay) {
    Alpha = Scale = dAlphA = dScale = 0.0f;
    time = AppMilliSecs() + delay;
    return 0;
}

int TTileAdd::HideNow() {
    Alpha = Scale = dAlphA = dScale = 0.0f;
    return 0;
}

// An overlay still waiting out its delay after GrowAfter already counts as in action, since its
// scale is 0 and its target 1.
int TTileAdd::isAction() const { return (Alpha != dAlphA || Scale != dScale) ? 1 : 0; }

int TTileAdd::ReleaseTheHint() {
    ReleaseHint = 0;
    if (TBoardView* board = PlayingBoard()) board->BoardHintCharge(LastX, LastY);
    return 0;
}

int TTileAdd::OnShowStart() { return 0; }

// The error, the box and the cross grow from nothing at full alpha once their delay is over.
static void GrowAfter(TTileAdd& overlay, int delay) {
    // Alpha starts at its target, so only the scale animates.
    overlay.Alpha = 1.0f;
    overlay.Scale = 0.0f;
    overlay.dAlphA = 1.0f;
    overlay.dScale = 1.0f;
    overlay.time = AppMilliSecs() + delay;
    overlay.isShowing = 1;
}

int TTileError::Show(int delay) {
    GrowAfter(*this, delay);
    return 0;
}

int TTileError::OnShowStart() {
    if (TBoardView* board = PlayingBoard()) board->BoardTileSound(false);
    return 0;
}

// A newly made cross has both targets at 1, so this does nothing until they are brought to 0, as
// Hide and HideNow do.
int TTileMark::Show(int delay) {
    // A cross that is shown, or about to be, is not started again.
    if (isShowing == 0 && dScale == 0.0f && dAlphA == 0.0f) GrowAfter(*this, delay);
    return 0;
}

int TTileMark::OnShowStart() {
    if (TBoardView* board = PlayingBoard(); board && isRight == 1) board->BoardTileSound(true);
    return 0;
}

int TTileBox::Show(int delay) {
    GrowAfter(*this, delay);
    return 0;
}

int TTileBox::OnShowStart() {
    if (TBoardView* board = PlayingBoard(); board && isRight == 1) board->BoardTileSound(true);
    return 0;
}
