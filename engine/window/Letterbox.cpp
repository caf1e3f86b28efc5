/*
 * Fits the logical screen into the open window through the drawing layer's virtual resolution,
 * viewport and origin, and keeps the resulting offset in module globals. SetAspectResolution
 * computes the fit; the origin, viewport and pointer wrappers then add or subtract the stored
 * offset to pass between logical and virtual coordinates. AspectCls first calls
 * AspectFollowWindow, which fits again only when the window's size has changed.
 */
#include "engine/window/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "platform/Maths.h"

float AspectWidth = 0.0f;
float AspectHeight = 0.0f;
int AspectMode = 0;
float AspectOffsetX = 0.0f;
float AspectOffsetY = 0.0f;
TAspectColor AspectBorderColor;
float AspectShownWidth = 0.0f;

namespace {

// The window's size when the logical screen was last fitted to it.
int gFittedW = 0, gFittedH = 0;

int Trunc(float v) { return TruncToInt(v); }
int Ceil(float v) { return TruncToInt(std::ceil(v)); }

// Clears the current viewport in the border colour, keeping the clear colour.
void ClsInBorderColor() {
    int r, g, b;
    GetClsColor(r, g, b);
    SetClsColor(AspectBorderColor.r, AspectBorderColor.g, AspectBorderColor.b);
    Cls();
    SetClsColor(r, g, b);
}

void SetLogicalViewport() {
    SetViewport(Trunc(AspectOffsetX), Trunc(AspectOffsetY), Trunc(AspectWidth), Trunc(AspectHeight));
}

// Fit mode 2 with a picture wider than the logical screen: what is drawn is clipped to it.
bool ShowsPicture() { return AspectMode != 0 && (AspectMode & 1) == 0 && AspectShownWidth > AspectWidth; }

// The viewport on the picture: the logical screen with its strips beside it, within the window.
void SetPictureViewport() {
    // Half the surplus lies on each side: with 1366 shown in a 2048 x 768 window the offset is 512
    // and the strip 171, so the viewport runs from 341 to 1707.
    const float strip = (AspectShownWidth - AspectWidth) * 0.5f;
    const float left = std::max(AspectOffsetX - strip, 0.0f);
    const float top = std::max(AspectOffsetY, 0.0f);
    const float right = std::min(AspectOffsetX + AspectWidth + strip, VirtualResolutionWidth());
    const float bottom = std::min(AspectOffsetY + AspectHeight, VirtualResolutionHeight());
    SetViewport(Trunc(left), Trunc(top), Ceil(right - left), Ceil(bottom - top));
}

// The whole window cleared in the border colour, then what is drawn clipped to the logical screen
// (fit mode 1) or to the picture with its strips (fit mode 2).
void ClearBarsAndClip() {
    SetViewport(0, 0, Ceil(VirtualResolutionWidth()) + 1, Ceil(VirtualResolutionHeight()) + 1);
    ClsInBorderColor();
    if (AspectMode & 1) SetLogicalViewport();
    else SetPictureViewport();
}

}  // namespace

void SetAspectResolution(float width, float height, int mode) {
    // Passing 1 means "keep the mode", so flag 1 cannot be stored by itself; clipped borders need
    // 3.
    if (mode != 1) AspectMode = mode;
    AspectWidth = width;
    AspectHeight = height;
    // Recorded before mode 0 returns, so that a resize is noticed in every mode.
    gFittedW = GraphicsWidth();
    gFittedH = GraphicsHeight();
    if (AspectMode == 0) {
        AspectOffsetX = 0.0f;
        AspectOffsetY = 0.0f;
        SetVirtualResolution(width, height);
        SetViewport(0, 0, Ceil(width), Ceil(height));
        SetOrigin(0.0f, 0.0f);
        return;
    }
    float gw = static_cast<float>(GraphicsWidth());
    float gh = static_cast<float>(GraphicsHeight());
    // Nothing open yet: fit as if the window had the logical size.
    if (gw <= 0.0f || gh <= 0.0f) {
        gw = width;
        gh = height;
    }
    // The smaller ratio lets both axes fit. A 1366 x 768 window gives min(1.33, 1) = 1 and offsets
    // 171 and 0; 1920 x 1080 gives 1.40625 and an x offset of about 170.7.
    float scale = std::min(gw / width, gh / height);
    // The lower bound keeps a window smaller than the logical screen from giving a scale of 0, by
    // which the next lines would divide; the offsets then turn negative.
    if (AspectMode & 4) scale = std::max(std::floor(scale), 1.0f);
    float vw = gw / scale;
    float vh = gh / scale;
    AspectOffsetX = (vw - width) * 0.5f;
    AspectOffsetY = (vh - height) * 0.5f;
    if (AspectMode & 4) {
        AspectOffsetX = std::floor(AspectOffsetX);
        AspectOffsetY = std::floor(AspectOffsetY);
    }
    // Set before the viewport, whose size is read back from the virtual resolution.
    SetVirtualResolution(vw, vh);
    if (AspectMode & 1 || ShowsPicture()) ClearBarsAndClip();
    else SetViewport(0, 0, Ceil(VirtualResolutionWidth()), Ceil(VirtualResolutionHeight()));
    SetOrigin(AspectOffsetX, AspectOffsetY);
}

void SwitchAspectMode(int mode) { SetAspectResolution(AspectWidth, AspectHeight, mode); }

// Only stored here; the clip changes at the next fit or AspectCls.
void SetAspectShownWidth(float width) { AspectShownWidth = std::max(width, 0.0f); }

void SetAspectColor(int r, int g, int b) {
    AspectBorderColor.r = std::clamp(r, 0, 255);
    AspectBorderColor.g = std::clamp(g, 0, 255);
    AspectBorderColor.b = std::clamp(b, 0, 255);
}

bool AspectFollowWindow() {
    RefreshWindowSize();
    if (AspectWidth <= 0.0f || AspectHeight <= 0.0f) return false;
    if (GraphicsWidth() == gFittedW && GraphicsHeight() == gFittedH) return false;
    // This also resets the viewport and origin, so a caller's own settings are lost whenever the
    // result is true.
    SetAspectResolution(AspectWidth, AspectHeight, 1);
    return true;
}

void AspectCls() {
    AspectFollowWindow();
    if (AspectMode & 1 || ShowsPicture()) ClearBarsAndClip();
    // With bars, the viewport is by now clipped to the picture, so this leaves the border colour
    // around it.
    Cls();
}

void SetAspectOrigin(float x, float y) { SetOrigin(x + AspectOffsetX, y + AspectOffsetY); }

void GetAspectOrigin(float& x, float& y) {
    GetOrigin(x, y);
    x -= AspectOffsetX;
    y -= AspectOffsetY;
}

void SetAspectViewport(int x, int y, int width, int height) {
    // The right edge is taken from the uncut x, so cutting the left side narrows the result: x -10
    // and width 50 at offset 171 give left 171, right 211 and width 40.
    float right = std::min(static_cast<float>(x + width) + AspectOffsetX, AspectOffsetX + AspectWidth);
    float bottom = std::min(static_cast<float>(y + height) + AspectOffsetY, AspectOffsetY + AspectHeight);
    int left = Trunc(std::max(static_cast<float>(x) + AspectOffsetX, AspectOffsetX));
    int top = Trunc(std::max(static_cast<float>(y) + AspectOffsetY, AspectOffsetY));
    SetViewport(left, top, Trunc(right - static_cast<float>(left)), Trunc(bottom - static_cast<float>(top)));
}

void GetAspectViewport(int& x, int& y, int& width, int& height) {
    GetViewport(x, y, width, height);
    x = Trunc(static_cast<float>(x) - AspectOffsetX);
    y = Trunc(static_cast<float>(y) - AspectOffsetY);
}

float AspectMouseX() { return VirtualMouseX() - AspectOffsetX; }
float AspectMouseY() { return VirtualMouseY() - AspectOffsetY; }

float AspectWindowX(float x) { return WindowToVirtualX(x) - AspectOffsetX; }
float AspectWindowY(float y) { return WindowToVirtualY(y) - AspectOffsetY; }

void MoveAspectMouse(float x, float y) { MoveVirtualMouse(x + AspectOffsetX, y + AspectOffsetY); }

float AspectResolutionWidth() { return AspectWidth; }
float AspectResolutionHeight() { return AspectHeight; }

void ResetAspect() {
    // A zero size makes AspectFollowWindow do nothing until SetAspectResolution is called again.
    AspectWidth = AspectHeight = 0.0f;
    AspectMode = 0;
    AspectOffsetX = AspectOffsetY = 0.0f;
    AspectBorderColor = TAspectColor{};
    AspectShownWidth = 0.0f;
    gFittedW = gFittedH = 0;
}
