// The texture registry: description files, the two caches and their keys, and what a request
// that cannot be met gets.
#include "engine/media/ImgTex.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Strings.h"
#include "support/CapturedOutput.h"
#include "support/Png.h"
#include "support/TestSupport.h"

using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// An ASSERT in a helper leaves only the helper: if the save fails, the test is marked as failed
// but the caller runs on without the file.
void WritePng(const std::string& path, int w, int h, int argb) {
    TPixmapPtr p = CreatePixmap(w, h);
    p->ClearPixels(argb);
    ASSERT_TRUE(SavePixmapPNG(p, path));
}

// The registry's lists and bDir are global, so one test's textures would answer the next test's
// requests. The registry is therefore emptied both before and after each test, and bDir is put
// back to its saved value.
class ImgTexTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string savedBDir;

    void SetUp() override {
        savedBDir = bDir;
        TImgTex::ResetRegistry();
        // 0xFF00FF00 does not fit a signed int, hence the explicit cast to the int that WritePng
        // takes.
        WritePng(dir.file("Tex.png"), 32, 16, int(0xFF00FF00));
        // CR LF line ends; a picture name in the ignored header; names with blanks and in lower
        // case; an empty line standing for a number; three lines of an incomplete record.
        WriteFileBytes(dir.file("Tex.txt"),
                       "HEADER\r\n"
                       "  button \r\n0\r\n0\r\n16\r\n8\r\n"
                       "icon\r\n16\r\n0\r\n4px\r\n8\r\n"
                       "wide\r\n\r\n8\r\n32\r\n8\r\n"
                       "LOST\r\n1\r\n2\r\n");
    }
    void TearDown() override {
        TImgTex::ResetRegistry();
        TImg::ResetSetup();
        bDir = savedBDir;
    }
    // The suffix starts at the bar that parts file from picture: Tex("|icon") asks for one picture
    // of the texture, Tex("") names the texture itself.
    std::string Tex(const std::string& suffix) const { return dir.path() + "/Tex.png" + suffix; }
};

// Empty pieces at the front and in the middle are kept, but one at the end is dropped: "|a" gives
// two pieces, "a|" only one. Empty text gives no pieces at all, and an empty separator leaves the
// text whole.
TEST(ImgTexSplit, SplitStringByCharPieces) {
    const struct {
        const char* text;
        const char* sep;
        std::vector<std::string> want;
    } cases[] = {
        {"", "|", {}},
        {"a||b", "|", {"a", "", "b"}},
        {"a|", "|", {"a"}},
        {"|a", "|", {"", "a"}},
        {"abc", "", {"abc"}},
        {"a|b", "|b", {"a|b"}},                  // longer separators never match
        {"x\xC3\xA9y", "\xC3\xA9", {"x", "y"}},  // one character of two bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TImgTex::SplitStringByChar(c.text, c.sep), c.want) << c.text << " / " << c.sep;
    }
}

// After the header each record takes five lines: name, x, y, w, h. Names come out trimmed and in
// upper case, "4px" reads as 4 and the empty line as 0, so "wide" lies at 0,8. LOST has only two
// of its four numbers and is dropped.
TEST_F(ImgTexTest, DescriptionRecordsAfterTheHeaderLine) {
    TImgTexPtr tex = LoadTextureFile(Tex(""), 2);
    const struct {
        const char* name;
        int x, y, w, h;
    } want[] = {{"BUTTON", 0, 0, 16, 8}, {"ICON", 16, 0, 4, 8}, {"WIDE", 0, 8, 32, 8}};
    // This must be an ASSERT, since the loop below indexes images by the length of want.
    ASSERT_EQ(tex->images.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const TImgPtr& img = tex->images[i];
        EXPECT_EQ(img->name, want[i].name);
        EXPECT_EQ((std::vector<int>{img->x, img->y, img->w, img->h}),
                  (std::vector<int>{want[i].x, want[i].y, want[i].w, want[i].h}))
            << want[i].name;
        EXPECT_EQ(img->texture, tex);
        // 0 marks a part of a texture; a picture loaded whole has 1.
        EXPECT_EQ(img->isSingle, 0);
    }
    EXPECT_EQ(tex->GetImage("header"), nullptr);
    EXPECT_EQ(tex->GetImage("LOST"), nullptr);
    EXPECT_EQ(tex->GetImage("  icon\t"), tex->images[1]);
    EXPECT_EQ(tex->Img, nullptr) << "describing a texture loads no pixels";
    EXPECT_EQ(tex->flags, 2);
}

TEST_F(ImgTexTest, SubImagesAreCachedByLowerCasePathAndTrimmedUpperName) {
    TImgPtr a = LoadImg(Tex("|icon"), 2);
    ASSERT_EQ(TImgTex::AllLoadedTextures.size(), 1u);
    TImgTexPtr tex = TImgTex::AllLoadedTextures[0];
    EXPECT_EQ(tex->url, Lower(Tex("")));
    ASSERT_NE(tex->Img, nullptr) << "the first request loads the pixels";
    EXPECT_EQ(ImageWidth(tex->Img), 32);

    // Once read, the description is not read again.
    WriteFileBytes(dir.file("Tex.txt"), "H\nOTHER\n0\n0\n1\n1\n");
    // The rewritten description knows only OTHER, so ICON can now be found only in the records
    // already held.
    std::string upperUrl = Upper(dir.path()) + "/TEX.PNG| ICON ";
    TImgPtr b = LoadImg(upperUrl, 6);
    EXPECT_EQ(a, b) << "the very same sub-image object";
    // a and b are one object, so the second request has changed a->Url as well.
    EXPECT_EQ(b->Url, upperUrl) << "the url of the last request, unchanged";
    EXPECT_EQ(TImgTex::AllLoadedTextures.size(), 1u);
    // Flags are no part of a texture's key: asking with 4 finds the texture first loaded with 2.
    // Whole images differ in this.
    EXPECT_EQ(TImgTex::GetTex(Tex(""), 4), tex);
    EXPECT_EQ(tex->flags, 2) << "the first request's flags stay";
}

TEST_F(ImgTexTest, WholeImagesAreCachedByUrlAnyCaseAndFlags) {
    std::string url = dir.file("Tex.png");
    TImgPtr first = LoadImg(url, 2);
    TImgPtr again = LoadImg(Upper(url), 2);
    TImgPtr other = LoadImg(url, 6);
    ASSERT_NE(first->image, nullptr);
    // The object that loaded the file carries the url as its name, while a copy has an empty name.
    // The last check of this test relies on that to tell a fresh load from a copy.
    EXPECT_EQ(first->name, url);
    EXPECT_EQ((std::vector<int>{first->w, first->h, first->isSingle, first->MyLoadedFlags}),
              (std::vector<int>{32, 16, 1, 2}));

    EXPECT_NE(again, first);
    EXPECT_EQ(again->image, first->image) << "a copy shares the picture";
    EXPECT_EQ(again->name, "");
    EXPECT_NE(other->image, first->image) << "other flags load the file again";
    EXPECT_EQ(TImgTex::AllLoadedSingles, (std::vector<TImgPtr>{first, other}));

    again->Free();  // a copy is not in the cache: nothing leaves it
    EXPECT_EQ(TImgTex::AllLoadedSingles.size(), 2u);
    first->Free();
    EXPECT_EQ(TImgTex::AllLoadedSingles, (std::vector<TImgPtr>{other}));
    EXPECT_EQ(first->image, nullptr);
    // The entry with flags 6 is still cached, but it does not match flags 2, so the file is read
    // again.
    TImgPtr reloaded = LoadImg(url, 2);
    EXPECT_EQ(reloaded->name, url) << "after Free the next request loads anew";
}

// A failed request still returns an object, with no picture, no texture and width 0, so a caller
// can draw or measure it without a null check. "Tex.png|" counts as a request for a picture with
// an empty name, not for the whole file.
TEST_F(ImgTexTest, RequestsThatCannotBeMetAreReportedAndGiveAnEmptyImage) {
    WriteFileBytes(dir.file("NoDesc.png"), "");
    const struct {
        std::string url;
        std::string line;  // the start of the first report line
    } cases[] = {
        {Tex("|NOPE"), "ERROR ( File: ImgTex  Code: TImgTex::LoadImgTex ) No image named \"NOPE\""},
        {Tex("|"), "ERROR ( File: ImgTex  Code: TImgTex::LoadImgTex ) No image named \"\""},
        {dir.file("NoDesc.png|A"),
         "NO FILE ERROR ( File: ImgTex  Code: TImgTex::LoadTex ) No such file or directory! Url = " +
             Lower(dir.file("nodesc.txt"))},
        {"|A", "ERROR ( File: ImgTex  Code: TImgTex::LoadImgTex ) Texture url without a texture path!"},
        {dir.file("missing.png"),
         "NO FILE ERROR ( File: ImgTex  Code: TImgTex::LoadImgSingle ) No such file or "
         "directory! Url = " +
             dir.file("missing.png")},
        {dir.file("Tex.txt"), "ERROR ( File: ImgTex  Code: TImgTex::LoadImgSingle ) Couldn't load TImg object!"},
    };
    for (const auto& c : cases) {
        testsupport::CaptureOutput();
        TImgPtr img = LoadImg(c.url, -1);
        std::string out = testsupport::CapturedOutput();
        // Only the start is compared, so a case may print more after its first line.
        EXPECT_EQ(out.substr(0, c.line.size()), c.line) << c.url;
        ASSERT_NE(img, nullptr) << c.url;
        EXPECT_EQ(img->image, nullptr);
        EXPECT_EQ(img->texture, nullptr);
        EXPECT_EQ(ImgWidth(img), 0);
        EXPECT_EQ(img->Url, c.url);
    }
    // The unknown names were not added to the texture, and a failed whole image is not cached.
    EXPECT_EQ(TImgTex::GetTex(Tex(""), -1)->images.size(), 3u);
    EXPECT_TRUE(TImgTex::AllLoadedSingles.empty());
}

TEST_F(ImgTexTest, BareTextureNameIsTakenFromTheDataFolder) {
    bDir = dir.path() + "/";
    TImgPtr img = LoadImg("tex.png|WIDE", -1);
    ASSERT_NE(img->texture, nullptr);
    // The folder is expected as bDir gives it, with only the name in lower case. The file on disk
    // is Tex.png, so loading its pixels depends on a file lookup that ignores case.
    EXPECT_EQ(img->texture->url, dir.path() + "/tex.png");
    EXPECT_NE(img->texture->Img, nullptr);
    EXPECT_EQ(LoadImg("TEX.png|button", -1)->texture, img->texture);
}

TEST_F(ImgTexTest, PrintMeListsPixelsAndPictures) {
    TImgPtr icon = LoadImg(Tex("|ICON"), -1);
    TImgTexPtr tex = icon->texture;
    testing::internal::CaptureStdout();
    tex->PrintMe();
    // A texture made directly, with nothing loaded, covers the NULL and zero-count output.
    TImgTex().PrintMe();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Img: OK\nIMAGES: 3\n\tBUTTON - OK\n\tICON - OK\n\tWIDE - OK\n\n"
              "Img: NULL\nIMAGES: 0\n\n");
}

}  // namespace

namespace {

// Here the header is a number and is taken as the count of pictures. A is complete and usable, B
// stops after its x, and C is not there at all.
TEST_F(ImgTexTest, ADescriptionCutShortIsReportedOnceNotForEveryPictureItLacks) {
    // Its header counts four pictures; the file ends in the second.
    WritePng(dir.file("Cut.png"), 32, 16, int(0xFF00FF00));
    WriteFileBytes(dir.file("Cut.txt"), "4\nA\n0\n0\n8\n8\nB\n8\n");
    testsupport::CaptureOutput();
    EXPECT_EQ(ImgWidth(LoadImg(dir.file("Cut.png|A"), -1)), 8);
    EXPECT_EQ(LoadImg(dir.file("Cut.png|B"), -1)->texture, nullptr);
    EXPECT_EQ(LoadImg(dir.file("Cut.png|C"), -1)->texture, nullptr);
    const std::string out = testsupport::CapturedOutput();
    // The whole output is compared, so a "No image named" line for B or C would fail here.
    EXPECT_EQ(out, "ERROR ( File: ImgTex  Code: TImgTex::LoadTex ) Texture description '" + Lower(dir.file("cut.txt")) +
                       "' is cut short; the pictures it lacks are drawn as placeholders\n");
}

}  // namespace

namespace {

// A picture refused for a limit is said in one line that names the file and the limit: a side, a
// picture's pixels, the budget of the screen's pictures, the size of its file.
TEST_F(ImgTexTest, APictureRefusedForALimitIsSaidInOneLineNamingTheLimit) {
    TPixmapPtr pixel = CreatePixmap(1, 1);
    const std::string png = EncodePNG(pixel);
    WriteFileBytes(dir.file("wide.png"), testsupport::PngClaiming(png, 20000, 1));
    // 16384 is exactly the longest side allowed, so the side check passes and the pixel check
    // refuses: 16384 x 8192 is 134,217,728, twice the limit.
    WriteFileBytes(dir.file("many.png"), testsupport::PngClaiming(png, 16384, 8192));
    WritePng(dir.file("fits.png"), 64, 64, int(0xFF00FF00));
    WriteFileBytes(dir.file("huge.png"), png);
    // The file is lengthened to one byte past the limit. Its front is still the one-pixel PNG, so
    // size alone is the reason to refuse it.
    ASSERT_EQ(truncate(dir.file("huge.png").c_str(), MaxFileBytes(FileKind::Picture) + 1), 0);
    int64_t used = 3000;
    // The budget is not passed to LoadImg; it applies while this object lives, so it must outlast
    // the loop. fits.png alone would fit, but 3,000 + 4,096 = 7,096 passes 6,000. wide.png would
    // pass it too, yet its side is what gets reported.
    const TPictureBudget budget(used, 6000);
    const std::string start = "ERROR ( File: ImgTex  Code: TImgTex::LoadImgSingle ) Couldn't load TImg object! Url = ";
    const struct {
        std::string file, reason;
    } cases[] = {
        {"wide.png", "its 20000 x 1 pixels pass the 16384 pixels a picture's side may have"},
        {"many.png", "its 16384 x 8192 pixels pass the 67,108,864 pixels a picture may have"},
        {"fits.png",
         "its 4,096 pixels would take the pictures of this screen past their budget of 6,000 pixels (3,000 taken)"},
        {"huge.png", "its file is larger than the 269,484,032 bytes a picture's file may have"},
    };
    for (const auto& c : cases) {
        // The two streams are captured apart to show which one carries the message. Both captures
        // must end within each round, as a stream can have only one at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const TImgPtr img = LoadImg(dir.file(c.file), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        // The one line, on the error stream; nothing else said.
        EXPECT_EQ(err, start + dir.file(c.file) + ": " + c.reason + "\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.file;
        EXPECT_EQ(img->image, nullptr) << c.file;
    }
}

}  // namespace
