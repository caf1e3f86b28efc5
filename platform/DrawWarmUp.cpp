#include "platform/DrawWarmUp.h"

#include <iterator>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/GLTexture.h"
#include "platform/Image.h"
#include "platform/QuadBatch.h"
#include "platform/WindowFrames.h"

namespace {

// The shapes of texture whose mipmaps take code of their own: square and a power of two, square
// and odd on the way down, wider than tall ending in a row, and one ending in a column of two.
constexpr int kMipmapShapes[][2] = {{16, 16}, {72, 72}, {48, 32}, {32, 24}};
constexpr int kMipmapSteps = static_cast<int>(std::size(kMipmapShapes));

// The textures drawn with: filtered, unfiltered (or a filtered one drawn texel for pixel), and
// filtered with mipmaps.
enum Sampling { Plain = -1, Linear, Nearest, MipLinear, kSamplings };

struct Combination {
    int blend;
    int sampling;
    bool replace;
};

// The ways the game's screens draw (each compiled way costs the renderer memory, so only those):
// quads without mixing, mixed and added; plain, or textured in each sampling, modulated by the
// draw colour or drawn as they are.
std::vector<Combination> Combinations() {
    std::vector<Combination> all;
    for (int blend : {SOLIDBLEND, ALPHABLEND, LIGHTBLEND}) {
        all.push_back({blend, Plain, false});
        for (int sampling = Linear; sampling < kSamplings; ++sampling)
            for (bool replace : {false, true}) all.push_back({blend, sampling, replace});
    }
    return all;
}

std::shared_ptr<TGLTexture> MakeTexture(int width, int height, bool filtered, bool mipmapped) {
    auto pixmap = CreatePixmap(width, height);
    // Two colours, half transparent: nothing is taken for one plain colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixmap->WritePixel(x, y, (x + y) % 2 ? int(0x80FF8040) : int(0xFF2060C0));
    return std::make_shared<TGLTexture>(pixmap, filtered, mipmapped);
}

}  // namespace

void DrawWarmUp::Step(QuadBatch& batch, WindowFrames& frames, double budgetMs) {
    if (!pending_) return;
    static const std::vector<Combination> combinations = Combinations();
    // The mipmaps first, then the combinations.
    const int steps = kMipmapSteps + static_cast<int>(combinations.size());
    const double start = SteadyNowMs();
    constexpr int kSide = 16;
    std::shared_ptr<TGLTexture> textures[kSamplings];
    // Drawn where the frames are drawn, in a corner put back after (the copy aside is the frame
    // cache's copy of the window, warmed up too).
    const bool drawn = frames.DrawInPlace(kSide, [&] {
        do {
            const auto step = static_cast<size_t>(next_);
            if (step < std::size(kMipmapShapes)) {
                // The analyzer loses the bound checked on the line above inside this lambda.
                // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
                MakeTexture(kMipmapShapes[step][0], kMipmapShapes[step][1], true, true)->Prepare();
            } else {
                const Combination& c = combinations[step - std::size(kMipmapShapes)];
                RunStyle style;
                style.blend = c.blend;
                style.replace = c.replace;
                if (c.sampling != Plain) {
                    auto& texture = textures[c.sampling];
                    if (!texture) texture = MakeTexture(4, 4, c.sampling != Nearest, c.sampling == MipLinear);
                    style.texture = texture.get();
                    style.id = texture->Prepare();
                }
                const BatchVertex corners[4] = {{1, 1, 0, 0, 1, 0.5f, 0.25f, 0.75f},
                                                {9, 1, 1, 0, 1, 0.5f, 0.25f, 0.75f},
                                                {9, 9, 1, 1, 1, 0.5f, 0.25f, 0.75f},
                                                {1, 9, 0, 1, 1, 0.5f, 0.25f, 0.75f}};
                batch.Add(style, corners);
                batch.Flush();
            }
            ++next_;
        } while (next_ < steps && SteadyNowMs() - start < budgetMs);
    });
    // Gone once their quads were drawn out.
    for (auto& texture : textures) texture = nullptr;
    if (!drawn || next_ >= steps) pending_ = false;
}
