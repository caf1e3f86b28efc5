/*
 * Moves a screen's fade, alpha and progress toward their targets and draws the layers around its
 * picture. The update steps change the values; the black cover reads fade as its opacity. Drawing
 * steps call one another virtually, so overriding _drawBlackFade also changes both other fades.
 */
#include "engine/fading/Ekran.h"

#include "engine/basics/AppTime.h"
#include "engine/basics/Basics.h"
#include "engine/screen/MouseCursor.h"
#include "platform/Graphics.h"

int TEkran::drawStandards() {
    SetPlainDrawState(255, 255, 255, 1.0f);
    return 0;
}

int TEkran::_drawGui() { return drawStandards(); }

int TEkran::_drawBlackFade() {
    // This state stays set afterwards, so plain drawing that follows needs drawStandards again.
    SetPlainDrawState(0, 0, 0, fade);
    DrawRect(-500.0f, 0.0f, VirtualResolutionWidth() + 1000.0f, VirtualResolutionHeight());
    return 0;
}

int TEkran::_drawFade() { return _drawBlackFade(); }

int TEkran::_drawWhiteFade() { return _drawBlackFade(); }

int TEkran::_drawMouse() {
    Mouse::Draw();
    return 0;
}

int TEkran::_updatePer() {
    MoveTowardTarget(p, dp, pSpeed);
    return 0;
}

int TEkran::_updateFade() {
    MoveTowardTarget(fade, dFade, fSpeed);
    return 0;
}

int TEkran::_updateAlpha() {
    MoveTowardTarget(alpha, dAlpha, aSpeed);
    return 0;
}

TPixmapPtr TEkran::_getMyScreen() {
    // The picture is grabbed from the drawing surface, so anything drawn earlier in the frame is
    // wiped.
    Cls();
    draw();
    return GrabPixmap(0, 0, static_cast<int>(VirtualResolutionWidth() - 1.0f),
                      static_cast<int>(VirtualResolutionHeight() - 1.0f));
}

int TEkran::STANDARD_DATA() {
    alpha = 1.0f;
    dAlpha = 1.0f;
    fade = 0.0f;
    dFade = 0.0f;
    return 0;
}

int TEkran::_prepareDelta() {
    for (int i = 0; i < 25; ++i) UpdateDelta();
    return 0;
}
