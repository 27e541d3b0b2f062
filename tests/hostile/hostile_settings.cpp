/*
 * Turns a 32-bit seed into a random list of settings, many of them malformed, together with a
 * target to paint on. MakeHostileCase draws the nodes, the target and now and then one very heavy
 * input; BuildList then writes the case into a host property list, MakeTarget creates the device
 * context, and ExpectedPaintResult and Describe give the expected return value and a log text. The
 * choices are drawn from Dice, so the order of the draws and the order of the word tables are part
 * of what a seed means: changing either changes the cases that known seeds stand for. Several word
 * lists derive from Keys() and are built once, on first use.
 */
#include "hostile/hostile_settings.h"

#include "hostile/host_targets.h"
#include "plugin/settings/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <random>

namespace hostile {

namespace vocab = pvw::vocab;

namespace {

// Selects the branch of MakeValue, and with it the mix of sensible and hostile values that a key
// gets.
enum class ValueKind { Text, Face, Words, Number };

// A rule of kind Words needs at least one word, because Pick reads an element without checking for
// an empty list. The numbers low and high are both inclusive and are read only for kind Number.
struct KeyRule {
    const wchar_t* key;
    ValueKind kind;
    std::vector<const wchar_t*> words; // the key's own value words
    int low = 0, high = 0;             // sensible numbers
};

// Keys() copies these lists on its first call, so that call must not come from a static
// initialiser in another source file, which might run while they are still empty.
const std::vector<const wchar_t*> kStyles = {vocab::kRegular, vocab::kBold, vocab::kItalic,
                                             vocab::kBoldItalic};
const std::vector<const wchar_t*> kColourWords = {vocab::kBlack, vocab::kCyan, vocab::kMagenta};
const std::vector<const wchar_t*> kSwitch = {vocab::kOn, vocab::kOff};
const std::vector<const wchar_t*> kDensityWords = {vocab::kVeryLight, vocab::kLight, vocab::kMiddle,
                                                   vocab::kDark, vocab::kVeryDark};
const std::vector<const wchar_t*> kPositions = {
    vocab::kCenter,     vocab::kTopLeft,      vocab::kCenterTop,  vocab::kTopRight,
    vocab::kBottomLeft, vocab::kCenterBottom, vocab::kBottomRight};
const std::vector<const wchar_t*> kRepeats = {vocab::kRepeatRows, vocab::kRepeatRotated};
const std::vector<const wchar_t*> kTextTypes = {vocab::kUserDefined,
                                                vocab::kLoginName,
                                                vocab::kPrintJobName,
                                                vocab::kPrintJobTime,
                                                vocab::kLoginNameAndPrintJobName,
                                                vocab::kLoginNameAndPrintJobTime,
                                                vocab::kPrintJobNameAndPrintJobTime,
                                                vocab::kLoginNameAndPrintJobNameAndPrintJobTime};
const std::vector<const wchar_t*> kEffects = {vocab::kNormal, vocab::kEffectReversePatterns,
                                              vocab::kReversePatternsAndBackgroundOnly,
                                              vocab::kTextOnly, vocab::kBackgroundOnly};
const std::vector<const wchar_t*> kOrientations = {vocab::kLandscape, vocab::kPortrait};

// Pick draws a row by its index, so adding, removing or moving a row changes the cases of existing
// seeds. ValueForKey uses the first row whose key matches exactly.
const std::vector<KeyRule>& Keys() {
    static const std::vector<KeyRule> keys = {
        {vocab::kText, ValueKind::Text, {}},
        {vocab::kFont, ValueKind::Face, {}},
        {vocab::kFontStyle, ValueKind::Words, kStyles},
        {vocab::kSize, ValueKind::Number, {}, 4, 120},
        {vocab::kColor, ValueKind::Words, kColourWords},
        {vocab::kOutline, ValueKind::Words, kSwitch},
        {vocab::kAngle, ValueKind::Number, {}, -179, 180},
        {vocab::kDensity, ValueKind::Words, kDensityWords},
        {vocab::kPosition, ValueKind::Words, kPositions},
        {vocab::kRepeat, ValueKind::Words, kRepeats},
        {vocab::kLineSpace, ValueKind::Number, {}, 0, 48},
        {vocab::kReversePatterns, ValueKind::Words, kSwitch},
        {vocab::kTextType, ValueKind::Words, kTextTypes},
        {vocab::kPatternEffects, ValueKind::Words, kEffects},
        {vocab::kDocumentSizeX, ValueKind::Number, {}, 500, 5000},
        {vocab::kDocumentSizeY, ValueKind::Number, {}, 500, 5000},
        {vocab::kOrientation, ValueKind::Words, kOrientations},
        {vocab::kDocumentSize, ValueKind::Number, {}, 0, 5000},
        {vocab::kPrintSize, ValueKind::Number, {}, 0, 5000},
        {vocab::kPrintSizeX, ValueKind::Number, {}, 0, 5000},
        {vocab::kPrintSizeY, ValueKind::Number, {}, 0, 5000},
        {vocab::kInputTray, ValueKind::Text, {}},
        {vocab::kInputTrayComposition, ValueKind::Text, {}},
        {vocab::kHostText, ValueKind::Text, {}},
        {vocab::kHostSize, ValueKind::Number, {}, 4, 120},
        {vocab::kHostAngle, ValueKind::Number, {}, 0, 359},
        {vocab::kHostPosition, ValueKind::Words, kPositions},
        {vocab::kHostRepeat, ValueKind::Words, kRepeats},
        {vocab::kHostLineSpace, ValueKind::Number, {}, 0, 48},
        {vocab::kHostPatternEffects, ValueKind::Words, kEffects},
        {vocab::kHostTextType, ValueKind::Words, kTextTypes},
    };
    return keys;
}

// Each key is followed by its own words, and repeats are kept: the words of kSwitch, which two
// rows share, are in the list twice and so are drawn twice as often.
const std::vector<std::wstring>& AllWords() {
    static const std::vector<std::wstring> words = [] {
        std::vector<std::wstring> all;
        for (const KeyRule& rule : Keys()) {
            all.emplace_back(rule.key);
            for (const wchar_t* word : rule.words)
                all.emplace_back(word);
        }
        return all;
    }();
    return words;
}

// Works unit by unit, so the length stays the same. A word with no lower-case letter comes back
// unchanged, which is why the lists of variants compare the result before they keep it.
std::wstring Upper(std::wstring word) {
    for (wchar_t& c : word)
        c = static_cast<wchar_t>(std::towupper(c));
    return word;
}

std::wstring Capitalised(std::wstring word) {
    if (!word.empty())
        word[0] = static_cast<wchar_t>(std::towupper(word[0]));
    return word;
}

std::wstring LastUpper(std::wstring word) {
    if (!word.empty())
        word.back() = static_cast<wchar_t>(std::towupper(word.back()));
    return word;
}

// A fixed-algorithm generator, so that a seed replays the same case on every build.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to n - 1, or 0 without using up a draw when n is 0. The plain remainder keeps seeds
    // portable: the standard fixes the output of mt19937 but leaves the algorithm of
    // uniform_int_distribution to each library.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : engine_() % n; }
    // Below gives 0 to 99, so p of the 100 outcomes are true: 0 is never true and 100 always is.
    // Each call uses one draw whatever the answer.
    bool Percent(unsigned p) { return Below(100) < p; }
    // The list must not be empty. The result refers into the list, so a caller that passes a
    // temporary must copy the element within the same expression, as the return statements of
    // MakeValue do.
    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[Below(from.size())];
    }

private:
    std::mt19937 engine_;
};

// Both ends can be drawn: for -179 to 180 the span is 360, so a draw of 0 gives -179 and one of
// 359 gives 180. The fraction is appended as text and so moves the number away from zero: -179 can
// become "-179,5" and 120 "120.5", half a unit outside the range.
std::wstring SensibleNumber(Dice& dice, const KeyRule& rule) {
    const int span = rule.high - rule.low + 1;
    const int whole = rule.low + static_cast<int>(dice.Below(static_cast<std::size_t>(span)));
    std::wstring text = std::to_wstring(whole);
    if (dice.Percent(20))
        text += dice.Percent(50) ? L",5" : L".5";
    return text;
}

std::wstring SensibleText(Dice& dice) {
    static const std::vector<std::wstring> texts = {
        L"CONFIDENTIAL", L"Secret", L"Draft 2", L"A", L"Copy", L"Do not copy"};
    return dice.Pick(texts);
}

// Counted in wchar_t units, not in characters; LimitTiledTexts applies it.
constexpr std::size_t kDrawnTextLimit = 300;

bool IsDrawnText(const std::wstring& key) {
    return key == vocab::kText || key == vocab::kHostText;
}

// Compares exactly, so a key or value in another letter case does not count as a request for
// tiling.
bool AsksForTiling(const HostileNode& node) {
    return node.key && node.value &&
           (*node.key == vocab::kRepeat || *node.key == vocab::kHostRepeat) &&
           (*node.value == vocab::kRepeatRows || *node.value == vocab::kRepeatRotated);
}

// Cuts the texts that may be drawn when the case may tile them.
void LimitTiledTexts(HostileCase& c) {
    // One tiling node anywhere is enough. Which of several repeat nodes takes effect is not worked
    // out here, so the cut applies to every text node.
    if (std::none_of(c.nodes.begin(), c.nodes.end(), AsksForTiling))
        return;
    // A cut at 300 units can split a surrogate pair, which merely leaves one more malformed text.
    for (HostileNode& node : c.nodes)
        if (node.key && node.value && IsDrawnText(*node.key) &&
            node.value->size() > kDrawnTextLimit)
            node.value->resize(kDrawnTextLimit);
}

// One roll from 0 to 99 picks the source, and the limits in each branch are cumulative. For Words,
// a roll of 44 gives one of the key's own words, 45 to 59 a word in the wrong case, 60 to 69 any
// word or key of the vocabulary, and 92 or more an empty value.
std::wstring MakeValue(Dice& dice, const KeyRule& rule) {
    const std::size_t roll = dice.Below(100);
    switch (rule.kind) {
    case ValueKind::Words:
        if (roll < 45)
            return dice.Pick(rule.words);
        if (roll < 60)
            return dice.Pick(WrongCaseWords());
        if (roll < 70)
            return dice.Pick(AllWords());
        if (roll < 80)
            return dice.Pick(HostileNumbers());
        if (roll < 92)
            return dice.Pick(HostileTexts());
        return L"";
    case ValueKind::Number:
        // The shares here are 40 sensible numbers, 38 hostile ones, 8 words, 10 hostile texts and
        // 4 empty values in 100. Moving one limit changes the shares on both sides of it.
        if (roll < 40)
            return SensibleNumber(dice, rule);
        if (roll < 78)
            return dice.Pick(HostileNumbers());
        // One side of the conditional is a reference and the other a value, so the result is a
        // temporary vector in either case. The chosen string is copied into the return value
        // before that vector is destroyed.
        if (roll < 86)
            return dice.Pick(dice.Percent(50) ? AllWords() : WrongCaseWords());
        if (roll < 96)
            return dice.Pick(HostileTexts());
        return L"";
    case ValueKind::Face:
        if (roll < 65)
            return dice.Pick(HostileFaces());
        if (roll < 85)
            return dice.Pick(HostileTexts());
        return dice.Pick(WrongCaseWords());
    case ValueKind::Text:
        if (roll < 25)
            return SensibleText(dice);
        if (roll < 85)
            return dice.Pick(HostileTexts());
        if (roll < 95)
            return dice.Pick(dice.Percent(50) ? AllWords() : WrongCaseWords());
        return dice.Pick(HostileNumbers());
    }
    // Reached only by a kind outside the enumeration, as each branch above returns.
    return L"";
}

const std::vector<std::wstring>& UnknownKeys() {
    static const std::vector<std::wstring> keys = {L"",
                                                   L"x",
                                                   L"cc_copyguard_",
                                                   L"cc_copyguard_color",
                                                   L"documentsize_z",
                                                   L"text ",
                                                   L" text",
                                                   Repeated(L"key", 5000),
                                                   L"\xD800text",
                                                   L"%s%n",
                                                   L"te\x0301xt",
                                                   L"\x05E9\x05DC\x05D5\x05DD"};
    return keys;
}

// In 100 keys about 82 are exact, 10 have changed capitals and 8 come from the unknown list. Every
// node draws from the same table, so one case can hold the same key several times with different
// values.
std::wstring MakeKey(Dice& dice) {
    const std::size_t roll = dice.Below(100);
    if (roll < 82)
        return dice.Pick(Keys()).key;
    if (roll < 92) {
        const std::wstring key = dice.Pick(Keys()).key;
        return dice.Percent(50) ? Upper(key) : Capitalised(key);
    }
    return dice.Pick(UnknownKeys());
}

// The match is exact, so a key whose capitals MakeKey changed is treated as unknown and gets the
// mix for Text, even where the original key takes a number.
std::wstring ValueForKey(Dice& dice, const std::wstring& key) {
    for (const KeyRule& rule : Keys())
        if (key == rule.key)
            return MakeValue(dice, rule);
    // An unknown key gets anything.
    static const KeyRule anything{L"", ValueKind::Text, {}};
    return MakeValue(dice, anything);
}

// Keys one step away from the vocabulary's: shorter, longer, in another letter case.
const std::vector<std::wstring>& LookAlikeKeys() {
    static const std::vector<std::wstring> keys = [] {
        std::vector<std::wstring> all;
        for (const KeyRule& rule : Keys()) {
            const std::wstring key = rule.key;
            // For a key "size" the candidates are "siz", "sizex", "size_", " size", "SIZE", "Size"
            // and "sizE". Those equal to a real key are dropped: shortening one key may produce
            // another, and Upper may change nothing.
            for (const std::wstring& alike :
                 {key.substr(0, key.size() - 1), key + L"x", key + L"_", L" " + key, Upper(key),
                  Capitalised(key), LastUpper(key)})
                if (std::none_of(Keys().begin(), Keys().end(),
                                 [&](const KeyRule& r) { return alike == r.key; }))
                    all.push_back(alike);
        }
        return all;
    }();
    return keys;
}

const std::vector<std::wstring>& VocabularyKeys() {
    static const std::vector<std::wstring> keys = [] {
        std::vector<std::wstring> all;
        for (const KeyRule& rule : Keys())
            all.emplace_back(rule.key);
        return all;
    }();
    return keys;
}

// Bounds both the nodes in a run and the units in a long text. DistinctUnknownKeys makes this many
// strings and keeps them until the program ends, so raising it costs memory as well as time.
constexpr std::size_t kLongestRun = 1000000;

// As many distinct keys as the longest run needs, made once.
const std::vector<std::wstring>& DistinctUnknownKeys() {
    static const std::vector<std::wstring> keys = [] {
        std::vector<std::wstring> all;
        all.reserve(kLongestRun);
        for (std::size_t i = 0; i < kLongestRun; ++i)
            all.push_back(L"vendor_setting_" + std::to_wstring(i));
        return all;
    }();
    return keys;
}

// AddRun goes round these lists by index. The unknown keys never repeat within a run, because
// LongCount stays within kLongestRun; the two shorter lists come round again and again.
const std::vector<std::wstring>& RunKeys(LongRun::Kind kind) {
    switch (kind) {
    case LongRun::Kind::UnknownKeys:
        return DistinctUnknownKeys();
    case LongRun::Kind::LookAlikeKeys:
        return LookAlikeKeys();
    case LongRun::Kind::VocabularyKeys:
        break;
    }
    return VocabularyKeys();
}

// From 1,000 to kLongestRun, evenly on a logarithmic scale.
std::size_t LongCount(Dice& dice) {
    // A draw of 0 gives 10^3 = 1,000, 5,000 gives 10^4.5, rounded to 31,623, and 10,000 gives
    // 1,000,000. About half of the counts are therefore below 31,623. The min keeps an inexact pow
    // from exceeding the limit, which the list of distinct keys depends on.
    const double exponent = 3.0 + 3.0 * static_cast<double>(dice.Below(10001)) / 10000.0;
    return std::min(kLongestRun, static_cast<std::size_t>(std::pow(10.0, exponent) + 0.5));
}

// The place of the run is the number of ordinary nodes before it, from 0 up to and including
// nodes, where it follows the last one.
LongRun MakeLongRun(Dice& dice, std::size_t nodes) {
    LongRun run;
    // The cast relies on the kinds being numbered 0, 1 and 2, as does the table of names in
    // Describe.
    run.kind = static_cast<LongRun::Kind>(dice.Below(3));
    run.count = LongCount(dice);
    // Mostly before the settings, where a careless first-node rule would let it win.
    run.at = dice.Percent(70) ? 0 : dice.Below(nodes + 1);
    // At least one value is needed: AddRun takes a remainder by the size of this list, and
    // Describe prints its first element.
    const std::size_t values = 1 + dice.Below(8);
    for (std::size_t i = 0; i < values; ++i) {
        // The value suits some vocabulary key, but not necessarily the one it ends up with, since
        // AddRun steps through keys and values separately.
        if (run.kind == LongRun::Kind::VocabularyKeys)
            run.values.push_back(ValueForKey(dice, dice.Pick(VocabularyKeys())));
        else
            run.values.push_back(MakeValue(dice, KeyRule{L"", ValueKind::Text, {}}));
    }
    return run;
}

// The scripts of the samples, each a unit that a long text repeats; the last one mixes them.
const std::vector<std::wstring>& ScriptUnits() {
    static const std::vector<std::wstring> units = [] {
        // Repeating the reversed pair joins its halves across the seams: the text starts with a
        // lone low surrogate, goes on with valid pairs and, if its length is even, ends in a lone
        // high one.
        std::vector<std::wstring> all = {
            L"CONFIDENTIAL ",
            L"W",
            L"\x6A5F\x5BC6",                                       // CJK
            L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD ", // Hebrew
            L"\x0645\x0631\x062D\x0628\x0627 123 abc ",            // Arabic with digits
            L"\x0E01\x0E33\x0E4D",                                 // Thai with marks
            L"\x0915\x094D\x0937",                                 // Devanagari conjunct
            L"e\x0301\x0302",                                      // combining marks
            L"\xD83D\xDE00",                                       // emoji
            L"\xD83D\xDC68\x200D\xD83D\xDC69\x200D\xD83D\xDC67",   // a joined family
            L"\x202E"
            L"abc\x202C",    // a direction override
            L"\xDC00\xD800", // pairs in reverse order
        };
        std::wstring mixed;
        for (const std::wstring& unit : all)
            mixed += unit;
        all.push_back(mixed);
        return all;
    }();
    return units;
}

// Where a heavy node goes: mostly first, where it wins.
std::size_t HeavyPlace(Dice& dice, const HostileCase& c) {
    // The place may equal the number of nodes, which puts the new node at the end.
    return dice.Percent(70) ? 0 : dice.Below(c.nodes.size() + 1);
}

// The place must lie between 0 and the number of nodes. Later nodes move up by one, which would
// also shift the meaning of a run's place; AddHeavyInput avoids that by adding either a run or
// nodes, never both.
void InsertNode(HostileCase& c, std::size_t at, const wchar_t* key, std::wstring value) {
    c.nodes.insert(c.nodes.begin() + static_cast<std::ptrdiff_t>(at),
                   HostileNode{std::wstring(key), std::move(value)});
}

// The settings that make a heavy text or font show, put first where they win: an A4 page,
// the user's text in one of the three layouts, a preview of 400 x 560. Without them most
// cases would hide it (a sample text, no page, a target of a few pixels).
void ShowHeavyInput(Dice& dice, HostileCase& c) {
    static const std::vector<std::wstring> layouts = {vocab::kRepeatRows, vocab::kRepeatRotated,
                                                      L""};
    // Each insertion goes to the front, so the final order is the reverse of the calls: the page
    // width comes first and the repeat setting fifth. The heavy node, inserted earlier, follows
    // directly after them and still precedes the case's ordinary nodes.
    InsertNode(c, 0, vocab::kHostRepeat, dice.Pick(layouts));
    InsertNode(c, 0, vocab::kHostTextType, vocab::kUserDefined);
    InsertNode(c, 0, vocab::kHostAngle, std::to_wstring(dice.Below(360)));
    InsertNode(c, 0, vocab::kDocumentSizeY, L"2970");
    InsertNode(c, 0, vocab::kDocumentSizeX, L"2100");
    // Replaces the target drawn by MakeShape, so this must run after it.
    c.target = TargetShape{TargetKind::Canvas, 400, 560};
}

// The few heavy inputs, drawn apart from the rest of the case, so that a seed's other nodes
// stay what they were before these were added. In 4 cases of 1,000 each: a long run of
// nodes, a text of 1,000 to 1,000,000 units, a font of 2,000 to 100,000 pt; the text and
// the font mostly with the settings that show them.
void AddHeavyInput(HostileCase& c) {
    // The changed seed gives this generator its own sequence. With the case's own seed, the first
    // output would decide both the number of nodes and the roll below, tying heavy inputs to
    // certain node counts.
    Dice dice(c.seed ^ 0x9E3779B9u);
    const std::size_t roll = dice.Below(1000);
    if (roll < 4) {
        c.run = MakeLongRun(dice, c.nodes.size());
        c.heavy = HostileCase::Heavy::LongRun;
    } else if (roll < 8) {
        // A shown text takes place 0 and the host's key without any further draw for them;
        // otherwise both are drawn, and the text may end up behind other nodes.
        const bool shown = dice.Percent(60);
        const std::size_t at = shown ? 0 : HeavyPlace(dice, c);
        const wchar_t* key = shown || dice.Percent(50) ? vocab::kHostText : vocab::kText;
        InsertNode(c, at, key, Repeated(dice.Pick(ScriptUnits()), LongCount(dice)));
        if (shown)
            ShowHeavyInput(dice, c);
        c.heavy = HostileCase::Heavy::LongText;
    } else if (roll < 12) {
        const bool shown = dice.Percent(60);
        const std::size_t at = shown ? 0 : HeavyPlace(dice, c);
        const wchar_t* key = shown || dice.Percent(50) ? vocab::kHostSize : vocab::kSize;
        InsertNode(c, at, key, std::to_wstring(2000 + dice.Below(98001)));
        // A short text goes in front of the huge size so that the font is the only heavy part, and
        // the page settings then go in front of both.
        if (shown) {
            InsertNode(c, 0, vocab::kHostText, SensibleText(dice));
            ShowHeavyInput(dice, c);
        }
        c.heavy = HostileCase::Heavy::HugeFont;
    }
}

// Of 100 targets about 8 are bare DCs, 6 monochrome and 86 canvases. The monochrome widths 1, 45
// and 99 are not multiples of 32, so their rows end in padding bits. A bare DC gets the size 0 x
// 0, which MakeTarget does not read.
TargetShape MakeShape(Dice& dice) {
    static const std::vector<std::pair<int, int>> sizes = {{1, 1},   {2, 3},   {3, 2},    {7, 5},
                                                           {33, 17}, {64, 48}, {101, 51}, {161, 97},
                                                           {257, 3}, {3, 257}};
    static const std::vector<std::pair<int, int>> monochrome = {{1, 1}, {45, 31}, {99, 7}};
    const std::size_t roll = dice.Below(100);
    if (roll < 8)
        return TargetShape{TargetKind::BareDc, 0, 0};
    if (roll < 14) {
        const auto& [w, h] = dice.Pick(monochrome);
        return TargetShape{TargetKind::Monochrome, w, h};
    }
    const auto& [w, h] = dice.Pick(sizes);
    return TargetShape{TargetKind::Canvas, w, h};
}

class CanvasTarget : public PaintTarget {
public:
    CanvasTarget(int w, int h) : canvas_(w, h) {}
    HDC dc() const override { return canvas_.dc(); }

private:
    pvwhost::DibCanvas canvas_;
};

// The HDC belongs to the member and goes away with it, so the target must outlive any painting on
// it.
class BareTarget : public PaintTarget {
public:
    HDC dc() const override { return bare_.dc(); }

private:
    BareMemoryDc bare_;
};

class MonochromeTarget : public PaintTarget {
public:
    MonochromeTarget(int w, int h) : canvas_(w, h) {}
    HDC dc() const override { return canvas_.dc(); }

private:
    MonochromeCanvas canvas_;
};

// A missing string prints as (null) without quotes, which keeps it apart from a real text of the
// same letters.
std::string Printable(const std::optional<std::wstring>& text) {
    if (!text)
        return "(null)";
    constexpr std::size_t kShown = 40;
    // The cut comes first, so a text of a million units costs no more than a short one. The loop
    // then replaces every surrogate, including those of valid pairs: one emoji shows as two
    // question marks.
    std::wstring shown = text->substr(0, kShown);
    // Control characters and lone surrogates would garble the log.
    for (wchar_t& c : shown)
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF))
            c = L'?';
    std::string out = "\"" + pvwhost::ToUtf8(shown) + "\"";
    if (text->size() > kShown)
        out += "... (" + std::to_string(text->size()) + " units)";
    return out;
}

} // namespace

// Appends whole units until the length is reached and then cuts to it: "CONFIDENTIAL " has 13
// units, so 5,000 takes 385 copies, 5,005 units, less 5. The unit must not be empty unless the
// length is 0, or the loop never ends. The cut may split a surrogate pair.
std::wstring Repeated(const std::wstring& unit, std::size_t length) {
    std::wstring text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

// Many entries straddle a limit: 2147483647 and 2147483648 lie on either side of the largest
// 32-bit int, 1e308 and 1e309 of the largest double. Others mix decimal and thousands separators
// or leave a number unfinished, and the last ones sit on or just beyond the ends of an angle's
// range.
const std::vector<std::wstring>& HostileNumbers() {
    static const std::vector<std::wstring> numbers = {
        L"",
        L"0",
        L"-0",
        L"1",
        L"-1",
        L"7",
        L"1e308",
        L"-1e308",
        L"1e309",
        L"nan",
        L"NaN",
        L"-nan",
        L"inf",
        L"-inf",
        L"infinity",
        L"99999999999",
        L"-99999999999",
        L"2147483647",
        L"2147483648",
        L"-2147483648",
        L"-2147483649",
        L"4294967296",
        L"2000000000",
        L"-2000000000",
        L"100000",
        L"-100000",
        L"3,5",
        L"-3,5",
        L"0,5",
        L"1.234,5",
        L"12.5",
        L" 7",
        L"\t-7",
        L"+8",
        L"0x10",
        L"1e-308",
        L"4.9e-324",
        L"45x",
        L"--5",
        L"5-",
        L"1e",
        L".5",
        L"-.5",
        L"1,000,000",
        L"\x0661\x0662",      // Arabic-Indic digits
        L"\xFF15",            // fullwidth five
        Repeated(L"9", 5000), // a 5,000-digit number
        L"0." + Repeated(L"0", 400) + L"1",
        L"360",
        L"-180",
        L"181",
        L"359,5",
        L"180,5",
    };
    return numbers;
}

const std::vector<std::wstring>& HostileTexts() {
    // The direction overrides are split into adjacent literals because a hex escape takes in every
    // hex digit that follows: without the split, the letters of abc and def would become part of
    // the character code.
    static const std::vector<std::wstring> texts = {
        L"",
        L" ",
        Repeated(L"CONFIDENTIAL ", 5000),
        Repeated(L"W", 5000),
        Repeated(L"\x6A5F\x5BC6", 5000), // CJK
        L"\xD800",                       // lone high surrogate
        L"\xDC00",                       // lone low surrogate
        L"\xDE00\xD83D",                 // a pair in reverse order
        L"abc\xD83D",                    // ends in half a pair
        Repeated(L"\xDC00\xD800", 5000),
        L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD", // Hebrew
        L"\x0645\x0631\x062D\x0628\x0627 123 abc",            // Arabic mixed with digits
        L"\x202E"
        L"abc\x202D"
        L"def\x202C",                                        // direction overrides
        L"e\x0301\x0302\x0303\x0304\x0305",                  // stacked combining marks
        L"a" + Repeated(L"\x0301", 4999),                    // one base, 4,999 marks
        Repeated(L"\x0301", 5000),                           // marks with no base
        L"\xD83D\xDE00\xD83D\xDE01\xD83D\xDE02",             // emoji
        L"\xD83D\xDC68\x200D\xD83D\xDC69\x200D\xD83D\xDC67", // a joined family
        L"\xD83C\xDDEF\xD83C\xDDF5",                         // a flag
        Repeated(L"\xD83D\xDE00", 5000),
        L"%s%s%s%n%n%d%%",
        L"100%",
        Repeated(L"%n", 5000),
        L"\t\r\n\x01\x7F",
        L"\xFEFF\xFFFE\xFFFF",
        L"\x200B\x200C\x200D",
        L"\xE000\xF8FF",       // private use
        L"\x0E01\x0E33\x0E4D", // Thai with marks
        L"\x0915\x094D\x0937", // Devanagari conjunct
    };
    return texts;
}

// A LOGFONT face name holds 32 units including its terminator, so the name of 31 units just fits
// and the one of 32 does not. A leading @ asks Windows for the vertical form of a font.
const std::vector<std::wstring>& HostileFaces() {
    static const std::vector<std::wstring> faces = {
        L"",
        L"Arial",
        L"Liberation Sans",
        L"Liberation Mono",
        L"Courier New",
        L"Times New Roman",
        L"arial",
        L"ARIAL",
        L"@Arial",
        L"Symbol",
        L"Wingdings",
        L"Marlett",
        L"NoSuchFace",
        vocab::kJapaneseDefaultFace,
        Repeated(L"F", 31),
        Repeated(L"F", 32),
        Repeated(L"Liberation Sans", 200),
        Repeated(L"x", 5000),
        L"%s%s%s%n",
        L"100% Sans",
        Repeated(L"a", 30) + L"\xD83D\xDE00", // the cut at 31 units splits the pair
        L"\xD800",
        L"\x05E9\x05DC\x05D5\x05DD",
        L"Arial ",
        L" Arial",
    };
    return faces;
}

// Variants equal to the original are dropped, but two equal variants both stay: "On" gives "ON"
// from Upper and again from LastUpper, while Capitalised changes nothing.
std::vector<std::wstring> WrongCaseWords() {
    static const std::vector<std::wstring> words = [] {
        std::vector<std::wstring> all;
        for (const std::wstring& word : AllWords())
            for (const std::wstring& variant : {Upper(word), Capitalised(word), LastUpper(word)})
                if (variant != word)
                    all.push_back(variant);
        return all;
    }();
    return words;
}

// The nodes come first, then the paper size, the missing strings and the target, all from one
// generator; the heavy input has its own. The option only trims the finished case, so a seed gives
// the same nodes with and without it, apart from the cut texts.
HostileCase MakeHostileCase(std::uint32_t seed, const CaseOptions& options) {
    Dice dice(seed);
    HostileCase c{seed, {}, {}, std::nullopt, HostileCase::Heavy::None};
    const std::size_t count = 1 + dice.Below(24);
    for (std::size_t i = 0; i < count; ++i) {
        // The key must be drawn first, because it decides which mix its value comes from.
        std::wstring key = MakeKey(dice);
        std::wstring value = ValueForKey(dice, key);
        c.nodes.push_back(HostileNode{std::move(key), std::move(value)});
    }
    // Most cases carry a real paper size somewhere, so that the page and the text are drawn.
    if (dice.Percent(85)) {
        for (const wchar_t* key : {vocab::kDocumentSizeX, vocab::kDocumentSizeY}) {
            // Each size goes to a place of its own, so it can land behind another node with the
            // same key. The values run from 500 to 4,999.
            const std::size_t at = dice.Below(c.nodes.size() + 1);
            const std::wstring size = std::to_wstring(500 + dice.Below(4500));
            c.nodes.insert(c.nodes.begin() + static_cast<std::ptrdiff_t>(at),
                           HostileNode{std::wstring(key), size});
        }
    }
    if (dice.Percent(6)) {
        const std::size_t at = dice.Below(c.nodes.size() + 1);
        HostileNode careless = dice.Percent(50)
                                   ? HostileNode{std::nullopt, L"x"}
                                   : HostileNode{std::wstring(vocab::kText), std::nullopt};
        c.nodes.insert(c.nodes.begin() + static_cast<std::ptrdiff_t>(at), careless);
    }
    // Every node loses its key or its value here, so ExpectedPaintResult gives 0 for such a case
    // unless AddHeavyInput adds something complete afterwards.
    if (dice.Percent(2)) {
        // Nothing usable at all.
        for (HostileNode& node : c.nodes)
            (dice.Percent(50) ? node.key : node.value).reset();
    }
    c.target = MakeShape(dice);
    // Comes after the target and the missing strings, so that neither step undoes what it sets.
    // LimitTiledTexts has to follow, since the heavy input may itself add a tiling node and a text
    // of up to 1,000,000 units.
    AddHeavyInput(c);
    if (options.limitTiledTexts)
        LimitTiledTexts(c);
    return c;
}

// One node with both strings present is enough for 1, whether or not its key is known. Empty
// strings count as present; only a missing key or value rules a node out. The nodes of a run have
// both, so any run settles the answer.
int ExpectedPaintResult(const HostileCase& c) {
    if (c.run && c.run->count > 0)
        return 1;
    for (const HostileNode& node : c.nodes)
        if (node.key && node.value)
            return 1;
    return 0;
}

namespace {

// Keys and values go round independently: with three values, node 7 takes values[1], whatever its
// key. The list of values must not be empty.
void AddRun(const LongRun& run, pvwhost::PropertyList& list) {
    for (std::size_t i = 0; i < run.count; ++i) {
        const std::wstring& value = run.values[i % run.values.size()];
        const std::vector<std::wstring>& keys = RunKeys(run.kind);
        list.AddRaw(keys[i % keys.size()].c_str(), value.c_str());
    }
}

} // namespace

void BuildList(const HostileCase& c, pvwhost::PropertyList& list) {
    // The loop goes one step past the last node so that a run placed at the end is still written;
    // the break then stops it before it reads a node that does not exist. A run at place i comes
    // before node i.
    for (std::size_t i = 0; i <= c.nodes.size(); ++i) {
        if (c.run && c.run->at == i)
            AddRun(*c.run, list);
        if (i == c.nodes.size())
            break;
        const HostileNode& node = c.nodes[i];
        if (node.key && node.value)
            list.Add(*node.key, *node.value);
        else
            list.AddRaw(node.key ? node.key->c_str() : nullptr,
                        node.value ? node.value->c_str() : nullptr);
    }
}

// Walks the nodes in the same way as BuildList, so the log shows them in the order in which the
// list receives them. Both name tables are indexed by enumeration values and must keep the order
// of those enumerations.
std::string Describe(const HostileCase& c) {
    static const char* const kinds[] = {"canvas", "bare DC", "monochrome"};
    std::string out = "seed " + std::to_string(c.seed) +
                      " (replay: PVW_HOSTILE_SEED=" + std::to_string(c.seed) + "), target " +
                      kinds[static_cast<int>(c.target.kind)] + " " +
                      std::to_string(c.target.width) + "x" + std::to_string(c.target.height) + "\n";
    static const char* const runs[] = {"distinct unknown keys", "look-alike keys",
                                       "the vocabulary's keys again"};
    for (std::size_t i = 0; i <= c.nodes.size(); ++i) {
        if (c.run && c.run->at == i)
            out += "  ... " + std::to_string(c.run->count) + " nodes of " +
                   runs[static_cast<int>(c.run->kind)] + ", values in turn from " +
                   std::to_string(c.run->values.size()) + " such as " +
                   Printable(c.run->values.front()) + "\n";
        if (i < c.nodes.size())
            out += "  " + Printable(c.nodes[i].key) + " = " + Printable(c.nodes[i].value) + "\n";
    }
    return out;
}

// The caller owns the target. The canvas is made after the switch, so a kind outside the
// enumeration gets one too.
std::unique_ptr<PaintTarget> MakeTarget(const TargetShape& shape) {
    switch (shape.kind) {
    case TargetKind::BareDc:
        return std::make_unique<BareTarget>();
    case TargetKind::Monochrome:
        return std::make_unique<MonochromeTarget>(shape.width, shape.height);
    case TargetKind::Canvas:
        break;
    }
    return std::make_unique<CanvasTarget>(shape.width, shape.height);
}

} // namespace hostile
