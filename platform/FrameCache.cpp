#include "platform/FrameCache.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// ---- Tuning ----
//
// The span of shapes copied is one that each of the last frames (and at least kSteadyFrames of
// them) drew alike with the frame before: a span that has only just started to stay the same is
// not copied, since it may change again at once.
constexpr unsigned kSteadyFrames = 3;
// Copying the window costs about what drawing a full-window picture does, and the frame copied
// is drawn whole: kCopyCost windows' pixels. The window is copied again (a longer span, a span
// without what changes all the time, or anew when the copy no longer fits) at most every
// kFramesBetweenCopies frames, and only when the copy spares at least kCopyRepays of the window
// a frame; a copy grown stale (it differs from the frames much more than they differ from one
// another) also when it spares kCopyCost within as many frames as it has lasted (up to
// kLongestLife). The pixels a frame costs are counted as the shapes drawn fill them, overlaps
// again: the copy one window, each shape after its span, and, where the span's shapes differ,
// all of them again. Of the two spans, the one without what changes at all is taken unless the
// other spares kCopyRepays more: so the choice does not swing from frame to frame.
constexpr int kFramesBetweenCopies = 8;
constexpr double kCopyRepays = 0.1;
constexpr double kCopyCost = 2.0;
constexpr int kLongestLife = 120;
// What differs among the copied shapes is drawn again over the copy, as long as it lies in at
// most kMostRedrawn of the window (the kingdom's creatures, walking and grazing among its
// buildings, and the chimneys' smoke take about an eighth); past that, the frame is drawn in
// full.
constexpr double kMostRedrawn = 0.2;
// Where only what changed is drawn, it is drawn as long as it lies in at most kMostDamaged of the
// window: past that, drawing the whole window (from the copy where it can) costs less than
// drawing its parts.
constexpr double kMostDamaged = 0.6;
// (What differs from the frame shown last, marked in full within kMostRedrawn, is then within
// kMostDamaged too.)
static_assert(kMostRedrawn <= kMostDamaged);
// Each rectangle drawn again costs a scissor and a call for each run that meets it, about what
// drawing kJoinShare of the window costs: what changed is drawn within at most kMostRects
// rectangles, two joined wherever joining them adds less than that. (The main menu's petals,
// bird and clouds then take about what they change; 16 rectangles joined up to a hundredth of
// the window each took three times that.)
constexpr size_t kMostRects = 64;
constexpr double kJoinShare = 0.001;
// Recording costs the main thread a copy and a comparison of every shape: when kGiveUpAfter
// frames in a row of at least kManyShapes shapes were drawn whole without the copy and in hardly
// fewer calls (4,000 particles all moving), kRestFrames frames go straight to the batch before
// recording is tried again. (Smaller frames cost next to nothing to record: a screen fading in
// is recorded throughout.)
constexpr int kGiveUpAfter = 8;
constexpr int kRestFrames = 120;
constexpr size_t kManyShapes = 1024;
// A frame of more shapes is drawn as it comes past them (the record's memory stays bounded:
// 16,384 quads are 2 MB of corners).
constexpr size_t kMostShapes = 16384;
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

// Said once a run: a copy that failed is not tried again until the GL context is made anew.
void SayCopyFailed(const std::string& why) {
    static bool said = false;
    SayOnce(said, "FrameCache",
            "The window could not be copied for the frame cache (" + why + "): every frame is drawn in full");
}

}  // namespace

void FrameCache::SetCopying(bool on) {
    copying_ = on;
    Forget();
}

void FrameCache::SetDamageOnly(bool on) {
    damageOnly_ = on;
    Forget();
}

void FrameCache::StartFrame(int bufferAge) {
    record_.Clear();
    recording_ = recordedFromStart_ = resting_ == 0;
    if (resting_ > 0) --resting_;
    complete_ = true;
    bufferAge_ = bufferAge;
    drewChanged_ = presentRectsMade_ = false;
}

void FrameCache::EndFrame() {
    const bool whole = recordedFromStart_ && complete_ && !recording_;
    presentWhole_ = !(whole && drewChanged_);
    std::rotate(shown_.rbegin(), shown_.rbegin() + 1, shown_.rend());
    std::rotate(held_.rbegin(), held_.rbegin() + 1, held_.rend());
    std::swap(shown_[0], record_);
    held_[0] = whole && shown_[0].shapes > 0;
    record_.Clear();
    recording_ = recordedFromStart_ = complete_ = false;
}

bool FrameCache::Record(const RunStyle& style, const BatchVertex* corners, const Scissor& scissor,
                        const FrameWindow& window) {
    if (record_.shapes >= kMostShapes) return false;
    record_.Add(style, corners, scissor, window);
    return true;
}

void FrameCache::ClearedWhole() {
    if (recording_ && record_.shapes == 0) record_.cleared = true;
}

void FrameCache::DrewOutside() {
    if (recordedFromStart_ && !recording_) complete_ = false;
}

const FrameRecord* FrameCache::HeldRecord() const {
    if (!damageOnly_ || bufferAge_ < 1 || bufferAge_ > static_cast<int>(kHeldFrames) || !held_[bufferAge_ - 1])
        return nullptr;
    return &shown_[bufferAge_ - 1];
}

// This frame's first shapes drawn alike with the frame before's: `alike` with small differences,
// `same` with none.
void FrameCache::Remember(size_t alike, size_t same) {
    if (shown_[0].shapes == 0) return;
    alikeHistory_[alikeFrames_ % kHistory] = alike;
    sameHistory_[alikeFrames_ % kHistory] = same;
    ++alikeFrames_;
}

// The span of shapes to copy now (0: none), or the one copied when copying again would not pay:
// of the spans each of the last frames drew alike (small differences aside, or none at all),
// the one that makes a frame cost the fewest pixels, if that is less than the frame costs now.
// `alikeShare` is the share of the window where this frame's alike span differs from the frame
// before's.
size_t FrameCache::CopySpan(bool fromCopy, size_t copied, double alikeShare) {
    if (!copying_ || copyBroken_ || framesSinceCopy_ < kFramesBetweenCopies || alikeFrames_ < kSteadyFrames) return 0;
    size_t alike = record_.shapes, same = record_.shapes;
    for (unsigned i = 0; i < std::min(alikeFrames_, kHistory); ++i) {
        alike = std::min(alike, alikeHistory_[i]);
        same = std::min(same, sameHistory_[i]);
    }
    AreasBefore(record_, areas_);
    const double window = record_.window.Area(), all = areas_.back();
    auto cost = [&](size_t span, double differs) { return window + all - areas_[span] + differs * areas_[span]; };
    const double copyShare = fromCopy ? copyDamage_.Share() : 1.0;
    const double now = fromCopy ? cost(copied, copyShare) : all;
    const double costSame = cost(same, 0.0), costAlike = cost(alike, alikeShare);
    const bool takeAlike = costAlike + kCopyRepays * window < costSame;
    const size_t span = takeAlike ? alike : same;
    const double spared = now - (takeAlike ? costAlike : costSame);
    const bool stale = fromCopy && copyShare > 2.0 * alikeShare &&
                       spared * std::min(framesSinceCopy_, kLongestLife) > kCopyCost * window;
    return span > 0 && (spared > kCopyRepays * window || stale) ? span : 0;
}

// Draws a plan's shapes that meet the rectangles, within them, each run under its own scissor
// too. The rectangles do not overlap: each segment is drawn within each rectangle in turn before
// the next segment, so that calls in a row share their texture and blend and only the scissor
// changes between them (a change of texture or blend costs the software renderer far more than
// one of scissor), and each pixel still sees the segments in the plan's order. A shape as large
// as a background is left out where later opaque quads paint over it (the board's tiles): it is
// drawn in the strips around the rectangle they hide.
void FrameCache::DrawPlan(const std::vector<DrawSegment>& plan, const PixelRect* rects, size_t count) {
    PixelRect applied{0, 0, -1, -1};
    const double window = record_.window.Area();
    hiddenAll_.clear();
    for (size_t r = 0; r < count; ++r) {
        HiddenRects(record_, plan, rects[r], kHideUnder * window, hidden_, covered_);
        hiddenAll_.insert(hiddenAll_.end(), hidden_.begin(), hidden_.end());
    }
    // The pixels of each shape of the segment being drawn, found once for all its rectangles.
    size_t boxesOf = plan.size();
    auto findBoxes = [&](size_t i, const RecordedRun& run) {
        if (boxesOf == i) return;
        const DrawSegment& seg = plan[i];
        boxes_.clear();
        for (int k = 0; k < seg.shapes; ++k) boxes_.push_back(ShapePixels(record_, run, Corners(record_, seg, run, k)));
        boxesOf = i;
    };
    auto scissor = [&](const PixelRect& clip) {
        if (clip == applied) return;
        batch_.Flush();
        glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        applied = clip;
    };
    auto draw = [&](size_t i, const RecordedRun& run, const PixelRect& clip) {
        const DrawSegment& seg = plan[i];
        if (!seg.box.Meets(clip)) return;
        const bool inside = seg.box.Meet(clip) == seg.box;
        if (!inside) findBoxes(i, run);
        for (int k = 0; k < seg.shapes; ++k) {
            if (!inside && !boxes_[k].Meets(clip)) continue;
            scissor(clip);  // (set for the first shape drawn within it: a scissor set costs too)
            batch_.Add(run.style, Corners(record_, seg, run, k));
        }
    };
    // Quads that cut exactly are cut to each rectangle and go in one call for all of them, under
    // their run's own scissor (the main menu's background, once rather than once a rectangle).
    const PixelRect whole = record_.window.Whole();
    auto drawCut = [&](size_t i, const RecordedRun& run, const PixelRect& clip) {
        const DrawSegment& seg = plan[i];
        if (!seg.box.Meets(clip)) return;
        findBoxes(i, run);
        BatchVertex cut[4];
        for (int k = 0; k < seg.shapes; ++k) {
            if (!boxes_[k].Meets(clip)) continue;
            scissor(run.scissor.Set() ? whole.Meet(run.scissor.Rect()) : whole);
            CutQuad(record_.window, Corners(record_, seg, run, k), clip, cut);
            batch_.Add(run.style, cut);
        }
    };
    for (size_t i = 0; i < plan.size(); ++i) {
        const RecordedRun& run = record_.runs[plan[i].run];
        const bool cuts = count > 1 && CutsExactly(record_, plan[i], run);
        for (size_t r = 0; r < count; ++r) {
            const PixelRect clip = run.scissor.Set() ? rects[r].Meet(run.scissor.Rect()) : rects[r];
            const PixelRect& hidden = hiddenAll_[r * plan.size() + i];
            if (cuts) {
                drawCut(i, run, clip);
                continue;
            }
            if (hidden.Area() < kHideWorth * window) {
                draw(i, run, clip);
                continue;
            }
            draw(i, run, {clip.x0, clip.y0, clip.x1, hidden.y0});
            draw(i, run, {clip.x0, hidden.y1, clip.x1, clip.y1});
            draw(i, run, {clip.x0, hidden.y0, hidden.x0, hidden.y1});
            draw(i, run, {hidden.x1, hidden.y0, clip.x1, hidden.y1});
            ++stats_.hidden;
        }
    }
    batch_.Flush();
}

// Draws the frame again within the rectangles (which do not overlap), from its clears up, or
// over the copy of the window where the copy holds the frame's beginning (what differs there
// drawn again from the clears up): its pixels there come out as if the whole frame had been
// drawn. Each step is taken within every rectangle before the next.
void FrameCache::DrawWithin(const std::vector<PixelRect>& rects, bool fromCopy) {
    if (fromCopy) {
        pieces_.clear();
        for (const PixelRect& rect : rects) {
            DrawCopy(rect);
            for (const PixelRect& differs : copyRects_) {
                const PixelRect r = differs.Meet(rect);
                if (!r.Empty()) pieces_.push_back(r);
            }
        }
        for (const PixelRect& r : pieces_) DoClears(record_.clears, &r);
        DrawPlan(planCopied_, pieces_.data(), pieces_.size());
    } else {
        for (const PixelRect& rect : rects) DoClears(record_.clears, &rect);
    }
    DrawPlan(planRest_, rects.data(), rects.size());
}

// The window as it is now, into the copy's texture; false (said once) when it cannot be.
bool FrameCache::CopyWindow() {
    const FrameWindow& w = record_.window;
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (copyLimit_ > 0) most = std::min<GLint>(most, copyLimit_);
    char why[160] = "";
    if (w.pixW > most || w.pixH > most) {
        std::snprintf(why, sizeof why, "the window's %d x %d pixels are more than a texture's %d", w.pixW, w.pixH,
                      most);
    } else {
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        }  // errors of earlier calls are not the copy's
        if (texture_ == 0 || textureGeneration_ != w.generation) {
            GLuint id = 0;
            glGenTextures(1, &id);
            texture_ = id;
            textureGeneration_ = w.generation;
            textureW_ = textureH_ = 0;
        }
        if (texture_ != 0) {
            glBindTexture(GL_TEXTURE_2D, texture_);
            if (textureW_ != w.pixW || textureH_ != w.pixH) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, w.pixW, w.pixH, 0);
            } else {
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w.pixW, w.pixH);
            }
        }
        const GLenum error = glGetError();
        if (texture_ == 0) std::snprintf(why, sizeof why, "no texture name");
        else if (error != GL_NO_ERROR)
            std::snprintf(why, sizeof why, "OpenGL error 0x%04X", static_cast<unsigned>(error));
        else textureW_ = w.pixW, textureH_ = w.pixH;
    }
    if (why[0] == 0) return true;
    textureW_ = textureH_ = 0;
    SayCopyFailed(why);
    return false;
}

// The copy's texture over the rectangle, texel for pixel (its rows bottom up, as copied).
void FrameCache::DrawCopy(const PixelRect& rect) { DrawTextureOverWindow(batch_, texture_, record_.window, rect); }

// Draws the recorded shapes of the frame: only where they differ from the frame the buffer
// holds, when it holds one and the difference is small; else the whole window. Either way the
// frame's beginning comes from the copy when the copy holds it (what differs drawn again where
// it lies). The span copied is the one each of the last frames drew alike with the frame
// before; it is copied again (longer, or anew when the copy no longer fits) at most every few
// frames, on a frame drawn whole.
void FrameCache::DrawRecord(std::vector<PendingClear>& pending, const Scissor& scissor) {
    if (!recording_) return;
    recording_ = false;
    record_.clears = pending;
    pending.clear();
    batch_.Flush();
    if (record_.shapes == 0) {
        DoClears(record_.clears);
        ApplyGLScissor(scissor);
        return;
    }
    ++stats_.frames;
    const FrameWindow& w = record_.window;
    size_t alike = 0, same = 0;
    bool lastMarked = false;  // scratch_ holds every difference from the frame shown last
    if ((copying_ || damageOnly_) && shown_[0].shapes > 0) {
        scratch_.Reset(w);
        // Where the frame shown last was drawn whole from its record, this is all that the
        // window is to show anew (whatever the buffer drawn into holds).
        lastMarked = MarkDifferences(record_, shown_[0], shown_[0].shapes, scratch_, kMostRedrawn, &alike, &same);
        drewChanged_ = lastMarked && held_[0];
        presentJoin_ = kJoinShare * w.Area();
    }
    Remember(alike, same);
    ++framesSinceCopy_;
    // How far this frame begins as the copy holds it.
    size_t copied = 0;
    bool fromCopy = false;
    if (copying_ && !copyBroken_ && copyShapes_ > 0) {
        copyDamage_.Reset(w);
        fromCopy = MarkDifferences(record_, copyRecord_, copyShapes_, copyDamage_, kMostRedrawn, &copied);
    }
    if (!fromCopy) copied = 0;
    copyRects_.clear();
    // Where this frame differs from the one the buffer holds.
    const FrameRecord* held = HeldRecord();
    bool damageOnly = false;
    if (held == &shown_[0] && lastMarked) {
        damage_ = scratch_;  // (the buffer holds the frame shown last, compared with already)
        damageOnly = true;
    } else if (held) {
        damage_.Reset(w);
        damageOnly = MarkDifferences(record_, *held, held->shapes, damage_, kMostDamaged);
    }
    if (fromCopy) {
        copyRects_ = copyDamage_.Rects(kMostRects, kJoinShare * w.Area());
        MakeApart(copyRects_, apart_);
        PlanDrawing(record_, 0, copied, planCopied_, &copyRects_);
        ++stats_.fromCopy;
    }
    // The rectangles that hold what changed: not worth it past a share of the window.
    std::vector<PixelRect> changed;
    if (damageOnly) {
        changed = damage_.Rects(kMostRects, kJoinShare * w.Area());
        double area = 0.0;
        for (const PixelRect& rect : changed) area += rect.Area();
        damageOnly = area <= kMostDamaged * w.Area();
    }
    stats_.changed += held ? damage_.Share() : 1.0;
    if (damageOnly) {
        wasted_ = 0;
        ++stats_.damaged;
        PlanDrawing(record_, copied, record_.shapes, planRest_, &changed);
        MakeApart(changed, apart_);
        for (const PixelRect& rect : changed) stats_.redrawn += rect.Area() / w.Area();
        DrawWithin(changed, fromCopy);
    } else {
        stats_.redrawn += 1.0;
        // The window copied anew after the span, when that pays: the span drawn whole first (not
        // from an older copy that holds less of it).
        const size_t span = CopySpan(fromCopy, copied, scratch_.Share());
        if (span > 0 && (!fromCopy || span < copied)) fromCopy = false, copied = 0, copyRects_.clear();
        const size_t calls = PlanDrawing(record_, copied, span > 0 ? span : record_.shapes, planRest_);
        DrawWithin({w.Whole()}, fromCopy);
        if (fromCopy || span > 0 || record_.shapes < kManyShapes || calls * 10 < record_.runs.size() * 9) {
            wasted_ = 0;
        } else if (++wasted_ >= kGiveUpAfter) {
            wasted_ = 0;
            resting_ = kRestFrames;
        }
        if (span > 0) {
            framesSinceCopy_ = 0;
            if (CopyWindow()) {
                ++stats_.copies;
                copyRecord_ = record_;
                copyShapes_ = span;
            } else {
                copyShapes_ = 0;
                copyBroken_ = true;
            }
            PlanDrawing(record_, span, record_.shapes, planRest_);
            const PixelRect whole = w.Whole();
            DrawPlan(planRest_, &whole, 1);
        }
    }
    ApplyGLScissor(scissor);
}

const std::vector<PixelRect>& FrameCache::PresentRects() {
    if (!presentRectsMade_) {
        presentRectsMade_ = true;
        presentRects_.clear();
        if (!presentWhole_) presentRects_ = scratch_.Rects(kMostRects, presentJoin_);
    }
    return presentRects_;
}

bool FrameCache::RecordUses(const TGLTexture* texture, unsigned id) const {
    if (!recording_) return false;
    for (const RecordedRun& run : record_.runs)
        if ((texture && run.style.texture == texture) || (id != 0 && run.style.id == id)) return true;
    return false;
}

void FrameCache::Forget() {
    copyShapes_ = 0;
    copyBroken_ = false;
    copyRecord_.Clear();
    for (FrameRecord& r : shown_) r.Clear();
    held_.fill(false);
    alikeFrames_ = 0;
    wasted_ = resting_ = 0;
}

void FrameCache::DropRecord() {
    recording_ = false;
    complete_ = false;
    record_.Clear();
}

void FrameCache::ContextGone() {
    DropRecord();
    Forget();
    texture_ = 0;
}

FrameCacheStats FrameCache::Stats() const {
    FrameCacheStats s = stats_;
    s.bytes = record_.Bytes() + copyRecord_.Bytes() + static_cast<size_t>(textureW_) * textureH_ * 4;
    for (const FrameRecord& r : shown_) s.bytes += r.Bytes();
    return s;
}
