/*
 * Lays given settings over defaults, matching them by the setting they name, so a host key and its
 * renderer key count as the same one.
 */
#include "settings_merge.h"

#include "pvw_settings.h"

#include <algorithm>

namespace pvwrender {

namespace {

const wchar_t kHostPrefix[] = PVW_HOST_KEY_PREFIX;

// The settings that the host sends under keys of its own.
bool IsHostSetting(const std::wstring& name) {
    static const wchar_t* const kNames[] = {
        PVW_KEY_TEXT,   PVW_KEY_SIZE,      PVW_KEY_ANGLE,          PVW_KEY_POSITION,
        PVW_KEY_REPEAT, PVW_KEY_LINESPACE, PVW_KEY_PATTERNEFFECTS, PVW_KEY_TEXTTYPE};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&name](const wchar_t* known) { return name == known; });
}

} // namespace

std::wstring SettingName(const std::wstring& key) {
    // The prefix comes off only when a listed name follows it; another key that starts with it is
    // returned whole.
    const std::size_t prefix = std::char_traits<wchar_t>::length(kHostPrefix);
    if (key.compare(0, prefix, kHostPrefix) == 0 && IsHostSetting(key.substr(prefix)))
        return key.substr(prefix);
    return key;
}

Settings ApplyOver(const Settings& defaults, const Settings& given) {
    Settings result = defaults;
    for (const Setting& setting : given) {
        const std::wstring name = SettingName(setting.key);
        const auto same = [&name](const Setting& other) { return SettingName(other.key) == name; };
        // The match is overwritten where it stands, key included, so the given spelling is sent.
        // With 28 as default, sizes 10 and then 12 leave a single 12.
        const auto first = std::find_if(result.begin(), result.end(), same);
        if (first == result.end()) {
            result.push_back(setting);
            continue;
        }
        *first = setting;
        // Drops further entries for the same setting.
        result.erase(std::remove_if(first + 1, result.end(), same), result.end());
    }
    return result;
}

} // namespace pvwrender
