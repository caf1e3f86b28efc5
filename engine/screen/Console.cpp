/*
 * Runs the developer console: collects reports, keeps the log, the input line and the critical
 * lines, and paints them over the picture. The state is static, so the program has one console.
 * Update handles the console key and expiry; Draw paints and also reads the typed character, so
 * the input line takes text only while the panel is open. A finished line goes to EnterWpis, which
 * tries its own words and then the registered commands. Log text is split into coloured letters,
 * which AddText spreads over lines of fixed cells.
 */
#include "engine/screen/Console.h"

#include "engine/screen/AppScreen.h"
#include "engine/basics/Basics.h"
#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/window/Display.h"
#include "engine/system/Error.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Strings.h"

int CheatsOn = 0;

int32_t TLiniaLiter::lw = 0;

int32_t Console::CriticalTime = 0;
int32_t Console::Visible = 0;
std::string Console::Wpis;
std::deque<TLiniaLiterPtr> Console::LogList;
std::vector<TConsoleCommandPtr> Console::Commands;
std::deque<TAppCriticalLinePtr> Console::Criticals;

namespace {

constexpr int kConsoleKey = 192;
constexpr size_t kMaxInputChars = 51;

// The text measured in the built-in default font, leaving the current font selected.
int DefaultFontTextWidth(const std::string& text) {
    // The panel also draws with the null font, so this width fits its letters whatever font the
    // game has selected.
    TImageFontPtr font = GetImageFont();
    SetImageFont(nullptr);
    int w = TextWidth(text);
    SetImageFont(font);
    return w;
}

struct TColourOf {
    int r, g, b;
};

// Sets the drawing colour to entry t of the table; false, the colour unchanged, outside it.
template <size_t N>
bool SetColorOf(const TColourOf (&table)[N], int t) {
    if (t < 0 || t >= static_cast<int>(N)) return false;
    SetColor(table[t].r, table[t].g, table[t].b);
    return true;
}

// The colours of critical lines by kind; white beyond them.
constexpr TColourOf kCriticalColours[] = {{255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                          {0, 0, 255}, {0, 255, 255}, {255, 0, 255}};

// The colours of console letters by kind; beyond them the drawing colour stays.
constexpr TColourOf kLetterColours[] = {{0, 0, 0},     {255, 0, 0},   {0, 170, 0}, {0, 200, 200},
                                        {200, 0, 200}, {150, 150, 0}, {0, 0, 255}};

void SetCriticalColor(int t) {
    if (!SetColorOf(kCriticalColours, t)) SetColor(255, 255, 255);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Letters and lines

void TLitera::draw(int x, int y) {
    // With a code of 7 or more the letter takes whatever colour was set last, such as that of the
    // letter drawn before it.
    SetColorOf(kLetterColours, t);
    DrawText(q, static_cast<float>(x), static_cast<float>(y));
}

std::shared_ptr<TLitera> TLitera::CreateNew(const std::string& q, int t) {
    auto letter = std::make_shared<TLitera>();
    letter->q = q;
    letter->t = t;
    return letter;
}

TLiniaLiter::TLiniaLiter() {
    // Zero means not measured yet. AddText checks that graphics are up before it makes a line,
    // since both the font and the screen width are needed here.
    if (lw == 0) lw = DefaultFontTextWidth("A");
    // A font whose "A" measures nothing would make a line of unbounded cells; one cell per pixel
    // is the most a line can show.
    int cellWidth = lw > 0 ? lw : 1;
    // The division rounds down: 800 pixels with 9-pixel cells give 88 cells, and the 8 pixels left
    // over stay empty.
    int cells = GetGraphicsWidth() / cellWidth;
    litera.assign(static_cast<size_t>(cells > 0 ? cells : 0), nullptr);
}

int TLiniaLiter::AddLetter(const TLiteraPtr& letter) {
    for (auto& cell : litera) {
        if (!cell) {
            cell = letter;
            return 0;
        }
    }
    return 1;
}

void TLiniaLiter::draw(float y) {
    int iy = TruncToInt(y);
    for (size_t i = 0; i < litera.size(); ++i) {
        if (litera[i]) litera[i]->draw(static_cast<int>(i) * lw, iy);
    }
}

TAppCriticalLinePtr CreateCriticalLine(const std::string& text, int t) {
    auto line = std::make_shared<TAppCriticalLine>();
    line->txt = text;
    line->t = t;
    return line;
}

// ---------------------------------------------------------------------------------------------
// Commands

int TCCSaveScreen::Execute(const std::vector<std::string>& args) {
    if (args.empty()) {
        Console::AddError("Need at least one screen name!");
        return 0;
    }
    // A name that fails is reported and skipped, so the remaining screens are still saved.
    for (const std::string& arg : args) {
        std::shared_ptr<TAppScreen> screen;
        if (EqualsNoCase(arg, "CURRENTAppScreen")) {
            screen = Control::GetCurrentScreen();
            if (!screen) {
                Console::AddError("No screen is current!");
                continue;
            }
        } else {
            // GetAppScreen compares with the screen's id written as a number, not with its name:
            // "3" finds the screen whose id is 3.
            screen = Control::GetAppScreen(Upper(arg));
            if (!screen) {
                Console::AddError("Screen '" + arg + "' not found!");
                continue;
            }
        }
        screen->SaveToFile("");
    }
    return 0;
}

int TCCShowScreenBorders::Execute(const std::vector<std::string>& /*args*/) {
    Control::isBorderShowOn = Control::isBorderShowOn ? 0 : 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Console

int Console::Init() { return AddText("\\2Console initiated. Build version \\33682"); }

int Console::Clear() {
    LogList.clear();
    return 0;
}

// One timer serves the whole list, and each expiry removes only the oldest line, then starts a new
// wait for the next. With lines added at 1000 and 2000 the timer stands at 5000; if the first goes
// at 5010, the second goes after 8010. Zero switches the timer off once the list is empty.
int Console::UpdateCriticals() {
    if (CriticalTime == 0) return 0;
    int now = AppMilliSecs();
    if (now > CriticalTime) {
        CriticalTime = now + SingleCriticalTime;
        if (!Criticals.empty()) Criticals.pop_back();
        if (Criticals.empty()) CriticalTime = 0;
    }
    return 0;
}

int Console::Update() {
    TakeReports();
    if (CheatsOn && KeyHit(kConsoleKey)) {
        Visible = Visible ? 0 : 1;
        FlushKeys();
    }
    // Critical lines expire whether or not developer mode is on, so that they never pile up
    // over a player's picture.
    UpdateCriticals();
    return 0;
}

int Console::DrawLog() {
    // The newest line is lowest and older ones climb by 12 pixels. On a 768-pixel screen they
    // start at 359, 347 and so on; from the 31st line on, y is negative and the line begins above
    // the screen.
    float y = static_cast<float>(GetGraphicsHeight() / 2 - 25);
    for (const auto& line : LogList) {
        line->draw(y);
        y -= 12.0f;
    }
    return 0;
}

int Console::DrawWpis() {
    int c = GetChar();
    if (c == 0) return 0;
    if (c == 13) {
        // The input line is copied and emptied before the command runs, because EnterWpis takes a
        // reference and would otherwise read the cleared string.
        std::string line = Wpis;
        Wpis.clear();
        EnterWpis(line);
    } else if (c == 8) {
        if (!Wpis.empty()) {
            // Removal goes through UTF-32 so that a letter of several bytes goes whole; cutting
            // one byte would leave broken UTF-8.
            std::u32string chars = Utf8ToUtf32(Wpis);
            chars.pop_back();
            Wpis = Utf32ToUtf8(chars);
        }
    } else if (Utf8Length(Wpis) < kMaxInputChars) {
        // The limit counts characters, not bytes: with 50 in the line one more is taken, with 51
        // the new one is dropped.
        AppendUtf8(Wpis, static_cast<char32_t>(c));
    }
    return 0;
}

int Console::DrawCriticals() {
    // The draw state is set every frame, lines or not: the frame's last strips rely on the
    // alpha being 1 here.
    SetImageFont(nullptr);
    SetAlpha(1.0f);
    SetBlend(3);
    SetScale(1.0f, 1.0f);
    SetRotation(0.0f);
    float y = static_cast<float>(GetGraphicsHeight() - 14);
    for (const auto& line : Criticals) {
        SetColor(0, 0, 0);
        // The black box reaches 2 pixels beyond the text on each side, which keeps it readable
        // over any picture.
        DrawRect(2, y - 2, static_cast<float>(TextWidth(line->txt) + 4), static_cast<float>(TextHeight(line->txt) + 4));
        SetCriticalColor(line->t);
        DrawText(line->txt, 4, y);
        y -= 14.0f;
    }
    return 0;
}

int Console::Draw() {
    // A critical line made while the frame was drawn shows in this frame.
    TakeReports();
    // Drawn before the Visible test, so critical lines show with the console closed; an open panel
    // is painted after them.
    DrawCriticals();
    if (!Visible) return 0;
    float w = static_cast<float>(GetGraphicsWidth());
    int half = GetGraphicsHeight() / 2;
    SetPlainDrawState(255, 255, 255, 1.0f);
    DrawRect(0, 0, w, static_cast<float>(half));
    SetColor(0, 0, 0);
    // The separator sits at half - 13, just above the input text at half - 12; the newest log line
    // starts 12 pixels higher, at half - 25.
    DrawRect(0, static_cast<float>(half - 13), w, 1);
    SetImageFont(nullptr);
    DrawText(Wpis, 2, static_cast<float>(half - 12));
    // Runs after the input line is drawn, so a typed character appears in the next frame, while
    // the output of a command entered now is already in the log that DrawLog paints.
    DrawWpis();
    DrawLog();
    return 0;
}

// Only the first word is matched without regard to case; the arguments keep theirs. "CLS" and
// "SWITCHFPS" are tested first, so a registered command with either word would not be reached.
// Among registered commands with the same word the earliest one runs. A line without any word does
// nothing.
int Console::EnterWpis(const std::string& line) {
    std::vector<std::string> pieces = TokenizeString(line, " ", "", "");
    if (pieces.empty()) return 0;
    std::vector<std::string> args(pieces.begin() + 1, pieces.end());
    std::string word = Upper(pieces[0]);
    if (word == "CLS") {
        Clear();
        return 0;
    }
    if (word == "SWITCHFPS") {
        Control::isFPSShowOn = Control::isFPSShowOn ? 0 : 1;
        return 0;
    }
    for (const auto& command : Commands) {
        if (command && Upper(command->str) == word) {
            command->Execute(args);
            return 0;
        }
    }
    AddError("Unknown command '" + pieces[0] + "'!");
    return 0;
}

// Codes set the colour for the letters after them and take no cell: "\1ab\2c" gives a and b in
// colour 1 and c in colour 2. Letters before the first code get colour 0. A text of one or two
// characters is taken literally, backslash included.
std::vector<TLiteraPtr> Console::CreateTextLettersList(const std::string& text) {
    std::vector<TLiteraPtr> letters;
    std::u32string chars = Utf8ToUtf32(text);
    bool codes = chars.size() >= 3;
    int colour = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (codes && chars[i] == U'\\') {
            // A backslash that ends the text has no code after it: it is dropped.
            if (i + 1 < chars.size()) {
                std::string code;
                AppendUtf8(code, chars[i + 1]);
                colour = StringToInt(code);
                // Skips the code character whatever it is, so a doubled backslash does not print a
                // backslash.
                ++i;
            }
            continue;
        }
        std::string q;
        AppendUtf8(q, chars[i]);
        letters.push_back(TLitera::CreateNew(q, colour));
    }
    return letters;
}

int Console::AddCritical(const TAppCriticalLinePtr& line) {
    if (!GraphicsInitialized() || !line) return 0;
    Criticals.push_front(line);
    // A new line restarts the timer for the whole list, so older lines stay longer as well.
    CriticalTime = AppMilliSecs() + SingleCriticalTime;
    return 0;
}

int Console::AddText(const std::string& text) {
    if (!GraphicsInitialized()) return 0;
    std::vector<TLiteraPtr> letters = CreateTextLettersList(text);
    auto line = std::make_shared<TLiniaLiter>();
    // The line enters the log while still empty; the log shares the pointer, so letters added
    // afterwards show. With 88 cells, 100 letters fill one line and put 12 in a second, which is
    // newer and so is drawn below the first. An empty text still adds a blank line.
    AddLine(line);
    for (const auto& letter : letters) {
        if (line->AddLetter(letter) != 0) {
            line = std::make_shared<TLiniaLiter>();
            AddLine(line);
            // A line without a single cell (a screen narrower than one letter) takes nothing.
            if (line->AddLetter(letter) != 0) break;
        }
    }
    return 0;
}

int Console::AddLine(const TLiniaLiterPtr& line) {
    if (!GraphicsInitialized() || !line) return 0;
    LogList.push_front(line);
    while (LogList.size() > MaxLogLines) LogList.pop_back();
    return 0;
}

int Console::AddError(const std::string& text) {
    if (!GraphicsInitialized()) return 0;
    return AddText("\\1Error: " + Colorize(text, "\\1"));
}

int Console::AddCommand(const TConsoleCommandPtr& command) {
    if (command) Commands.push_back(command);
    return 0;
}

// The code argument is the colour to return to after a closing quote. With "\1", the text Screen
// 'A' not found! becomes Screen \6'A'\1 not found! One flag serves both kinds of mark, so either
// kind closes what the other opened, and after an unpaired mark the rest stays in colour 6.
std::string Console::ColorizeQuotes(const std::string& text, const std::string& code) {
    std::string out;
    bool open = false;
    for (char c : text) {
        if (c == '"' || c == '\'') {
            if (!open) {
                out += "\\6";
                out += c;
            } else {
                out += c;
                out += code;
            }
            open = !open;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Console::Colorize(const std::string& text, const std::string& code) { return ColorizeQuotes(text, code); }

void Console::Reset() {
    CriticalTime = 0;
    Visible = 0;
    Wpis.clear();
    LogList.clear();
    Commands.clear();
    Criticals.clear();
    // Zero makes the next line measure the font again.
    TLiniaLiter::lw = 0;
}

// ---------------------------------------------------------------------------------------------
// Start-up

int Console::TakeReports() {
    // Reports taken while graphics are not initialised are not shown later: AddError returns at
    // once and the critical branch is passed over.
    for (const TConsoleReport& report : TakeConsoleReports()) {
        if (!report.critical) {
            AddError(report.text);
        } else if (GraphicsInitialized()) {
            // Timed from when it was made, as if it had been added then.
            Criticals.push_front(CreateCriticalLine(report.text, 0));
            // A report made at 1000 and taken at 1400 is timed to 4000, where AddCritical would
            // have given 4400.
            CriticalTime = report.time + SingleCriticalTime;
        }
    }
    return 0;
}

void StartConsoleReports() { KeepConsoleReports(true); }

int InitConsole() {
    StartConsoleReports();
    // The start line is logged only if graphics are already up, since AddText does nothing before
    // that.
    return Console::Init();
}
