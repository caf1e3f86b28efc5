/*
 * Builds the kingdom's help pop-up; storing it in KingdomHelpScreen is left to the caller.
 */
#include "game/shell/KingdomHelp.h"

#include "game/shell/ScreenMaker.h"

TKingdomHelpPtr KingdomHelpScreen;

TKingdomHelpPtr CreateKingdomHelpScreen() {
    return MakeScreen<TKingdomHelp>("KingdomHelp", "PopUps/KingdomHelp/KingdomHelpScreen.AppPopUp");
}
