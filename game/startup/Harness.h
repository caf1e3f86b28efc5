// The harness that runs the game headless for the tests, the benchmarks and the tools: the
// options of HarnessOptions (CommandLine.h) put into the frame loop. Replayed input, screenshots,
// the frame limit, the level started from the main menu, the planted write faults, and with
// --timings the lines that bench/*.py and the tests read (start-up, memory, screen switches, the
// frame cache). The game's start (main.cpp) calls these in its order and knows nothing else of
// the harness.
#pragma once
#include <string>

#include "game/startup/CommandLine.h"

// --timings: the line of main's entry ("timing main <ms>", `mainEnteredMs` on the steady clock),
// and from here on a line whenever a large picture's decoding begins (see InstallHarness).
void StartHarnessTimings(const HarnessOptions& options, double mainEnteredMs);
// --fail-writes: writes in the per-user folders fail as the kind of trouble says (once their
// names and the options are set).
void InstallWriteFaults(const std::string& kind);
// The harness's hooks into the frame driver: replayed input, start-up timings, the end a number
// of frames after the main menu came, and the screenshot of the last frame.
//
// Start-up timings ("--timings"), one line each when first reached, on the monotonic clock in
// milliseconds with the frame's number:
//   "timing main <ms>"                 main entered
//   "hooks <set> <slots>"              of every hook slot (engine/system/Hook.h), those start-up
//                                      set (each one left unset is also an error line)
//   "timing first-frame <ms> <frame>"  the first frame is about to be shown (splash or loading)
//   "timing loading <ms> <frame>"      the first frame of the frame loop (the splash is over)
//   "timing main-menu <ms> <frame>"    the first frame with the main menu current, all loaded
//   "memory peak-kb <kB>"              the process's peak resident memory at that point
//   "loading-items <screens> <pop-ups> <asset items> <assets> <global assets>"
//                                      what the loading screen handled, one item a frame: the
//                                      screens' and pop-ups' files and set-ups, the assets' items
//                                      (files read) for that many assets, the global assets
// and whenever the decoding of a large picture's pixels begins (more than 2048 x 2048; none the
// game ships), on the thread that decodes it (platform/Image.h):
//   "timing picture-decode <ms> <width> <height> <peak-kB> <path>"
//                                      the picture's size, the process's peak resident memory
//                                      before any of its pixels, and its file
// Then, from the main menu on, every 60 frames (a second of play at the fixed clock), what a long
// run watches for growth:
//   "frames <frame> <ms> <cpu-ms> <rss-kB> <redrawn> <changed> <shapes>"  the frame's number, the
//                                          monotonic clock, the CPU time of the whole process (all
//                                          its threads), its resident memory now, the frame
//                                          cache's shares of the window drawn again and changed,
//                                          summed over the frames so far (FrameCacheStats), and
//                                          the shapes asked to be drawn so far (ShapesAsked)
// and at the first frame and at every frame after which the window's size has changed (a window
// manager's or a compositor's resize, a full screen):
//   "window <width> <height> <frame>"  the window's size in its pixels, as the game reads it
// and at every screen switch (through the cross-fade or at once), once it is over:
//   "switch <from> <to> <frame> <frames> <longest-ms> <at-frame> <longest-cpu-ms> <longest-process-ms>
//    <at-frame> <reference-ms> <all-cpu-ms> <making-cpu-ms> <making-process-ms>"
//                                      the screens (blanks in their names as "_"), the frame in
//                                      which the switch began and how many frames it is counted
//                                      (the fade, then the new screen's first kSwitchTail
//                                      frames), its longest frame: the main thread's time for it
//                                      (its wall time less the pace's wait and the harness's
//                                      screenshot) and its number, and the most CPU time the
//                                      main thread spent on one of its frames (which the other
//                                      work of a busy machine does not lengthen), and the most
//                                      CPU time the whole process (every thread: the renderer's,
//                                      the background worker's) spent in one of its frames and
//                                      that frame's number; with --switch-reference the main
//                                      thread's CPU time for a fixed work done once the switch's
//                                      first frame is over (left out of the frames' figures; 0
//                                      without it), the main thread's CPU time over all the
//                                      switch's frames, and in the frame that made the new
//                                      screen (prepared it: the fade's turn, or the switch's
//                                      first frame without a fade), and the whole process's CPU
//                                      time in that frame (the work handed to other threads)
// and at the end:
//   "draws <calls> <quads>"            the GL drawing calls and quads of the last frame shown
//   "frame-cache <frames> <damaged> <from-copy> <copies> <redrawn> <kB>"
//                                      the frame cache over the whole run: frames drawn from
//                                      their record, of them those drawn only where they
//                                      changed and those drawn over the copy of the window,
//                                      the window's copies, the share of the window drawn
//                                      again a frame on average, the memory it holds at the end
//   "frame-path <name>[+swap-damage] <frames> <share>"  how frames reached the window (the
//                                      window's frame path, and whether EGL was told only what
//                                      changed), the frames shown and the share of the window
//                                      sent a frame on average
//   "timing last-frame <ms> <frame>"   the last frame shown
//   "timing end <ms>"                  everything saved and the background work stopped: the
//                                      program exits
//   "memory run-peak-kb <kB>"          the process's peak resident memory over the whole run
//   "frame-work <frames> <median-ms> <longest-ms> <median-process-ms>"
//                                      the main thread's time a frame (less the pace's wait)
//                                      over the frame loop: the median and the longest; and the
//                                      whole process's median CPU time a frame
//   "memory-parts rss <kB> renderer-code <kB> textures <kB> pictures <kB> fonts <kB> sounds <kB>
//    heap <kB> anonymous <kB>"          where the memory is at the last frame shown, before it is
//                                      read back (or as the run ends, when it ends on a quit
//                                      instead): resident in all; the
//                                      renderer's code (its libraries); the textures' texels (4
//                                      bytes each, pictures and glyphs); the decoded pictures held
//                                      in memory; the glyph atlases' pixels; the decoded
//                                      sounds and music; the heap in use; all anonymous memory
//                                      (the heap's pages, the renderer's buffers and textures)
//   "last-frame-commonest-colour <share>"  the share of the last frame that its commonest colour
//                                      covers (1: blank), read after the figures above
void InstallHarness(const HarnessOptions& options);
// --timings: the hook slots start-up set, of all of them ("hooks <set> <slots>"), once every
// hook is set and `unsetHooks` of them were found unset (ReportUnsetHooks).
void TellHookSlots(const HarnessOptions& options, int unsetHooks);
