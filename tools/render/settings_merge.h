#pragma once
// What a preview sends: the tool's default settings with what the user gave applied over them.
#include "settings_file.h"

#include <string>

namespace pvwrender {

// The setting a key names. A host key stands for a renderer key ("cc_copyguard_text" for
// "text"); every other key names itself.
std::wstring SettingName(const std::wstring& key);

// The defaults in their order, each replaced where the given settings name the same setting,
// then the given settings the defaults lack. Of two given settings with one name the later
// counts, as on a command line, and only it is sent.
Settings ApplyOver(const Settings& defaults, const Settings& given);

} // namespace pvwrender
