/*
 * Draws, saves and loads the contents of a game object: a box, an image, a vector animation or a
 * laid-out text. LoadAppDrawObject picks the kind from the block's "Type", sets the prefix and,
 * for a text, the source screen, and only then runs the kind's Load. Saving runs the other way:
 * each kind starts from _SaveStandard and may add its own entries. Text does its layout in Init,
 * which Load and the text creator call, and Draw then only places the prepared lines. The text's
 * scale, rotation and base point are statics, so all text objects share them.
 */
#include "engine/screen/DrawObject.h"

#include <cmath>
#include <utility>

#include "engine/screen/AppScreen.h"
#include "engine/screen/GameObject.h"
#include "engine/screen/Shape.h"
#include "engine/system/Error.h"
#include "engine/media/TxtFile.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Maths.h"
#include "engine/system/Setter.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A new draw object of kind T with the box width x height, the rest at its defaults.
template <class T>
std::shared_ptr<T> MakeSized(int width, int height) {
    auto d = std::make_shared<T>();
    d->width = width;
    d->height = height;
    return d;
}
}  // namespace

TAppScreen* TAppDrawObject::CurrScreen = nullptr;

int TAppDrawObject::Draw(float, float) { return 0; }

std::shared_ptr<TAppShape> TAppDrawObject::ToShape() { return nullptr; }

int TAppDrawObject::Save(const TBlockFilePtr&) { return 0; }

int TAppDrawObject::Load(const TBlockFilePtr&) { return 0; }

// Both box sizes go into the one entry "Dimensions", width at index 0 and height at index 1, the
// places _LoadDimensions reads them from. The block is returned so that a kind can append its own
// entries to it.
TBlockFilePtr TAppDrawObject::_SaveStandard(const TBlockFilePtr& parent, int typeInt) const {
    TBlockFilePtr block = CreateBlockFile("DrawObject", parent);
    AddIntToBlock(block, "Type", typeInt, 0);
    AddIntToBlock(block, "Dimensions", width, 0);
    AddIntToBlock(block, "Dimensions", height, 1);
    return block;
}

void TAppDrawObject::_LoadDimensions(const TBlockFilePtr& block) {
    width = TruncToInt(GetBFNumber(block, "Dimensions", 0));
    height = TruncToInt(GetBFNumber(block, "Dimensions", 1));
}

// ---------------------------------------------------------------------------------------------
// Rectangle

int TAppDrawObjectRect::Draw(float x, float y) {
    DrawRect(x, y, static_cast<float>(width), static_cast<float>(height));
    return 0;
}

std::shared_ptr<TAppShape> TAppDrawObjectRect::ToShape() {
    return CreateAppShape_Rect(static_cast<float>(width), static_cast<float>(height), 0, 0);
}

std::shared_ptr<TAppDrawObject> TAppDrawObjectRect::Copy() { return MakeSized<TAppDrawObjectRect>(width, height); }

int TAppDrawObjectRect::Save(const TBlockFilePtr& parent) {
    _SaveStandard(parent, GetTypeInt());
    return 0;
}

int TAppDrawObjectRect::Load(const TBlockFilePtr& block) {
    _LoadDimensions(block);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Image

int TAppDrawObjectImage::Free() { return SetField(image, nullptr); }

int TAppDrawObjectImage::Draw(float x, float y) {
    if (image) DrawImageAsset(image, x, y, DrawingMode, ModePercent);
    return 0;
}

// Takes the asset's own size, not the width and height of the box, so the shape and the stored
// "Dimensions" can differ.
std::shared_ptr<TAppShape> TAppDrawObjectImage::ToShape() {
    return CreateAppShape_Rect(static_cast<float>(ImageAssetWidth(image)), static_cast<float>(ImageAssetHeight(image)),
                               0, 0);
}

std::shared_ptr<TAppDrawObject> TAppDrawObjectImage::Copy() {
    auto copy = std::make_shared<TAppDrawObjectImage>();
    copy->image = image;
    copy->ImageUrl = ImageUrl;
    return copy;
}

int TAppDrawObjectImage::Save(const TBlockFilePtr& parent) {
    TBlockFilePtr block = _SaveStandard(parent, GetTypeInt());
    // Without an "Image" entry a later Load falls back to MakeUrl and the default file name under
    // the prefix.
    if (!ImageUrl.empty() && image) AddStringToBlock(block, "Image", ImageUrl, 0);
    return 0;
}

int TAppDrawObjectImage::SaveForExport(const TBlockFilePtr& parent) {
    _SaveStandard(parent, GetTypeInt());
    return 0;
}

// The prefix must be set before this runs, because MakeUrl builds the default name from it. Reload
// comes last so that an override finds ImageUrl settled; here it does nothing, and the asset is
// left as it was.
int TAppDrawObjectImage::Load(const TBlockFilePtr& block) {
    _LoadDimensions(block);
    ImageUrl = GetBFString(block, "Image", 0);
    if (ImageUrl.empty()) MakeUrl();
    Reload();
    return 0;
}

int TAppDrawObjectImage::MakeUrl() {
    const std::string png = prefix + "image.png";
    // With prefix "a/" this gives "a/image.png" if that file is there, else "a/image.jpg". The
    // second name is taken without a check that it exists.
    ImageUrl = FileType(png) == 1 ? png : prefix + "image.jpg";
    return 0;
}

int TAppDrawObjectImage::Export(const std::string& path) {
    if (image && !ImageUrl.empty()) CopyFile(ImageUrl, path);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Vector animation

int TAppDrawObjectAVO::Free() { return SetField(avo, nullptr); }

int TAppDrawObjectAVO::Draw(float x, float y) {
    if (avo) DrawAvoAsset(avo, x, y);
    return 0;
}

std::shared_ptr<TAppShape> TAppDrawObjectAVO::ToShape() { return CreateAppShape_Rect(64, 64, 0, 0); }

std::shared_ptr<TAppDrawObject> TAppDrawObjectAVO::Copy() {
    auto copy = std::make_shared<TAppDrawObjectAVO>();
    copy->avo = avo;
    copy->avoUrl = avoUrl;
    return copy;
}

int TAppDrawObjectAVO::Save(const TBlockFilePtr& parent) {
    _SaveStandard(parent, GetTypeInt());
    return 0;
}

int TAppDrawObjectAVO::SaveForExport(const TBlockFilePtr& parent) {
    _SaveStandard(parent, GetTypeInt());
    return 0;
}

int TAppDrawObjectAVO::Load(const TBlockFilePtr& block) {
    _LoadDimensions(block);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Text

TAppScreen* TAppDrawObjectText::Screen = nullptr;
// These hold what the latest Init or Draw of any text object left in them, so GetXByHAlign and
// GetYByVAlign give offsets at that scale when called from elsewhere.
float TAppDrawObjectText::sx = 1.0f;
float TAppDrawObjectText::sy = 1.0f;
float TAppDrawObjectText::r = 0.0f;
float TAppDrawObjectText::BaseX = 0.0f;
float TAppDrawObjectText::BaseY = 0.0f;

// The base class's CurrScreen is not touched, and LoadStoredText still falls back on it.
void TAppDrawObjectText::ResetStatics() {
    Screen = nullptr;
    sx = sy = 1.0f;
    r = 0.0f;
    BaseX = BaseY = 0.0f;
}

// Text stays, so a later Init can lay the object out again, then in the default class.
int TAppDrawObjectText::Free() {
    Lines.clear();
    Class = nullptr;
    return 0;
}

std::shared_ptr<TAppDrawObject> TAppDrawObjectText::Copy() {
    auto copy = std::make_shared<TAppDrawObjectText>();
    copy->Text = Text;
    copy->HalfWidth = HalfWidth;
    copy->HalfHeight = HalfHeight;
    copy->TxtHeight = TxtHeight;
    copy->Lines = Lines;
    copy->Class = Class;
    return copy;
}

float TAppDrawObjectText::GetXByHAlign(int i) {
    if (!Class || i < 0 || i >= static_cast<int>(Lines.size()) || !Lines[i]) return 0.0f;
    switch (Class->HAlign) {
        case 0: return (HalfWidth - Lines[i]->GetHalfWidth()) * sx;
        case 2: return (static_cast<float>(width) - Lines[i]->GetFullWidth()) * sx;
        default: return 0.0f;
    }
}

// Box 40 high, text 30 high, sy 1: middle gives 20 - 15 = 5, bottom gives 40 - 30 = 10. TxtHeight
// must already be the full total.
float TAppDrawObjectText::GetYByVAlign() {
    if (!Class) return 0.0f;
    switch (Class->VAlign) {
        case 0: return (HalfHeight - TxtHeight * 0.5f) * sy;
        case 2: return (static_cast<float>(height) - TxtHeight) * sy;
        default: return 0.0f;
    }
}

int TAppDrawObjectText::Init() {
    if (!Class) Class = TTextClass::DefaultClass;
    // Measured in the font the lines are drawn in.
    SetImageFont(Class ? Class->Font : nullptr);
    const float vSpace = Class ? Class->VSpace : 0.0f;
    Lines = TextProcesor::CreateTextWordLines(Text, static_cast<float>(width));
    // The offsets below are stored unscaled, since Draw multiplies them by its own scale. A scale
    // left over from an earlier Draw would otherwise be applied twice.
    sx = 1.0f;
    sy = 1.0f;
    HalfWidth = static_cast<float>(width) * 0.5f;
    HalfHeight = static_cast<float>(height) * 0.5f;
    TxtHeight = 0.0f;
    for (size_t i = 0; i < Lines.size(); ++i) {
        TxtHeight += Lines[i]->height;
        // The gap goes between lines only: three lines of height 10 with a gap of 2 make 34, not
        // 36.
        if (i + 1 < Lines.size()) TxtHeight += vSpace;
        Lines[i]->CountAll();
    }
    // A second pass is needed because GetYByVAlign depends on the finished TxtHeight.
    float cy = 0.0f;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const TAppTextLinePtr& line = Lines[i];
        const float lx = GetXByHAlign(static_cast<int>(i));
        const float ly = GetYByVAlign() + cy;
        // The line's offset from the box's corner as a length and an angle in degrees: (30, 40)
        // becomes 50 at about 53.13. Draw can then turn the line about that corner by adding the
        // rotation to the angle.
        line->Dist = std::sqrt(lx * lx + ly * ly);
        line->Angle = static_cast<float>(std::atan2(ly, lx) / kDegToRad);
        if (Class && Class->HAlign == 3) line->CountWordsAngles();
        cy += line->height + vSpace;
    }
    return 0;
}

int TAppDrawObjectText::Draw(float x, float y) {
    GetScale(sx, sy);
    SetImageFont(Class ? Class->Font : nullptr);
    r = GetRotation();
    BaseX = x;
    BaseY = y;
    // An exact comparison with the point of the previous Draw. A text that moved since then keeps
    // its fractional position; one drawn twice at the same point is cut to whole pixels.
    const bool atRest = LastDrawedX == BaseX && LastDrawedY == BaseY;
    const bool justified = Class && Class->HAlign == 3;
    const float vSpace = Class ? Class->VSpace : 0.0f;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const TAppTextLinePtr& line = Lines[i];
        if (!line) continue;
        float px, py;
        if (r != 0.0f) {
            // A line with Dist 50 and Angle 0 under a rotation of 90 lands 50 below the point at
            // scale 1. Dist and Angle already include the lines above, so y is not advanced in
            // this branch.
            const double a = (static_cast<double>(line->Angle) + r) * kDegToRad;
            px = x + static_cast<float>(std::cos(a)) * line->Dist * sx;
            py = y + static_cast<float>(std::sin(a)) * line->Dist * sy;
        } else {
            // Both offsets already carry sx and sy, so they are not scaled again here.
            px = x + GetXByHAlign(static_cast<int>(i));
            py = y + GetYByVAlign();
        }
        if (atRest) {
            px = std::trunc(px);
            py = std::trunc(py);
        }
        if (justified) line->DrawJust(px, py, Class.get());
        else line->Draw(px, py, Class.get());
        if (r == 0.0f) {
            // Each later non-empty line overwrites the value, so the last one stands. Rotated and
            // justified draws leave it as it was.
            if (!justified && !line->line.empty()) TextEndX = static_cast<float>(LayoutTextWidth(line->line));
            // Moves down to the next line: height 20, gap 4 and sy 2 give 48. BaseY keeps the
            // original y for the at-rest check of the next Draw.
            y += (vSpace + line->height) * sy;
        }
    }
    LastDrawedX = BaseX;
    LastDrawedY = BaseY;
    return 0;
}

void SaveStoredText(const TBlockFilePtr& block, const TStoredText& text, const TStoredTextForm& form) {
    // A line reference takes the place of the text: with TextLine 3 and Text "Hello" only
    // "TextLine" is written, and loading fetches the words again from the text file.
    if (text.TextLine != 0) AddIntToBlock(block, "TextLine", text.TextLine, 0);
    else if (form.writesEmptyText || !text.Text.empty()) AddStringToBlock(block, "Text", text.Text, 0);
    if (!text.Class) return;
    // The id is enough for a registered style, as loading looks it up by id. With styleBlocks set,
    // an unregistered one is written out in full instead.
    if (!form.styleBlocks || AppClassManager::isClass(text.Class.get()) != 0)
        AddStringToBlock(block, "Class", text.Class->id, 0);
    else text.Class->Save(block);
}

// The order matters: text and style are both settled before the glyph check at the end, which
// needs the style's font. A screen passed as null is replaced by CurrScreen; if that is null too,
// the glyph check is skipped.
void LoadStoredText(const TBlockFilePtr& block, TAppScreen* screen, TStoredText& text, const TStoredTextForm& form) {
    const int n = TruncToInt(GetBFNumber(block, "TextLine", 0));
    if (n != 0) {
        // The line number is kept either way, so saving writes the reference back.
        text.TextLine = n;
        if (screen == nullptr) screen = TAppDrawObject::CurrScreen;
        if (screen == nullptr) Warning(form.noScreen);
        else text.Text = form.throughScreen ? screen->GetTxt(n) : GetTxtLine(screen->TxtFile, n);
    } else {
        text.Text = GetBFString(block, "Text", 0);
    }
    const std::string classId = GetBFString(block, "Class", 0);
    if (!classId.empty()) {
        // Can leave the style null when no registered style has this id; TAppDrawObjectText::Load
        // puts the default class in its place.
        text.Class = AppClassManager::GetTextClass(classId, 0);
    } else if (form.styleBlocks) {
        // A missing block gives a new style's values.
        auto cls = std::make_shared<TTextClass>();
        const TBlockFilePtr classBlock = GetBlockFile(block, "Class");
        cls->LoadFromBlock(classBlock);
        cls->Load(classBlock);
        text.Class = cls;
    } else {
        text.Class = TTextClass::DefaultClass;
    }
    // A text whose letters cannot be drawn beside the screen's other texts is left out, told as
    // its file's: the screen's text file, else the file the object is read from.
    if (screen == nullptr) screen = TAppDrawObject::CurrScreen;
    if (screen != nullptr && !text.Text.empty()) {
        const std::string read = FileNowRead();
        const std::string file = n != 0 ? screen->TextFileName() : read.empty() ? screen->FileUrl : read;
        // Only the text is emptied. TextLine keeps its number, so a referenced line is still saved
        // as a reference.
        if (!screen->TakeTextGlyphs(text.Class ? text.Class->Font : nullptr, text.Text, file)) text.Text.clear();
    }
}

namespace {

// The draw object's text writes its text even when empty and its style by id alone.
const TStoredTextForm kDrawTextForm{true, false, false, "Couldn't find text reference for TAppDrawObjectText!"};

}  // namespace

int TAppDrawObjectText::Save(const TBlockFilePtr& parent) {
    SaveStoredText(_SaveStandard(parent, GetTypeInt()), {TextLine, Text, Class}, kDrawTextForm);
    return 0;
}

int TAppDrawObjectText::Load(const TBlockFilePtr& block) {
    _LoadDimensions(block);
    // The present TextLine and Text go in because LoadStoredText leaves either one unchanged in
    // some cases; starting from blanks would lose them when they are copied back below.
    TStoredText stored{TextLine, std::move(Text), nullptr};
    LoadStoredText(block, Screen, stored, kDrawTextForm);
    TextLine = stored.TextLine;
    Text = std::move(stored.Text);
    Class = stored.Class ? stored.Class : TTextClass::DefaultClass;
    // Must come last, since the layout depends on the box, the text and the class read above.
    Init();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Creators

TAppDrawObjectPtr CreateAppDrawObject_Rect(int width, int height) {
    return MakeSized<TAppDrawObjectRect>(width, height);
}

TAppDrawObjectPtr CreateAppDrawObject_Image(const TImageAssetPtr& image, int width, int height) {
    auto d = MakeSized<TAppDrawObjectImage>(width, height);
    d->image = image;
    return d;
}

TAppDrawObjectPtr CreateAppDrawObject_Text(const std::string& text, int textLine, const TTextClassPtr& cls, int width,
                                           int height) {
    auto d = MakeSized<TAppDrawObjectText>(width, height);
    d->Text = text;
    d->TextLine = textLine;
    d->Class = cls;
    // Runs once box, text and class are in place; a null cls becomes the default class there.
    d->Init();
    return d;
}

TAppDrawObjectPtr CreateAppDrawObject_AVO(const TAVOAssetPtr& avo, int width, int height) {
    auto d = MakeSized<TAppDrawObjectAVO>(width, height);
    d->avo = avo;
    return d;
}

// These numbers must match each kind's GetTypeInt, which Save writes as "Type"; a mismatch would
// load a saved object as another kind.
TAppDrawObjectPtr CreateNewAppDrawObjectByType(int type) {
    switch (type) {
        case 1: return std::make_shared<TAppDrawObjectRect>();
        case 2: return std::make_shared<TAppDrawObjectImage>();
        case 3: return std::make_shared<TAppDrawObjectText>();
        case 4: return std::make_shared<TAppDrawObjectAVO>();
        default: return nullptr;
    }
}

TAppDrawObjectPtr LoadAppDrawObject(const TBlockFilePtr& block, TGameObject* owner) {
    TAppDrawObjectPtr d = CreateNewAppDrawObjectByType(TruncToInt(GetBFNumber(block, "Type", 0)));
    if (!d) return nullptr;
    const bool isText = dynamic_cast<TAppDrawObjectText*>(d.get()) != nullptr;
    // The owner's screen is the text source for this one load only: left set, a later load
    // would read the texts of a screen that is no longer being loaded (or no longer exists).
    if (isText) TAppDrawObjectText::Screen = owner != nullptr ? owner->Screen : nullptr;
    // Set before Load because an image without an "Image" entry builds its file name from it.
    d->prefix = owner != nullptr ? owner->Prefix : std::string();
    d->Load(block);
    if (isText) TAppDrawObjectText::Screen = nullptr;
    return d;
}
