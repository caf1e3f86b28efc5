/*
 * Breaks text into lines at spaces, places the words of justified lines, and draws lines with the
 * shadow, outline and colour of a text style. The wraps share one greedy rule and leave their
 * results in the static members of TextProcesor, so one wrap's results have to be taken before the
 * next one runs. Measuring goes through LayoutTextWidth and LayoutTextHeight, drawing through the
 * LayoutDraw functions, and an installed renderer can replace either. Widths hold only for the
 * font selected while wrapping, so the same font has to be current when the lines are drawn.
 */
#include "engine/media/TextLayout.h"

#include <cmath>

#include "engine/basics/Basics.h"
#include "engine/media/StyledText.h"
#include "engine/media/TextClass.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Maths.h"
#include "platform/Strings.h"
#include "platform/TextShaping.h"

namespace {

// Shared by all layout code. Setting its Draw member also turns off the one-picture path of
// LayoutDrawLayers, so each layer then reaches the renderer as separate draws.
TextRenderer gRenderer;

// The wrap rule: the word joins the line when the joined text still fits (an exact fit counts).
bool Fits(const std::string& current, const std::string& word, float width) {
    // The joined string is measured as a whole instead of adding up word widths, so the space
    // counts too. With a width of 100, a joined text of 100 stays on the line and one of 101
    // wraps.
    return static_cast<float>(LayoutTextWidth(current + " " + word)) <= width;
}

// The greedy wrap of the string and object lines: the text's words into Words and the last
// wrap's lines cleared; then the first word opens a line, and each next word joins the open line
// (whose text lineText gives) when it fits, else the open line is closed and the word opens the
// next. The last line is left open.
template <class Open, class LineText, class Join, class Close>
void WrapWords(const std::string& text, float width, Open open, LineText lineText, Join join, Close close) {
    TextProcesor::Words = SplitString(text, " ");
    TextProcesor::TextLines.clear();
    TextProcesor::TextLineTexts.clear();
    const auto& words = TextProcesor::Words;
    // With no words, open never runs, so the callers must have emptied Line or LineObj beforehand
    // or the previous text's last line would show up again.
    if (words.empty()) return;
    // The first word of a line is never tested against the width: a word wider than the line
    // stands alone and sticks out.
    open(words[0]);
    for (size_t i = 1; i < words.size(); ++i) {
        if (Fits(lineText(), words[i], width)) {
            join(words[i]);
        } else {
            // close stores the pending line and open overwrites it, so swapping the two would lose
            // the finished line.
            close();
            open(words[i]);
        }
    }
}

}  // namespace

void SetTextRenderer(const TextRenderer& renderer) { gRenderer = renderer; }
void ResetTextRenderer() { gRenderer = TextRenderer{}; }

int LayoutTextWidth(const std::string& text) { return gRenderer.Width ? gRenderer.Width(text) : TextWidth(text); }
int LayoutTextHeight(const std::string& text) { return gRenderer.Height ? gRenderer.Height(text) : TextHeight(text); }
void LayoutDrawText(const std::string& text, float x, float y) {
    if (gRenderer.Draw) gRenderer.Draw(text, x, y);
    else DrawText(text, x, y);
}
void LayoutDrawOutline(const std::string& text, float x, float y) {
    if (!gRenderer.Draw) {
        DrawTextOutline(text, x, y);
        return;
    }
    for (const auto& [dx, dy] : kOutlineOffsets)
        gRenderer.Draw(text, x + static_cast<float>(dx), y + static_cast<float>(dy));
}

bool LayoutDrawLayers(const std::string& text, float x, float y, const TTextClass& cls, int r, int g, int b,
                      float alpha, float shadowX, float shadowY) {
    // Without a shadow or outline there is only the body to draw, which the caller does with a
    // plain draw.
    if (gRenderer.Draw || (!cls.Shadow && !cls.OutLIne)) return false;
    TTextLayers layers;
    if (cls.Shadow) {
        // Layer alphas multiply: a draw alpha of 0.8 and a shadow alpha of 0.5 give 0.4.
        layers.shadowAlpha = alpha * cls.Shadow->x;
        layers.shadowX = shadowX;
        layers.shadowY = shadowY;
    }
    if (cls.OutLIne) {
        layers.outlineR = cls.OutLIne->r, layers.outlineG = cls.OutLIne->g, layers.outlineB = cls.OutLIne->b;
        layers.outlineAlpha = alpha * cls.OutLIne->a;
    }
    if (cls.Rgb) {
        layers.r = cls.Rgb->r, layers.g = cls.Rgb->g, layers.b = cls.Rgb->b;
        layers.alpha = alpha * cls.Rgb->a;
    } else {
        layers.r = r, layers.g = g, layers.b = b;
        layers.alpha = alpha;
    }
    return DrawTextLayers(text, x, y, layers);
}

// ---------------------------------------------------------------------------------------------

void TAppTextWord::Draw(float px, float py) const { LayoutDrawText(word, px, py); }

TAppTextWordPtr CreateTextWord(const std::string& word) {
    auto w = std::make_shared<TAppTextWord>();
    w->word = word;
    return w;
}

void TAppTextLine::AddWord(const std::string& word) {
    list.push_back(CreateTextWord(word));
    line = line + " " + word;
    width += static_cast<float>(LayoutTextWidth(word));
}

// An empty first word leaves line empty, so the word after it is stored without a space in front.
// A null word is ignored.
void TAppTextLine::AddTextWord(const TAppTextWordPtr& word) {
    if (!word) return;
    list.push_back(word);
    line = line.empty() ? word->word : line + " " + word->word;
    width += static_cast<float>(LayoutTextWidth(word->word));
    SpaceWidth += static_cast<float>(LayoutTextWidth(" "));
    float h = static_cast<float>(LayoutTextHeight(word->word));
    if (h > height) height = h;
}

void TAppTextLine::DrawShadow(float x, float y, const TTextClass& cls) const {
    if (!cls.Shadow) return;
    float a = GetAlpha();
    float sx = 1, sy = 1;
    GetScale(sx, sy);
    int r, g, b;
    GetColor(r, g, b);
    SetColor(0, 0, 0);
    SetAlpha(a * cls.Shadow->x);
    // The offsets grow with the draw scale: an offset of 2 to the right at scale 1.5 lands 3 to
    // the right.
    LayoutDrawText(line, x + cls.Shadow->y * sx, y + cls.Shadow->w * sy);
    SetColor(r, g, b);
    SetAlpha(a);
}

void TAppTextLine::DrawOutline(float x, float y, const TTextClass& cls) const {
    if (!cls.OutLIne) return;
    float a = GetAlpha();
    int r, g, b;
    GetColor(r, g, b);
    SetAlpha(a * cls.OutLIne->a);
    SetColor(cls.OutLIne->r, cls.OutLIne->g, cls.OutLIne->b);
    LayoutDrawOutline(line, x, y);
    SetColor(r, g, b);
    SetAlpha(a);
}

float TAppTextLine::Draw(float x, float y, const TTextClass* cls) const {
    if (!cls) {
        LayoutDrawText(line, x, y);
        return 0.0f;
    }
    float a = GetAlpha();
    int r, g, b;
    GetColor(r, g, b);
    if (cls->Shadow || cls->OutLIne) {
        float sx = 1, sy = 1;
        GetScale(sx, sy);
        const float shadowX = cls->Shadow ? cls->Shadow->y * sx : 0.0f,
                    shadowY = cls->Shadow ? cls->Shadow->w * sy : 0.0f;
        // Tried before any colour or alpha is changed, so returning here leaves the draw state as
        // it was found.
        if (LayoutDrawLayers(line, x, y, *cls, r, g, b, a, shadowX, shadowY)) return 0.0f;
    }
    // Back to front: shadow, outline, then the body on top. Both helpers read the current alpha
    // and put it back; if the shadow left its own in force, the outline would be multiplied by it
    // as well.
    if (cls->Shadow) DrawShadow(x, y, *cls);
    if (cls->OutLIne) DrawOutline(x, y, *cls);
    if (cls->Rgb) {
        SetColor(cls->Rgb->r, cls->Rgb->g, cls->Rgb->b);
        SetAlpha(a * cls->Rgb->a);
    }
    LayoutDrawText(line, x, y);
    // Every line of a text is drawn at the alpha in force before the first one.
    SetColor(r, g, b);
    SetAlpha(a);
    return 0.0f;
}

// The rotated or scaled branch reads Dist and Angle, which CountAll does not set. CountWordsAngles
// has to run after CountAll, or all words land on the line's start.
float TAppTextLine::DrawJust(float x, float y, const TClass* cls) const {
    (void)cls;  // justified words are drawn in the draw state as it stands
    float r = GetRotation();
    float sx = 1, sy = 1;
    GetScale(sx, sy);
    if (r != 0.0f || sx != 1.0f || sy != 1.0f) {
        for (const auto& w : list) {
            if (!w) continue;
            double ang = static_cast<double>(w->Angle) + r;
            // Offsets are cut to whole units towards zero, so 10.7 becomes 10; the plain branch
            // below keeps the fraction.
            int dx = TruncToInt(CosDeg(ang) * w->Dist * sx);
            int dy = TruncToInt(SinDeg(ang) * w->Dist * sy);
            w->Draw(x + static_cast<float>(dx), y + static_cast<float>(dy));
        }
    } else {
        for (const auto& w : list)
            if (w) w->Draw(x + w->x, y);
    }
    return 0.0f;
}

// Zero means not yet counted. Adding words does not clear the stored value, so a line that grows
// after this call needs CountFullWidth and then CountFullHalfWidth again.
float TAppTextLine::GetHalfWidth() {
    if (FullHalfWidth == 0.0f) CountFullHalfWidth();
    return FullHalfWidth;
}

float TAppTextLine::GetFullWidth() {
    if (FullWidth == 0.0f) CountFullWidth();
    return FullWidth;
}

void TAppTextLine::CountWordsAngles() {
    for (const auto& w : list) {
        if (!w) continue;
        w->Dist = w->x;
        w->Angle = w->x < 0.0f ? 180.0f : 0.0f;  // ATan2(0, x) in degrees
    }
}

void TAppTextLine::CountFullHalfWidth() {
    if (FullWidth == 0.0f) CountFullWidth();
    FullHalfWidth = FullWidth * 0.5f;
}

void TAppTextLine::CountFullWidth() { FullWidth = static_cast<float>(LayoutTextWidth(Trim(line))); }

void TAppTextLine::CountAll() {
    CountFullHalfWidth();
    // width leaves out the spaces, so the gap replaces the space between words. With WrapWidth 200
    // and words of 50, 40 and 60, Space is 50 and the gap 25: the words start at 0, 75 and 140, or
    // right to left at 150, 85 and 0.
    Space = WrapWidth - width;
    // A line of one word has no gap to spread (its word simply starts at 0).
    float gap = list.size() > 1 ? Space / static_cast<float>(list.size() - 1) : 0.0f;
    // Right to left, the words go leftward from the line's right end, the first one there.
    float x = RightToLeft ? WrapWidth : 0.0f;
    for (const auto& w : list) {
        if (!w) continue;
        const auto wordWidth = static_cast<float>(LayoutTextWidth(w->word));
        if (RightToLeft) {
            w->x = x - wordWidth;
            x = w->x - gap;
        } else {
            w->x = x;
            x = x + (wordWidth + gap);
        }
    }
}

TAppTextLinePtr CreateTextLine(const std::string& word) {
    auto l = std::make_shared<TAppTextLine>();
    l->list.push_back(CreateTextWord(word));
    l->line = word;
    l->width = static_cast<float>(LayoutTextWidth(word));
    return l;
}

// ---------------------------------------------------------------------------------------------

std::vector<TAppTextLinePtr> TextProcesor::CreateTextWordLines(const std::string& text, float width) {
    Words = SplitString(text, " ");
    TextLines.clear();
    // The whole text's direction is each line's (a line may begin with a word of the other).
    const bool rightToLeft = TextIsRightToLeft(text);
    auto cur = std::make_shared<TAppTextLine>();
    cur->WrapWidth = width;
    cur->RightToLeft = rightToLeft;
    // Each line enters TextLines when it is opened, so after the loop the last one only needs its
    // layout.
    TextLines.push_back(cur);
    // The words of the current line joined by single spaces: what the wrap rule measures.
    std::string joined;
    if (Words.empty()) {
        cur->AddTextWord(CreateTextWord(""));
    } else {
        cur->AddTextWord(CreateTextWord(Words[0]));
        joined = Words[0];
        for (size_t i = 1; i < Words.size(); ++i) {
            const std::string& w = Words[i];
            if (Fits(joined, w, width)) {
                cur->AddTextWord(CreateTextWord(w));
                joined += " " + w;
            } else {
                // The gap depends on the final number and widths of the words, so a line is laid
                // out only once it is complete.
                cur->CountAll();
                cur = std::make_shared<TAppTextLine>();
                cur->WrapWidth = width;
                cur->RightToLeft = rightToLeft;
                cur->AddTextWord(CreateTextWord(w));
                TextLines.push_back(cur);
                joined = w;
            }
        }
    }
    // The last line is spread like the others: two short words on it stand at opposite edges.
    cur->CountAll();
    // The returned vector is a copy sharing the line objects, so they outlive the clearing done by
    // the next wrap.
    return TextLines;
}

void TextProcesor::CreateWordLines(const std::string& text, float width) {
    Line.clear();
    WrapWords(
        text, width, [](const std::string& word) { Line = word; }, []() -> const std::string& { return Line; },
        [](const std::string& word) { Line += " " + word; }, []() { TextLineTexts.push_back(Line); });
}

void TextProcesor::CreateLinesArrays() {
    // Line is not emptied here, so a second call without a new CreateWordLines would add the last
    // line twice.
    if (!Line.empty()) TextLineTexts.push_back(Line);
    CurrTextLines = TextLineTexts;
    CurrLinesWidth.clear();
    CurrLinesWidth.reserve(CurrTextLines.size());
    for (const auto& l : CurrTextLines) CurrLinesWidth.push_back(static_cast<float>(LayoutTextWidth(l)));
}

void TextProcesor::CreateLines(const std::string& text, float width) {
    const auto& cls = AppGlobalManager::CurrTextClass;
    // Selected before wrapping so that the breaks and CurrLinesWidth come from the same font,
    // which stays selected afterwards.
    if (cls && cls->Font) SetImageFont(cls->Font);
    CreateWordLines(text, width);
    CreateLinesArrays();
}

void TextProcesor::CreateLinesList(const std::string& text, float width) {
    LineObj.reset();
    WrapWords(
        text, width, [](const std::string& word) { LineObj = CreateTextLine(word); },
        []() -> const std::string& { return LineObj->line; }, [](const std::string& word) { LineObj->AddWord(word); },
        []() { TextLines.push_back(LineObj); });
    // LineObj keeps pointing at this last line until the next CreateLinesList or Reset, so changes
    // through either reach the same object.
    if (LineObj) TextLines.push_back(LineObj);
}

// Also drops CurrTextLines and CurrLinesWidth, which otherwise change only in CreateLinesArrays.
void TextProcesor::Reset() {
    Words.clear();
    TextLines.clear();
    TextLineTexts.clear();
    Line.clear();
    LineObj.reset();
    CurrTextLines.clear();
    CurrLinesWidth.clear();
}
