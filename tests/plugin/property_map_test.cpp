/*
 * Checks how a linked list of key and value nodes is read into an ordered PropertyMap, together
 * with the key order and the key table that the reading relies on. Most tests build a list with
 * Chain, pass its first node to BuildPropertyMap and look at the map and the listed flag that come
 * back. One test counts heap allocations, for which the global operator new and delete are
 * replaced at the end for the whole program. The count is running only while a CountAllocations
 * object is alive.
 */
#include "plugin/settings/property_map.h"
#include "plugin/settings/vocabulary.h"

#include "pvw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

using pvw::BuildPropertyMap;
using pvw::CodeUnitLess;
using pvw::PropertyMap;

TEST(CodeUnitOrder, ComparesUnsignedCodeUnitsAndPutsPrefixesFirst) {
    const CodeUnitLess less;
    EXPECT_TRUE(less(L"angle", L"cc_copyguard_angle"));
    EXPECT_TRUE(less(L"cc_copyguard_text", L"text"));
    EXPECT_TRUE(less(L"Text", L"text")); // case-sensitive: capitals sort first
    EXPECT_TRUE(less(L"size", L"size_x"));
    EXPECT_FALSE(less(L"size_x", L"size"));
    EXPECT_TRUE(less(L"z", L"\xFFFF")); // 0xFFFF is the largest unit, not negative
    // Order goes by code unit, not by character: a surrogate such as 0xD800 sorts before 0xE000,
    // though the characters written with surrogates have higher code points.
    EXPECT_TRUE(less(L"\xD800", L"\xE000"));
    // A key must not sort before itself, or std::map could not recognise two equal keys.
    EXPECT_FALSE(less(L"same", L"same"));
}

// The map itself keeps the first entry of a key, because emplace leaves an existing one alone.
TEST(PropertyMapType, InsertionNeverReplaces) {
    PropertyMap map;
    map.emplace(L"text", L"first");
    map.emplace(L"text", L"second");
    EXPECT_EQ(map.at(L"text"), L"first");
}

struct Node {
    const wchar_t* key;
    const wchar_t* value;
};

// The nodes borrow the strings of the given list, so those must outlive the chain.
std::vector<PropertyNode> Chain(const std::vector<Node>& nodes) {
    std::vector<PropertyNode> chain;
    for (const Node& n : nodes)
        chain.push_back(PropertyNode{n.key, n.value, nullptr});
    // Linking waits until all nodes are in place, because push_back may move the vector's storage
    // and leave earlier pointers dangling. For the same reason a copy of the returned vector would
    // still link to the nodes of the first one.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i].next = &chain[i + 1];
    return chain;
}

TEST(BuildPropertyMap, FirstNodeOfAKeyWinsAndNullNodesAreSkipped) {
    // The node with a null value does not claim its key: size is first null and skipped, then the
    // empty string is kept, and 12 comes too late.
    auto chain = Chain({{L"cc_copyguard_text", L"one"},
                        {nullptr, L"skipped"},
                        {L"size", nullptr},
                        {L"cc_copyguard_text", L"two"},
                        {L"size", L""},
                        {L"color", L"cyan"},
                        {L"size", L"12"}});
    const pvw::HostSettings host = BuildPropertyMap(chain.data());
    EXPECT_EQ(host.map,
              (PropertyMap{{L"cc_copyguard_text", L"one"}, {L"size", L""}, {L"color", L"cyan"}}));
    EXPECT_TRUE(host.listed);
}

TEST(BuildPropertyMap, KeysThatChangeNoPictureAreListedButNotKept) {
    // Look-alikes of known keys, the empty key and known keys that no step reads.
    auto chain = Chain({{L"", L""},
                        {L"tex", L"a"},
                        {L"textx", L"a"},
                        {L"Text", L"a"},
                        {L"cc_copyguard_", L"a"},
                        {L"cc_copyguard_color", L"a"},
                        {L"documentsize", L"a"},
                        {L"printsize_x", L"a"},
                        {L"text", L"kept"},
                        {L"texttypes", L"a"}});
    const pvw::HostSettings host = BuildPropertyMap(chain.data());
    EXPECT_EQ(host.map, (PropertyMap{{L"text", L"kept"}}));
    EXPECT_TRUE(host.listed);

    // listed reports that some node had both a key and a value, even when its key is unknown and
    // the map stays empty.
    auto unknownOnly = Chain({{L"no_such_key", L"v"}});
    EXPECT_TRUE(BuildPropertyMap(unknownOnly.data()).map.empty());
    EXPECT_TRUE(BuildPropertyMap(unknownOnly.data()).listed);
}

TEST(BuildPropertyMap, EveryPictureKeyIsFoundAndNothingElse) {
    const std::vector<std::wstring> keys(pvw::vocab::kPictureKeys.begin(),
                                         pvw::vocab::kPictureKeys.end());
    // The renderer's keys and the host keys the adapter knows, each once.
    std::vector<std::wstring> expected = {
        pvw::vocab::kText,          pvw::vocab::kFont,           pvw::vocab::kFontStyle,
        pvw::vocab::kSize,          pvw::vocab::kColor,          pvw::vocab::kOutline,
        pvw::vocab::kAngle,         pvw::vocab::kDensity,        pvw::vocab::kPosition,
        pvw::vocab::kRepeat,        pvw::vocab::kLineSpace,      pvw::vocab::kReversePatterns,
        pvw::vocab::kTextType,      pvw::vocab::kPatternEffects, pvw::vocab::kDocumentSizeX,
        pvw::vocab::kDocumentSizeY, pvw::vocab::kOrientation,    pvw::vocab::kHostAngle};
    for (const auto& [host, renderer] : pvw::vocab::kHostKeys)
        expected.push_back(host);
    // Comparing against a sorted list also proves that the table is in code unit order and holds
    // no key twice.
    std::sort(expected.begin(), expected.end(), CodeUnitLess());
    EXPECT_EQ(keys, expected);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(pvw::vocab::FindPictureKey(keys[i].c_str()), static_cast<int>(i));
        // Near misses of each key: the last unit missing, a unit added at the end, and the lowest
        // unit put in front. They probe places just beside the key in the order, where a wrong
        // search would go astray.
        for (const std::wstring& alike : {keys[i].substr(0, keys[i].size() - 1), keys[i] + L"_",
                                          keys[i] + L"\xFFFF", L"\x0001" + keys[i]})
            if (std::find(keys.begin(), keys.end(), alike) == keys.end()) {
                // Not found is -1, since 0 is the index of the first key.
                EXPECT_EQ(pvw::vocab::FindPictureKey(alike.c_str()), -1);
            }
    }
}

TEST(BuildPropertyMap, EmptyWhenEveryNodeLacksKeyOrValue) {
    auto chain = Chain({{nullptr, L"a"}, {L"b", nullptr}, {nullptr, nullptr}});
    EXPECT_TRUE(BuildPropertyMap(chain.data()).map.empty());
    EXPECT_FALSE(BuildPropertyMap(chain.data()).listed);
    EXPECT_FALSE(BuildPropertyMap(nullptr).listed);
}

TEST(BuildPropertyMap, CopiesTheStrings) {
    wchar_t key[] = L"text";
    wchar_t value[] = L"mine";
    PropertyNode node{key, value, nullptr};
    const PropertyMap map = BuildPropertyMap(&node).map;
    // Changing the caller's buffers after the map is built shows that it holds no pointers into
    // them.
    value[0] = L'X';
    key[0] = L'X';
    EXPECT_EQ(map.at(L"text"), L"mine");
}

// Allocations made by this program, counted while a scope is open.
std::size_t gAllocations = 0;
// Switched by CountAllocations and read by operator new, which leaves the counter alone while this
// is false.
bool gCounting = false;

// Starts from zero on construction and stops on leaving the scope, so scopes must not be nested:
// an inner one would reset the count and end it early.
struct CountAllocations {
    CountAllocations() {
        gAllocations = 0;
        gCounting = true;
    }
    ~CountAllocations() { gCounting = false; }
};

TEST(BuildPropertyMap, UnknownKeysAndLaterNodesOfAKeyAllocateNothing) {
    const std::wstring longValue(100, L'v'); // beyond any short-string buffer
    const std::vector<Node> firsts = {{L"cc_copyguard_text", longValue.c_str()},
                                      {L"documentsize_x", L"2100"}};
    // The long list starts with the same two nodes as the short one, then adds 1000 unknown keys
    // and 1000 repeats, so both must give the same map.
    std::vector<Node> crowded = firsts;
    std::vector<std::wstring> unknown;
    for (int i = 0; i < 1000; ++i)
        unknown.push_back(L"unknown_key_" + std::to_wstring(i));
    // A second loop, because the pointers from c_str() hold only once unknown has stopped growing.
    for (int i = 0; i < 1000; ++i) {
        crowded.push_back({unknown[static_cast<std::size_t>(i)].c_str(), longValue.c_str()});
        crowded.push_back({L"cc_copyguard_text", longValue.c_str()});
    }
    // Both chains are built before any counting starts, so their own storage is left out.
    const auto plain = Chain(firsts);
    const auto many = Chain(crowded);
    std::size_t few = 0, lots = 0;
    {
        const CountAllocations counting;
        const pvw::HostSettings host = BuildPropertyMap(plain.data());
        few = gAllocations;
    }
    {
        const CountAllocations counting;
        const pvw::HostSettings host = BuildPropertyMap(many.data());
        // Read before the check below, which may allocate on its own account.
        lots = gAllocations;
        EXPECT_EQ(host.map.size(), 2u);
    }
    // Guards the comparison: if the counter were not working, both counts would be 0 and would
    // match.
    EXPECT_GT(few, 0u);
    EXPECT_EQ(lots, few);
}

TEST(BuildPropertyMap, AListThatRunsBackIntoItselfEndsWithEveryNodeRead) {
    // With seven nodes, 0 closes the whole list into a ring, 1 and 3 leave a lead-in before the
    // loop, and 6 makes the last node point to itself.
    for (std::size_t loopTo : {0u, 1u, 3u, 6u}) {
        const std::vector<std::wstring> keys = {L"angle", L"color",   L"font",  L"size",
                                                L"text",  L"outline", L"repeat"};
        std::vector<PropertyNode> chain;
        for (const auto& key : keys)
            chain.push_back(PropertyNode{key.c_str(), L"v", nullptr});
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            chain[i].next = &chain[i + 1];
        chain.back().next = &chain[loopTo];
        EXPECT_EQ(BuildPropertyMap(chain.data()).map.size(), keys.size()) << loopTo;
    }
}

} // namespace

// Stands in for the library's operator new in the whole test program; the default new[] comes
// through here too. A request for 0 bytes asks for 1, because malloc(0) may return null while new
// must return a real pointer or throw.
void* operator new(std::size_t size) {
    if (gCounting)
        ++gAllocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// GCC takes the pair for the runtime's own and calls freeing with free() a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* block) noexcept {
    std::free(block);
}

// The compiler may call this form when it knows the size of the block; free() does not need it.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
