#pragma once
// Seeded host lists built from the whole settings vocabulary and values chosen to break
// parsers, fonts, shaping and arithmetic. The same seed always gives the same case.
#include "pvw_host.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hostile {

struct HostileNode {
    std::optional<std::wstring> key;   // empty optional: a null pointer in the list
    std::optional<std::wstring> value; // likewise
};

enum class TargetKind { Canvas, BareDc, Monochrome };

struct TargetShape {
    TargetKind kind;
    int width, height;
};

// Nodes a host may send by the hundred thousand, in one run at one place of the list.
struct LongRun {
    enum class Kind { UnknownKeys, LookAlikeKeys, VocabularyKeys };
    Kind kind = Kind::UnknownKeys;
    std::size_t count = 0; // nodes
    std::size_t at = 0;    // the run goes before nodes[at]
    // Values, taken in turn; the keys come in turn from a table of each kind (the unknown
    // ones distinct).
    std::vector<std::wstring> values;
};

struct HostileCase {
    std::uint32_t seed;
    std::vector<HostileNode> nodes;
    TargetShape target;
    std::optional<LongRun> run;
    // The heavy input drawn for the case, if any: a long run, a long text or a huge font.
    enum class Heavy { None, LongRun, LongText, HugeFont } heavy = Heavy::None;
};

struct CaseOptions {
    // Cuts the texts of a case that asks for tiling to 300 code units, so that a run covers
    // more cases in its time. Long texts are not slow any more: a run of the whole range has a
    // test of its own, and slow_input_test.cpp keeps the inputs that once took seconds.
    bool limitTiledTexts = false;
};

HostileCase MakeHostileCase(std::uint32_t seed, const CaseOptions& options);

// What PVW_PaintImage must return for the case: 1 when some node has a key and a value.
// (Every node of a long run has both.)
int ExpectedPaintResult(const HostileCase& c);

// The list of the case. A long run's nodes point into the case and into tables made once:
// keep the case for as long as the list.
void BuildList(const HostileCase& c, pvwhost::PropertyList& list);

// One line per node, values cut to a readable length, for a failure message.
std::string Describe(const HostileCase& c);

// The DC a case paints into, owned for the paint.
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual HDC dc() const = 0;
};
std::unique_ptr<PaintTarget> MakeTarget(const TargetShape& shape);

// The unit repeated and cut to `length` code units.
std::wstring Repeated(const std::wstring& unit, std::size_t length);

// Hostile values by kind, exposed for the focused tests.
const std::vector<std::wstring>& HostileNumbers();
const std::vector<std::wstring>& HostileTexts();
const std::vector<std::wstring>& HostileFaces();
// Every key and value word of the vocabulary in a wrong letter case, several ways each.
std::vector<std::wstring> WrongCaseWords();

} // namespace hostile
