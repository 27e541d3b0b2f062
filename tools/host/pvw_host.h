#pragma once
// What a host needs to drive pvw.dll, one job a header: load it, hand it settings, give it a
// bitmap to paint, read the picture back. Used by the tools and by the tests that go through
// the real plug-in.
#include "command_line.h"
#include "dib_canvas.h"
#include "format_canvas.h"
#include "plugin_library.h"
#include "png_file.h"
#include "program_path.h"
#include "property_list.h"
#include "utf8.h"
#include "version_info.h"
