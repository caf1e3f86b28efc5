#include "platform/FrameCache.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/GLTexture.h"
#include "platform/RendererCosts.h"
#include "platform/System.h"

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
// A copy that spared less than kKeepRepays of the window a frame over the last kReviewFrames
// frames is let go, its texture and record freed (where the window keeps its frames, drawing what
// changed without it mostly costs as much), and none is taken for kHoldOffFrames frames after.
constexpr int kReviewFrames = 120;
constexpr double kKeepRepays = 0.01;
constexpr int kHoldOffFrames = 600;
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
// Nor where that takes more than drawing the whole window (PlanDrawer's cost: pixels, and calls
// as pixels). A frame drawn whole covers the window at least once: what costs less than
// kSureShare of its pixels is drawn in part without reckoning the whole draw's cost.
constexpr double kSureShare = 0.5;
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
// On the software renderer (RendererCosts.h), a copy's texture made anew has its storage touched
// ahead (TWarmStorage), kWarmBudgetMs a frame, before the window is copied: its page faults (a
// full window's, 6 to 10 ms of the main thread here) would otherwise fall in one frame, the first
// of a switch's fade where the copy pays at once. Its storage is then a block of the heap, which
// stays resident when freed: once a copy is let go, the heap's free pages go back to the system
// when the renderer has freed its texture (TFreedMemoryReturn), looked at for kTrimWithinFrames
// frames.
constexpr double kWarmBudgetMs = 2.0;
constexpr int kTrimWithinFrames = 600;
// A frame of more shapes is drawn as it comes past them (the record's memory stays bounded:
// 16,384 quads are 2 MB of corners).
constexpr size_t kMostShapes = 16384;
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
    if (!copying_ || copyBroken_ || heldOff_ > 0 || framesSinceCopy_ < kFramesBetweenCopies ||
        alikeFrames_ < kSteadyFrames)
        return 0;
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

// Readies what differs among the shapes the copy of the window holds to be drawn again within
// the rectangles (which do not overlap), from the clears up. Returns what that takes (the copy
// itself left out).
DrawCost FrameCache::ReadyCopied(const PixelRect* rects, size_t count) {
    pieces_.clear();
    for (size_t i = 0; i < count; ++i)
        for (const PixelRect& differs : copyRects_)
            if (const PixelRect r = differs.Meet(rects[i]); !r.Empty()) pieces_.push_back(r);
    copiedDrawer_.Prepare(record_, planCopied_, pieces_.data(), pieces_.size());
    return copiedDrawer_.Cost();
}

// Draws the frame again within the rectangles (which do not overlap), from its clears up, the
// rest of the plan readied in `drawer`, or over the copy of the window where the copy holds the
// frame's beginning (readied by ReadyCopied): its pixels there come out as if the whole frame had
// been drawn. Each step is taken within every rectangle before the next.
void FrameCache::DrawWithin(const PixelRect* rects, size_t count, bool fromCopy, PlanDrawer& drawer) {
    if (fromCopy) {
        ++stats_.fromCopy;
        DrawWindowTexture(&batch_, texture_, record_.window, rects, count);
        for (const PixelRect& r : pieces_) DoClears(record_.clears, &r);
        stats_.hidden += copiedDrawer_.Draw(batch_);
    } else {
        for (size_t i = 0; i < count; ++i) DoClears(record_.clears, &rects[i]);
    }
    stats_.hidden += drawer.Draw(batch_);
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
        DropGLErrors();  // errors of earlier calls are not the copy's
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
                const auto make = [&w] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, w.pixW, w.pixH, 0); };
                if (copyWarm_.Holds()) copyWarm_.Make(make);
                else make();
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
    const PixelRect whole = w.Whole();
    DrawCost copiedAll;   // what differs among the copied shapes, drawn again over the whole copy
    double spared = 0.0;  // what drawing from the copy spares
    if (fromCopy) {
        copyRects_ = copyDamage_.Rects(kMostRects, kJoinShare * w.Area());
        MakeApart(copyRects_, apart_);
        PlanDrawing(record_, 0, copied, planCopied_, &copyRects_);
        copiedAll = ReadyCopied(&whole, 1);
        copiedAll += DrawWindowTexture(nullptr, texture_, w, &whole, 1);
        // Only where that costs less than drawing the copied shapes (a call at least).
        AreasBefore(record_, areas_);
        spared = DrawCost{1, areas_[copied]}.Pixels() - copiedAll.Pixels();
        fromCopy = spared >= 0.0;
        if (!fromCopy) copied = 0, copyRects_.clear();
    }
    // The rectangles that hold what changed: not worth it past a share of the window, nor where
    // drawing them takes more than drawing the whole window (a large board's clue numbers, each
    // drawn again within each rectangle, in more calls than the whole board takes).
    bool wholeReady = false;
    size_t calls = 0;               // the whole window's calls
    PlanDrawer* partial = nullptr;  // what draws the rest within what changed
    if (damageOnly) {
        changed_ = damage_.Rects(kMostRects, kJoinShare * w.Area());
        double area = 0.0;
        for (const PixelRect& rect : changed_) area += rect.Area();
        damageOnly = area <= kMostDamaged * w.Area();
    }
    if (damageOnly) {
        PlanDrawing(record_, copied, record_.shapes, planRest_, &changed_);
        MakeApart(changed_, apart_);
        DrawCost part;
        if (fromCopy) {
            part += DrawWindowTexture(nullptr, texture_, w, changed_.data(), changed_.size());
            part += ReadyCopied(changed_.data(), changed_.size());
        }
        partDrawer_.Prepare(record_, planRest_, changed_.data(), changed_.size());
        part += partDrawer_.Cost();
        partial = &partDrawer_;
        if (fromCopy) {
            // Without the copy, from the clears up, where that costs no more.
            PlanDrawing(record_, 0, record_.shapes, planPlain_, &changed_);
            plainDrawer_.Prepare(record_, planPlain_, changed_.data(), changed_.size());
            const DrawCost plain = plainDrawer_.Cost();
            spared = plain.Pixels() - part.Pixels();
            if (spared <= 0.0) fromCopy = false, copied = 0, copyRects_.clear(), part = plain, partial = &plainDrawer_;
        }
        if (part.Pixels() > kSureShare * w.Area()) {
            calls = PlanDrawing(record_, copied, record_.shapes, planWhole_);
            wholeDrawer_.Prepare(record_, planWhole_, &whole, 1);
            DrawCost all = wholeDrawer_.Cost();
            if (fromCopy) all += copiedAll;
            wholeReady = all.Pixels() <= part.Pixels();
            damageOnly = !wholeReady;
        }
    }
    stats_.changed += held ? damage_.Share() : 1.0;
    if (damageOnly) {
        wasted_ = 0;
        DropCopyStorage();  // no copy is taken on such a frame
        ++stats_.damaged;
        for (const PixelRect& rect : changed_) stats_.redrawn += rect.Area() / w.Area();
        DrawWithin(changed_.data(), changed_.size(), fromCopy, *partial);
        if (fromCopy) copySpared_ += spared;
    } else {
        stats_.redrawn += 1.0;
        // The window copied anew after the span, when that pays: the span drawn whole first (not
        // from an older copy that holds less of it).
        size_t span = CopySpan(fromCopy, copied, scratch_.Share());
        if (span == 0) DropCopyStorage();
        else if (!CopyStorageReady()) span = 0;
        if (span > 0 && (!fromCopy || span < copied)) fromCopy = false, copied = 0, copyRects_.clear();
        if (!wholeReady || span > 0) {
            calls = PlanDrawing(record_, copied, span > 0 ? span : record_.shapes, planWhole_);
            wholeDrawer_.Prepare(record_, planWhole_, &whole, 1);
        }
        if (fromCopy) ReadyCopied(&whole, 1), copySpared_ += spared;
        DrawWithin(&whole, 1, fromCopy, wholeDrawer_);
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
                reviewIn_ = kReviewFrames;
                copySpared_ = 0.0;
            } else {
                copyShapes_ = 0;
                copyBroken_ = true;
            }
            PlanDrawing(record_, span, record_.shapes, planWhole_);
            wholeDrawer_.Prepare(record_, planWhole_, &whole, 1);
            stats_.hidden += wholeDrawer_.Draw(batch_);
        }
    }
    if (heldOff_ > 0) --heldOff_;
    copyFreed_.Frame();
    if (copyShapes_ > 0 && --reviewIn_ <= 0) {
        if (copySpared_ < kKeepRepays * w.Area() * kReviewFrames) LetCopyGo();
        reviewIn_ = kReviewFrames;
        copySpared_ = 0.0;
    }
    ApplyGLScissor(scissor);
}

// The copy, its texture and its record freed; none is taken again for a while.
void FrameCache::LetCopyGo() {
    if (texture_ != 0 && CurrentRendererCosts().warmTextureStorage)
        copyFreed_.Expect(static_cast<size_t>(textureW_) * static_cast<size_t>(textureH_) * 4, kTrimWithinFrames,
                          HeapFreeBytes());
    if (texture_ != 0 && textureGeneration_ == GLContextGeneration()) DeleteGLTexture(texture_);
    texture_ = 0;
    textureW_ = textureH_ = 0;
    copyShapes_ = 0;
    copyRecord_ = FrameRecord{};
    heldOff_ = kHoldOffFrames;
}

// The storage touched ahead for a copy no longer wanted goes back to the system.
void FrameCache::DropCopyStorage() {
    if (!copyWarm_.Holds()) return;
    copyWarm_.Free();
    ReturnFreedMemory();
}

// The storage of the copy's texture is ready to be taken: there is a texture of the window's size
// to copy into already, or its storage is not large, or it is touched ahead (some more of it
// touched now).
bool FrameCache::CopyStorageReady() {
    const FrameWindow& w = record_.window;
    if (texture_ != 0 && textureGeneration_ == w.generation && textureW_ == w.pixW && textureH_ == w.pixH) return true;
    if (!CurrentRendererCosts().warmTextureStorage) return true;
    const size_t bytes = SoftwareTextureStorageBytes(w.pixW, w.pixH);
    if (bytes < kWarmFromBytes) return true;
    return copyWarm_.WarmUp(bytes, SteadyNowMs() + kWarmBudgetMs);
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
    wasted_ = resting_ = heldOff_ = 0;
}

void FrameCache::DropRecord() {
    recording_ = false;
    complete_ = false;
    record_.Clear();
}

void FrameCache::ContextGone() {
    DropRecord();
    Forget();
    copyWarm_.Free();
    texture_ = 0;
}

FrameCacheStats FrameCache::Stats() const {
    FrameCacheStats s = stats_;
    s.bytes = record_.Bytes() + copyRecord_.Bytes() + static_cast<size_t>(textureW_) * textureH_ * 4;
    for (const FrameRecord& r : shown_) s.bytes += r.Bytes();
    return s;
}
