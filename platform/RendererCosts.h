// What drawing costs on the renderer under the game, and the platform's answers to those costs
// that hold for Mesa's software renderer alone (llvmpipe, softpipe, swrast: the renderer of a
// headless run, of CI, and of a desktop with no GPU driver), which the game is measured on. Each
// is listed here with why the software renderer needs it and what a GPU driver gets instead; the
// platform code asks CurrentRendererCosts() and does nothing of the kind where it says no.
//
// Chosen once for each GL context, as it is made, from the renderer's name (GL_RENDERER). Before
// any context, and for a name that says nothing (none), the software renderer's: the model the
// game was measured with.
//
// Left the same for both, as they cost a GPU driver nothing it would not pay anyway:
// - The drawing warm-up (DrawWarmUp.h): a GPU driver too builds its code for a combination of
//   drawing state the first time it is drawn with, which the warm-up moves out of a screen's first
//   frame in the same few milliseconds a frame.
// - The heap's trims when pictures are let go at a switch (ReleasePicturesUnusedSince): they give
//   back the pages of the pictures' decoded pixels too, which are in the heap whatever draws them;
//   one trim a switch.
// - The allocator's thresholds (SetAllocatorThresholds, System.h), set before any renderer is
//   known: a heap top kept up to 8 MB spares the software renderer's frame blocks their faults and
//   costs a GPU driver at most that memory kept.
// The sound's heap trims (Audio.cpp) are the sound's own: its converted copies are in the heap
// whatever draws.
#pragma once
#include <cstddef>
#include <string_view>

struct RendererCosts {
    // The renderer is Mesa's software one.
    bool software = true;
    // glFinish after each texture is deleted (DeleteGLTexture, GLTexture.h). The software renderer
    // frees a texture's storage only when it reuses the scene (its record of one stretch of queued
    // work) that last drew it, and it reuses the lowest finished scene first. Drawing queued after
    // a scene is sent off but not yet finished takes up a higher scene, which then keeps what it
    // drew until a frame busy enough to need it again: the loading screen's window-sized
    // background stayed allocated on the main menu (4 MB) in some runs, in most under load. So
    // the queued work is finished at each deletion (a wait for what the frame has queued, once a
    // frame where several textures go), and the drawing after it takes up the lowest scene again.
    // A GPU driver frees a deleted texture's storage once the GPU is done with what drew it,
    // whatever is queued: a wait there would only stall the frame, so it gets none.
    bool finishAtTextureDeletion = true;
    // A large texture's storage touched ahead, in the heap (TWarmStorage, GLTexture.h): the large
    // pictures' textures and the frame cache's copy of the window. The software renderer keeps a
    // texture's storage in the process's memory and clears all of it in the call that makes it,
    // so every page of a window-sized texture faulted in one frame (25 to 90 ms); touched ahead,
    // a budget a frame, the faults fall in the frames before, and the block freed just before the
    // texture is made is the one its storage takes. With it go the guess at the size the renderer
    // asks for (SoftwareTextureStorageBytes) and the heap's trim once a copy touched so is let go
    // (FrameCache.cpp). A GPU driver keeps the storage in the GPU's memory or its own mappings:
    // pages touched in the heap are not the ones it takes, so it gets no warm-up, no block held
    // and no trim after it.
    bool warmTextureStorage = true;
};

// The model for a renderer of this name (GL_RENDERER): the software renderer's for Mesa's
// llvmpipe, softpipe and swrast ("Software Rasterizer") and for an empty name, a GPU driver's for
// any other.
RendererCosts RendererCostsFor(std::string_view rendererName);
// The model of the current GL context's renderer (ChooseRendererCosts); the software renderer's
// before any context.
const RendererCosts& CurrentRendererCosts();
// The model for the context just made, from its renderer's name (platform/Graphics.cpp).
void ChooseRendererCosts(std::string_view rendererName);

// The software renderer's own bookkeeping beside a texture's storage, in bytes.
constexpr size_t kSoftwareTextureExtraBytes = 64 * 1024;
// The bytes the software renderer asks the allocator for a width x height texture of 4-byte
// texels: its rows and columns padded to 64 (its tiles), and its bookkeeping.
size_t SoftwareTextureStorageBytes(int width, int height);
