# What the ARM64 build links ahead of Zig's own libraries, into every target.
#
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
target_compile_definitions(pvw_unwind PRIVATE _LIBUNWIND_HIDE_SYMBOLS _LIBUNWIND_IS_NATIVE_ONLY)
# Built as its own project builds it: the definitions of the project's code (applied to every
# target of the folder) are taken back.
target_compile_options(pvw_unwind PRIVATE -UUNICODE -U_UNICODE -UWIN32_LEAN_AND_MEAN -UNOMINMAX
    -fvisibility=hidden -funwind-tables -ffile-prefix-map=${PVW_ZIG_DIR}/=zig/
    # No debug information: its assembler files' address ranges would be the only ones in the
    # DLL's, and a debugger would then look no further for the others.
    -g0
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=.
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)

# The UCRT's formatting entry points on mingw-w64's printf and scanf (ucrt_stdio.c says why).
add_library(pvw_ucrt_stdio STATIC ${CMAKE_SOURCE_DIR}/tools/arm64/ucrt_stdio.c)
# Its CodeView goes into the PDB: no folder of this machine there (as for the project's).
target_compile_options(pvw_ucrt_stdio PRIVATE -Wall -Wextra -Werror ${PVW_PATH_OPTIONS})

link_libraries(pvw_unwind pvw_ucrt_stdio)
