// Drawing a frame record's plan (platform/FrameRecord.h) within rectangles of the window, for the
// frame cache (platform/FrameCache.h), and what that costs before it is drawn: GL calls and
// pixels filled. Not for callers outside platform/.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/FrameRecord.h"

// What drawing takes: GL calls, and window pixels filled (counting overlaps again).
struct DrawCost {
    size_t calls = 0;
    double pixels = 0.0;
    DrawCost& operator+=(const DrawCost& o) {
        calls += o.calls;
        pixels += o.pixels;
        return *this;
    }
    // The cost in pixels: each call as many pixels as the software renderer fills in its time.
    double Pixels() const;
};

class PlanDrawer {
public:
    // `covered` is scratch of a window's pixels, which drawers may share.
    explicit PlanDrawer(std::vector<uint64_t>& covered) : covered_(covered) {}
    // Readies the plan's shapes to be drawn within the rectangles (window pixels, GL's rows, not
    // overlapping): what each shape touches, and what later opaque quads hide of each large one.
    void Prepare(const FrameRecord& rec, const std::vector<DrawSegment>& plan, const PixelRect* rects, size_t count);
    // What drawing the prepared plan takes.
    DrawCost Cost() { return Walk(nullptr); }
    // Draws the prepared plan's shapes that meet the rectangles, within them (and each run within
    // its own scissor): their pixels there come out as the plan drawn whole draws them. Returns
    // the shapes drawn around what later opaque quads hide.
    long Draw(QuadBatch& batch);

private:
    DrawCost Walk(QuadBatch* batch);

    const FrameRecord* rec_ = nullptr;
    const std::vector<DrawSegment>* plan_ = nullptr;
    std::vector<PixelRect> rects_;
    std::vector<PixelRect> boxes_;      // the pixels each shape of the plan touches, segment by segment
    std::vector<size_t> firstBox_;      // each segment's first box
    std::vector<PixelRect> hidden_;     // what later opaque quads hide of each segment
    std::vector<PixelRect> hiddenAll_;  // the same for each rectangle, one after another
    std::vector<uint64_t>& covered_;    // the window's pixels later opaque quads paint (bits)
    long hiddenDrawn_ = 0;
};

// A texture of the window's pixels (rows bottom up, as GL copies and draws them: the frame cache's
// copy, a kept frame) drawn over the rectangles in one call (none: only counted), texel for pixel
// and unmixed: the window's pixels there are the texture's. Returns what it takes. The GL scissor
// is left on the whole window.
DrawCost DrawWindowTexture(QuadBatch* batch, unsigned texture, const FrameWindow& window, const PixelRect* rects,
                           size_t count);
