// The rules for players' names, shared by the name-entry pop-up (what may be typed, when OK is
// refused) and the players pop-up (what it accepts as a new or changed name).
#pragma once
#include <string>
#include <vector>

#include "platform/Font.h"

// A name as it is compared and saved: every character that draws nothing taken out (control
// characters; Unicode's default-ignorable characters: zero-width spaces and joiners, marks of
// writing direction, variation selectors, the Hangul fillers, tag characters and their kin;
// and the blank-drawing braille pattern and line and paragraph separators), then put in
// Unicode's composed form (NFC: a letter and its accent written apart are the letter with the
// accent) and trimmed of spaces of any script at both ends. (A name that begins with a
// zero-width space is the same name as without it, and "S" with a comma below the same as "Ș".)
// The name saved, and so its Id, never depends on a font.
std::string PlayerName(const std::string& text);

// The fonts names are drawn in, each at the size it is drawn in (the players pop-up's slots and
// the name entry set them up): names are compared as these fonts draw them. With none set, the
// default font. The characters drawn so far are forgotten.
void SetPlayerNameFonts(const std::vector<TImageFontPtr>& fonts);
// The fonts set.
const std::vector<TImageFontPtr>& PlayerNameFonts();

// The form in which names are compared, so that names that are drawn alike are one: PlayerName,
// in capitals of any script, every space as a plain space, a letter followed by its accent as the
// letter with the accent, and then each character as the name fonts draw it (its pixels in each
// font: "A" of Latin, "А" of Cyrillic, "ꓮ" of Lisu and "𝖠" of the mathematical sans-serif
// letters draw alike). A character drawn blank is a space, one drawn as nothing at all is left
// out, and one that none of the fonts can draw (each drawn as the same missing-glyph box) is
// told by what it is. Each character is drawn once and kept.
std::string PlayerNameKey(const std::string& name);

// A character that may be typed into a name: not a character that draws nothing (PlayerName),
// not a space nor one the name fonts draw blank, not a lone surrogate or beyond the code space.
bool isPlayerNameCharacter(int code);
// True when the name shows something of its own: at least one character of it (PlayerName) is
// drawn by the name fonts and is no combining mark (which is drawn on the character before it,
// and with none is a name of nothing: two names of marks alone would be drawn alike, as bare
// accents or dotted circles). A name that does not may not be given.
bool isPlayerNameShown(const std::string& name);
// Whether the character may be typed after `entry`: isPlayerNameCharacter, and a combining mark
// only where the entry shows a character it can sit on.
bool isPlayerNameCharacterAfter(const std::string& entry, int code);

// Whether name (compared by PlayerNameKey) is another player's: one of names other than own, the
// name of the player being renamed ("" for a new player), so that a player may keep the own name.
// An empty name is never taken.
bool isPlayerNameTaken(const std::string& name, const std::vector<std::string>& names,
                       const std::string& own = std::string());

// Whether the character is drawn as itself: one of the name fonts has it, or a font of the
// desktop that fills in for them does (platform/TextShaping.h). A character that no font here has
// is drawn as the missing-glyph box that every such character shares, so that two names of such
// characters would look alike: the name entry refuses it as it is typed.
bool isPlayerNameDrawable(int code);
