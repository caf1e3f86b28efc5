/*
 * Decides which awards a player has earned on a given screen. CheckAwards walks the catalogue,
 * drops what the profile already holds and asks each remaining award's CheckIfGive, which picks
 * its rule by id and screen. Summary rules come from a table of counts and thresholds, kingdom
 * rules from a switch. Nothing is recorded here, so an award stays due on later calls until the
 * profile holds it.
 */
#include "game/progress/Awards.h"

#include <cstdio>

#include "game/progress/Profile.h"
#include "game/progress/ProgressScreens.h"

namespace {

// The summary's awards come in two tiers over the same counts of the player's: each count, the
// award of the first tier and what it asks of the count, then the award of the second.
struct TieredAward {
    int (*count)(TProfile&);
    int firstId, firstAt, secondId, secondAt;
};
// With 34 levels without mistakes, award 1 (from 20) is due but award 10 (from 50) is not; at 50
// both can be due in the same check.
const TieredAward kSummaryAwards[] = {
    {[](TProfile& p) { return p.LevelsWithoutMistakes; }, 1, 20, 10, 50},
    {[](TProfile& p) { return p.LevelsWithoutHint; }, 2, 25, 11, 40},
    {[](TProfile& p) { return p.HintUsed; }, 3, 48, 12, 96},
    {[](TProfile& p) { return p.Game_CountStars(); }, 4, 75, 13, 200},
    {[](TProfile& p) { return p.TilesUncovered; }, 5, 1600, 14, 4000},
    {[](TProfile& p) { return p.TilesCrossed; }, 6, 900, 15, 1600},
    {[](TProfile& p) { return p.Game_CountPlayedLevels(); }, 7, 30, 16, 75},
};

}  // namespace

std::vector<TAwardPtr> AwardsList;

TAwardPtr GetAwardById(int id) {
    for (const auto& award : AwardsList)
        if (award && award->id == id) return award;
    return nullptr;
}

int TAward::CheckIfGive(TAppScreen* screen) {
    if (!Profile || !screen) return 0;
    TProfile& p = *Profile;
    const auto summaryScreen = ProgressScreenOf(ProgressPlace::Summary);
    const auto kingdomScreen = ProgressScreenOf(ProgressPlace::KingdomScreen);
    // Screens are matched by object identity, so another instance of the same kind of screen would
    // not count.
    const bool summary = summaryScreen && screen == summaryScreen.get();
    const bool kingdom = kingdomScreen && screen == kingdomScreen.get();
    if (summary) {
        if (id == 1) {
            std::printf("LevelsWithout mistakes: %d\n", p.LevelsWithoutMistakes);
            std::fflush(stdout);
        }
        for (const TieredAward& award : kSummaryAwards) {
            if (id == award.firstId) return award.count(p) >= award.firstAt;
            if (id == award.secondId) return award.count(p) >= award.secondAt;
        }
        // The kingdom's ids 8, 9, 17 and 18 are not in the table and end here.
        return 0;
    }
    if (kingdom) {
        switch (id) {
            case 8: return p.Kingdom_FirstAward() ? 1 : 0;
            case 9: return p.CashSpend >= 5000;
            case 17: return p.Kingdom_SecondAward() ? 1 : 0;
            case 18: return p.CashSpend >= 8000;
            default: return 0;
        }
    }
    return 0;
}

std::vector<TAwardPtr> CheckAwards(TAppScreen* screen) {
    std::vector<TAwardPtr> due;
    for (const auto& award : AwardsList) {
        if (!award) continue;
        // Without a profile this test is skipped, and TAward's own CheckIfGive then answers 0.
        if (Profile && (Profile->HaveAward(award) || Profile->isAward(award->id))) continue;
        if (award->CheckIfGive(screen) == 1) due.push_back(award);
    }
    return due;
}
