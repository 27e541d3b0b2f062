# The unwinder of the ARM64 build, built here from Zig's own libunwind sources with its symbols
# hidden. Zig's prebuilt one marks its API (_Unwind_*, unw_*, _GCC_specific_handler) for
# export, and every one of them would land in pvw.dll's export table. Every target links this
# one ahead of Zig's libraries, so the linker takes these definitions and never pulls in the
# exporting ones.
enable_language(ASM)
set(unwind ${PVW_ZIG_DIR}/lib/libunwind)
if(NOT EXISTS ${unwind}/src/Unwind-seh.cpp)
    message(FATAL_ERROR "no libunwind sources in ${unwind}")
endif()
add_library(pvw_unwind STATIC
    ${unwind}/src/libunwind.cpp
    ${unwind}/src/Unwind-seh.cpp
    ${unwind}/src/UnwindLevel1.c
    ${unwind}/src/UnwindLevel1-gcc-ext.c
    ${unwind}/src/UnwindRegistersRestore.S
    ${unwind}/src/UnwindRegistersSave.S
    ${unwind}/src/gcc_personality_v0.c)
set_target_properties(pvw_unwind PROPERTIES LINKER_LANGUAGE CXX)
target_include_directories(pvw_unwind PRIVATE ${unwind}/include)
# Built as its own project builds it, without the definitions our code is compiled with.
set_property(TARGET pvw_unwind PROPERTY COMPILE_DEFINITIONS
    _LIBUNWIND_HIDE_SYMBOLS _LIBUNWIND_IS_NATIVE_ONLY)
# Not our code: its own warnings are not ours to fix.
target_compile_options(pvw_unwind PRIVATE -w -fvisibility=hidden -funwind-tables
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
link_libraries(pvw_unwind)
