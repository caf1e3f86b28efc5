/*
 * Draws text in the current text class by setting colour, alpha, font and blend around calls to
 * the layout functions. The aligned and wrapped variants work out start positions and end in
 * DrawClassText, which saves the draw state, draws the layers and restores it. The saved values
 * are also input: the layers scale their alpha by RemA, so they rely on a PushSettings made just
 * before. The free functions at the end forward to the class, except the two measuring ones, which
 * ask the current text class itself.
 */
#include "engine/media/StyledText.h"

#include "engine/media/AppFont.h"
#include "engine/media/TextLayout.h"
#include "platform/Graphics.h"

int AppGlobalManager::isClassGlobal(const TClass* cls) { return AppClassManager::isClass(cls); }

void AppGlobalManager::SetTextClass(const TTextClassPtr& cls) { CurrTextClass = cls; }

void AppGlobalManager::SetTextClassById(const std::string& id) { SetTextClass(AppClassManager::GetTextClass(id, 0)); }

void AppGlobalManager::DrawClassTextShadow(const std::string& text, float x, float y) {
    if (!CurrTextClass || !CurrTextClass->Shadow) return;
    const TDim& s = *CurrTextClass->Shadow;
    SetAlpha(s.x * RemA);
    SetColor(0, 0, 0);
    LayoutDrawText(text, x + s.y, y + s.w);
}

void AppGlobalManager::DrawClassTextOutline(const std::string& text, float x, float y) {
    if (!CurrTextClass || !CurrTextClass->OutLIne) return;
    const TRGB& o = *CurrTextClass->OutLIne;
    SetColor(o.r, o.g, o.b);
    SetAlpha(o.a * RemA);
    LayoutDrawOutline(text, x, y);
}

void AppGlobalManager::DrawClassText(const std::string& text, float x, float y) {
    if (text.empty()) return;
    // Nothing is set on this path, so there is nothing to save or restore.
    if (!CurrTextClass) {
        LayoutDrawText(text, x, y);
        return;
    }
    // Keep the class alive for the call even if a layer's caller swaps the current class.
    TTextClassPtr cls = CurrTextClass;
    // Has to come before the changes below: the layers read RemA, and both exits restore from this
    // set.
    PushSettings();
    SetBlend(ALPHABLEND);
    if (cls->Font) SetImageFont(cls->Font);
    if (cls->Shadow || cls->OutLIne) {
        const float shadowX = cls->Shadow ? cls->Shadow->y : 0.0f, shadowY = cls->Shadow ? cls->Shadow->w : 0.0f;
        // The combined drawing is tried first, with the whole class and the caller's colour and
        // alpha. When it reports success the separate layers are left out, but the state still has
        // to be restored on this early exit.
        if (LayoutDrawLayers(text, x, y, *cls, RemR, RemG, RemB, RemA, shadowX, shadowY)) {
            PopSettings();
            return;
        }
    }
    if (cls->Shadow) DrawClassTextShadow(text, x, y);
    if (cls->OutLIne) DrawClassTextOutline(text, x, y);
    // The class's colour replaces the caller's, while its alpha multiplies it: 0.5 before the call
    // and 0.8 in the class give 0.4.
    if (cls->Rgb) {
        SetColor(cls->Rgb->r, cls->Rgb->g, cls->Rgb->b);
        SetAlpha(RemA * cls->Rgb->a);
    } else {
        // The layers above may have changed colour and alpha, so the caller's are set again for a
        // body without a colour of its own.
        SetColor(RemR, RemG, RemB);
        SetAlpha(RemA);
    }
    LayoutDrawText(text, x, y);
    PopSettings();
}

// With x 200 and a text 60 wide, drawing starts at 140; centred on the same x it would start at
// 170.
void AppGlobalManager::DrawClassTextRight(const std::string& text, float x, float y) {
    DrawClassText(text, x - GetAppTextWidth(text), y);
}

void AppGlobalManager::DrawClassTextCenter(const std::string& text, float x, float y) {
    DrawClassText(text, x - GetAppTextWidth(text) / 2.0f, y);
}

void AppGlobalManager::DrawClassTextWrappedJust(const std::string& text, float x, float y, float width, float vSpace) {
    if (text.empty()) return;
    // Wrap, space and draw in one font.
    if (CurrTextClass && CurrTextClass->Font) SetImageFont(CurrTextClass->Font);
    TextProcesor::CreateLinesList(text, width);
    // The lines are copied out: drawing must not depend on the wrap's shared globals.
    const auto lines = TextProcesor::TextLines;
    for (const auto& l : lines) {
        // A line without words takes no height, and skipping it keeps the division below from a
        // count of zero.
        if (!l || l->list.empty()) continue;
        // A width of 300, a line width of 240 and three words give a gap of 20.
        float gap = (width - l->width) / static_cast<float>(l->list.size());
        float cx = x;
        for (const auto& w : l->list) {
            if (!w) continue;
            DrawClassText(w->word, cx, y);
            cx = cx + static_cast<float>(LayoutTextWidth(w->word)) + gap;
        }
        y = y + static_cast<float>(LayoutTextHeight(l->line)) + vSpace;
    }
}

void AppGlobalManager::DrawClassTextWrapped(const std::string& text, float x, float y, float width, int align,
                                            float vSpace) {
    if (text.empty()) return;
    if (align == 3) {
        DrawClassTextWrappedJust(text, x, y, width, vSpace);
        return;
    }
    TextProcesor::CreateLines(text, width);
    const auto lines = TextProcesor::CurrTextLines;
    for (const auto& line : lines) {
        switch (align) {
            case 0: DrawClassText(line, x, y); break;
            case 2: DrawClassTextRight(line, x + width, y); break;
            case 1: DrawClassTextCenter(line, x + width * 0.5f, y); break;
            default: break;
        }
        // A line height of 20 and a vSpace of 4 put the lines at y, y + 24, y + 48.
        y = y + static_cast<float>(LayoutTextHeight(line)) + vSpace;
    }
}

float AppGlobalManager::GetAppTextWidth(const std::string& text) {
    if (CurrTextClass && CurrTextClass->Font) SetImageFont(CurrTextClass->Font);
    return static_cast<float>(LayoutTextWidth(text));
}

float AppGlobalManager::GetAppTextheight(const std::string& text) {
    if (CurrTextClass && CurrTextClass->Font) SetImageFont(CurrTextClass->Font);
    return static_cast<float>(LayoutTextHeight(text));
}

// A second save before the restore overwrites the first, so saved sections must not be nested.
void AppGlobalManager::PushSettings() {
    RemA = GetAlpha();
    GetColor(RemR, RemG, RemB);
    RemFont = GetImageFont();
    RemBlend = GetBlend();
}

void AppGlobalManager::PopSettings() {
    SetAlpha(RemA);
    SetColor(RemR, RemG, RemB);
    SetImageFont(RemFont);
    SetBlend(RemBlend);
}

void AppGlobalManager::Reset() {
    CurrTextClass.reset();
    RemR = RemG = RemB = 255;
    RemA = 1.0f;
    RemFont.reset();
    RemBlend = ALPHABLEND;
}

// ---------------------------------------------------------------------------------------------

void SetTextClass(const TTextClassPtr& cls) { AppGlobalManager::SetTextClass(cls); }
void SetTextClassById(const std::string& id) { AppGlobalManager::SetTextClassById(id); }

// A class without a font still passes its null Font to SetImageFont here, whereas GetAppTextWidth
// then keeps the font already selected.
int GetClassTextWidth(const std::string& text) {
    const auto& cls = AppGlobalManager::CurrTextClass;
    return cls ? cls->GetWidth(text) : LayoutTextWidth(text);
}

int GetClassTextHeight(const std::string& text) {
    const auto& cls = AppGlobalManager::CurrTextClass;
    return cls ? cls->GetHeight(text) : LayoutTextHeight(text);
}

void DrawClassText(const std::string& text, float x, float y) { AppGlobalManager::DrawClassText(text, x, y); }
void DrawClassTextRight(const std::string& text, float x, float y) { AppGlobalManager::DrawClassTextRight(text, x, y); }
void DrawClassTextCenter(const std::string& text, float x, float y) {
    AppGlobalManager::DrawClassTextCenter(text, x, y);
}
void DrawClassTextWrapped(const std::string& text, float x, float y, int width, int align, float vSpace) {
    AppGlobalManager::DrawClassTextWrapped(text, x, y, static_cast<float>(width), align, vSpace);
}
