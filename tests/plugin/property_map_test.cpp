#include "plugin/settings/property_map.h"

#include "pvw.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(less(L"\xD800", L"\xE000"));
    EXPECT_FALSE(less(L"same", L"same"));
}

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

std::vector<PropertyNode> Chain(const std::vector<Node>& nodes) {
    std::vector<PropertyNode> chain;
    for (const Node& n : nodes)
        chain.push_back(PropertyNode{n.key, n.value, nullptr});
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i].next = &chain[i + 1];
    return chain;
}

TEST(BuildPropertyMap, FirstNodeOfAKeyWinsAndNullNodesAreSkipped) {
    auto chain = Chain({{L"cc_copyguard_text", L"one"},
                        {nullptr, L"skipped"},
                        {L"size", nullptr},
                        {L"cc_copyguard_text", L"two"},
                        {L"", L""},
                        {L"color", L"cyan"}});
    const PropertyMap map = BuildPropertyMap(chain.data());
    EXPECT_EQ(map, (PropertyMap{{L"cc_copyguard_text", L"one"}, {L"", L""}, {L"color", L"cyan"}}));
}

TEST(BuildPropertyMap, EmptyWhenEveryNodeLacksKeyOrValue) {
    auto chain = Chain({{nullptr, L"a"}, {L"b", nullptr}, {nullptr, nullptr}});
    EXPECT_TRUE(BuildPropertyMap(chain.data()).empty());
    EXPECT_TRUE(BuildPropertyMap(nullptr).empty());
}

TEST(BuildPropertyMap, CopiesTheStrings) {
    wchar_t key[] = L"text";
    wchar_t value[] = L"mine";
    PropertyNode node{key, value, nullptr};
    const PropertyMap map = BuildPropertyMap(&node);
    value[0] = L'X';
    key[0] = L'X';
    EXPECT_EQ(map.at(L"text"), L"mine");
}

TEST(BuildPropertyMap, AListThatRunsBackIntoItselfEndsWithEveryNodeRead) {
    for (std::size_t loopTo : {0u, 1u, 3u, 6u}) {
        const std::vector<std::wstring> keys = {L"a", L"b", L"c", L"d", L"e", L"f", L"g"};
        std::vector<PropertyNode> chain;
        for (const auto& key : keys)
            chain.push_back(PropertyNode{key.c_str(), L"v", nullptr});
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            chain[i].next = &chain[i + 1];
        chain.back().next = &chain[loopTo];
        EXPECT_EQ(BuildPropertyMap(chain.data()).size(), keys.size()) << loopTo;
    }
}

} // namespace
