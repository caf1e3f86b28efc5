#include "platform/PlanDrawer.h"

#include <GL/gl.h>

#include "platform/GLTexture.h"

namespace {

// ---- Tuning ----
//
// Pixels are counted as pictures drawn texel for pixel and unmixed (the floor's, the copy of the
// window's) cost to fill: a plain colour kPlainPixel of one, a mixed pixel kMixedPixel times as
// much, a filtered one kFilteredPixel times (measured on the software renderer, a window's worth
// each: a texture unmixed 4.1 ms, mixed 6.1, filtered and mixed 9.1, a plain colour 1.3 and 2.0).
constexpr double kPlainPixel = 0.35;
constexpr double kMixedPixel = 1.5;
constexpr double kFilteredPixel = 1.5;
// A GL call costs the software renderer (Mesa's llvmpipe) a copy of its whole drawing state into
// fresh memory, 64 kB a call (at every change, the scissor's included): about what filling
// kCallPixels such pixels costs (measured: one window-sized picture drawn in 128 calls under as many
// scissors costs 1.3 to 1.4 times the picture drawn in one). Past kManyCalls calls in a frame,
// the memory they take is more than the heap keeps from frame to frame, and each costs twice as
// much (384 calls: 3 to 3.5 times).
constexpr double kCallPixels = 3000.0;
constexpr size_t kManyCalls = 96;
// A segment of shapes over at least kHideUnder of the window (a background) is drawn around what
// later opaque quads hide, where that is at least kHideWorth of the window (three calls more).
constexpr double kHideUnder = 0.125;
constexpr double kHideWorth = 0.03;

// The corners of the k-th shape of a segment.
const BatchVertex* Corners(const FrameRecord& rec, const DrawSegment& seg, const RecordedRun& run, int k) {
    return rec.vertices.data() + seg.vertex + static_cast<size_t>(k) * run.CornersEach();
}

// Window pixels per virtual pixel on one axis (1 while the window has no virtual size).
float PerUnit(int pixels, float units) { return units > 0.0f ? static_cast<float>(pixels) / units : 1.0f; }

// The segment's quads are drawn texel for pixel (sampled unfiltered, one texel to a pixel, texel
// corners on pixel corners), each an upright rectangle of one colour: every pixel one of them
// covers takes its texel, and the colour, whatever rounding its corners carry. Cut to a
// rectangle of whole pixels, a quad then draws the pixels it drew there under that rectangle as
// scissor, each as it drew them.
bool CutsExactly(const FrameRecord& rec, const DrawSegment& seg, const RecordedRun& run) {
    if (!run.style.unfiltered || run.style.kind != ShapeKind::Quad) return false;
    for (int k = 0; k < seg.shapes; ++k) {
        const BatchVertex* q = Corners(rec, seg, run, k);
        if (q[1].y != q[0].y || q[3].x != q[0].x || q[2].x != q[1].x || q[2].y != q[3].y || !(q[1].x > q[0].x) ||
            !(q[3].y > q[0].y))
            return false;
        for (int c = 1; c < 4; ++c)
            if (q[c].r != q[0].r || q[c].g != q[0].g || q[c].b != q[0].b || q[c].a != q[0].a) return false;
    }
    return true;
}

// Such a quad cut to the rectangle (window pixels, GL's rows): each side the quad's own where it
// lies within the rectangle, else the rectangle's, its texture coordinates in proportion.
void CutQuad(const FrameWindow& w, const BatchVertex* q, const PixelRect& clip, BatchVertex* out) {
    const float sx = PerUnit(w.pixW, w.virtualW), sy = PerUnit(w.pixH, w.virtualH);
    const float left = q[0].x * sx, right = q[1].x * sx, top = q[0].y * sy, bottom = q[3].y * sy;
    float x0 = q[0].x, x1 = q[1].x, y0 = q[0].y, y1 = q[3].y, u0 = q[0].u, u1 = q[1].u, v0 = q[0].v, v1 = q[3].v;
    const float du = (q[1].u - q[0].u) / (right - left), dv = (q[3].v - q[0].v) / (bottom - top);
    const float cl = static_cast<float>(clip.x0), cr = static_cast<float>(clip.x1);
    const float ct = static_cast<float>(w.pixH - clip.y1), cb = static_cast<float>(w.pixH - clip.y0);
    if (cl > left) x0 = cl / sx, u0 = q[0].u + (cl - left) * du;
    if (cr < right) x1 = cr / sx, u1 = q[0].u + (cr - left) * du;
    if (ct > top) y0 = ct / sy, v0 = q[0].v + (ct - top) * dv;
    if (cb < bottom) y1 = cb / sy, v1 = q[0].v + (cb - top) * dv;
    const float r = q[0].r, g = q[0].g, b = q[0].b, a = q[0].a;
    out[0] = {x0, y0, u0, v0, r, g, b, a};
    out[1] = {x1, y0, u1, v0, r, g, b, a};
    out[2] = {x1, y1, u1, v1, r, g, b, a};
    out[3] = {x0, y1, u0, v1, r, g, b, a};
}

// What filling a pixel of shapes of the style costs (see kPlainPixel).
double PixelCost(const RunStyle& style) {
    const bool filtered = style.texture && style.texture->Filtered() && !style.unfiltered;
    double cost = style.id == 0 ? kPlainPixel : filtered ? kFilteredPixel : 1.0;
    return style.blend == SOLIDBLEND || style.blend == MASKBLEND ? cost : cost * kMixedPixel;
}

// Where the shapes go: to the batch under the scissor set for them, or only counted (GL calls
// as the batch would make them, and the pixels filled).
class Sink {
public:
    explicit Sink(QuadBatch* batch) : batch_(batch) {}
    void Scissor(const PixelRect& clip) {
        if (clip == applied_) return;
        if (batch_) {
            batch_->Flush();
            glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        } else {
            EndCall();
        }
        applied_ = clip;
    }
    void Add(const RunStyle& style, const BatchVertex* corners, double pixels) {
        if (batch_) {
            batch_->Add(style, corners);
            return;
        }
        if (waiting_ && !(style == style_)) EndCall();
        style_ = style;
        waiting_ = true;
        cost_.pixels += pixels * PixelCost(style);
    }
    DrawCost End() {
        if (batch_) batch_->Flush();
        EndCall();
        return cost_;
    }

private:
    void EndCall() {
        if (waiting_) ++cost_.calls;
        waiting_ = false;
    }
    QuadBatch* batch_;
    PixelRect applied_{0, 0, -1, -1};
    RunStyle style_;
    bool waiting_ = false;
    DrawCost cost_;
};

}  // namespace

double DrawCost::Pixels() const {
    const size_t many = calls > kManyCalls ? calls - kManyCalls : 0;
    return pixels + kCallPixels * static_cast<double>(calls + many);
}

void PlanDrawer::Prepare(const FrameRecord& rec, const std::vector<DrawSegment>& plan, const PixelRect* rects,
                         size_t count) {
    rec_ = &rec;
    plan_ = &plan;
    rects_.assign(rects, rects + count);
    boxes_.clear();
    firstBox_.clear();
    for (const DrawSegment& seg : plan) {
        firstBox_.push_back(boxes_.size());
        const RecordedRun& run = rec.runs[seg.run];
        for (int k = 0; k < seg.shapes; ++k) boxes_.push_back(ShapePixels(rec, run, Corners(rec, seg, run, k)));
    }
    hiddenAll_.clear();
    for (const PixelRect& rect : rects_) {
        HiddenRects(rec, plan, rect, kHideUnder * rec.window.Area(), hidden_, covered_);
        hiddenAll_.insert(hiddenAll_.end(), hidden_.begin(), hidden_.end());
    }
}

long PlanDrawer::Draw(QuadBatch& batch) {
    hiddenDrawn_ = 0;
    Walk(&batch);
    return hiddenDrawn_;
}

// The plan's calls one after another (the segments of one call are together in the plan), each
// drawn within every rectangle in turn before the next, and all its segments within a rectangle
// before the next rectangle: calls in a row then share their texture and blend, only the scissor
// changes between them (a change of texture or blend costs the software renderer far more than
// one of scissor), and there is one call for each rectangle a call's shapes meet. The rectangles
// do not overlap, so each pixel still sees the segments in the plan's order. A shape as large as
// a background is left out where later opaque quads paint over it (the board's tiles): it is
// drawn in the strips around the rectangle they hide.
DrawCost PlanDrawer::Walk(QuadBatch* batch) {
    const FrameRecord& rec = *rec_;
    const std::vector<DrawSegment>& plan = *plan_;
    const size_t count = rects_.size();
    const double window = rec.window.Area();
    Sink sink(batch);
    auto draw = [&](size_t i, const RecordedRun& run, const PixelRect& clip) {
        const DrawSegment& seg = plan[i];
        if (!seg.box.Meets(clip)) return;
        for (int k = 0; k < seg.shapes; ++k) {
            const PixelRect box = boxes_[firstBox_[i] + k].Meet(clip);
            if (box.Empty()) continue;
            sink.Scissor(clip);  // (set for the first shape drawn within it: a scissor set costs too)
            sink.Add(run.style, Corners(rec, seg, run, k), box.Area());
        }
    };
    // Quads that cut exactly are cut to each rectangle and go in one call for all of them, under
    // their run's own scissor (the main menu's background, once rather than once a rectangle).
    const PixelRect whole = rec.window.Whole();
    auto drawCut = [&](size_t i, const RecordedRun& run, const PixelRect& clip) {
        const DrawSegment& seg = plan[i];
        if (!seg.box.Meets(clip)) return;
        BatchVertex cut[4];
        for (int k = 0; k < seg.shapes; ++k) {
            const PixelRect box = boxes_[firstBox_[i] + k].Meet(clip);
            if (box.Empty()) continue;
            sink.Scissor(run.scissor.Set() ? whole.Meet(run.scissor.Rect()) : whole);
            CutQuad(rec.window, Corners(rec, seg, run, k), clip, cut);
            sink.Add(run.style, cut, box.Area());
        }
    };
    auto clipOf = [&](const RecordedRun& run, size_t r) {
        return run.scissor.Set() ? rects_[r].Meet(run.scissor.Rect()) : rects_[r];
    };
    for (size_t first = 0; first < plan.size();) {
        size_t end = first;
        bool cuts = count > 1;
        for (; end < plan.size() && plan[end].piece == plan[first].piece; ++end)
            cuts = cuts && CutsExactly(rec, plan[end], rec.runs[plan[end].run]);
        for (size_t i = first; cuts && i < end; ++i) {
            const RecordedRun& run = rec.runs[plan[i].run];
            for (size_t r = 0; r < count; ++r) drawCut(i, run, clipOf(run, r));
        }
        for (size_t r = 0; !cuts && r < count; ++r) {
            for (size_t i = first; i < end; ++i) {
                const RecordedRun& run = rec.runs[plan[i].run];
                const PixelRect clip = clipOf(run, r);
                const PixelRect& hidden = hiddenAll_[r * plan.size() + i];
                if (hidden.Area() < kHideWorth * window) {
                    draw(i, run, clip);
                    continue;
                }
                draw(i, run, {clip.x0, clip.y0, clip.x1, hidden.y0});
                draw(i, run, {clip.x0, hidden.y1, clip.x1, clip.y1});
                draw(i, run, {clip.x0, hidden.y0, hidden.x0, hidden.y1});
                draw(i, run, {hidden.x1, hidden.y0, clip.x1, hidden.y1});
                ++hiddenDrawn_;
            }
        }
        first = end;
    }
    return sink.End();
}

DrawCost DrawWindowTexture(QuadBatch* batch, unsigned texture, const FrameWindow& window, const PixelRect* rects,
                           size_t count) {
    const float w = window.virtualW, h = window.virtualH;
    const BatchVertex q[4] = {{0.0f, 0.0f, 0.0f, 1.0f, 1, 1, 1, 1},
                              {w, 0.0f, 1.0f, 1.0f, 1, 1, 1, 1},
                              {w, h, 1.0f, 0.0f, 1, 1, 1, 1},
                              {0.0f, h, 0.0f, 0.0f, 1, 1, 1, 1}};
    RunStyle style;
    style.id = texture;
    style.blend = SOLIDBLEND;
    style.replace = true;
    Sink sink(batch);
    sink.Scissor(window.Whole());
    BatchVertex cut[4];
    for (size_t r = 0; r < count; ++r) {
        const PixelRect rect = rects[r].Meet(window.Whole());
        if (rect.Empty()) continue;
        CutQuad(window, q, rect, cut);
        sink.Add(style, cut, rect.Area());
    }
    return sink.End();
}
