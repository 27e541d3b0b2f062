# Cross toolchain: ARM64 Windows with the pinned Zig (clang, its own mingw-w64 headers and CRT,
# libc++ and libunwind). ./run fetches it into the build tree and passes PVW_ZIG_DIR, the
# unpacked toolchain with its wrappers in pvw-bin/; nothing comes from the user's PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)

# The try-compiles of CMake's checks read this file again and need the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PVW_ZIG_DIR PVW_ARM64_ROOT)
if(NOT PVW_ZIG_DIR OR NOT EXISTS "${PVW_ZIG_DIR}/pvw-bin/c++")
    message(FATAL_ERROR "PVW_ZIG_DIR must name the unpacked Zig toolchain (./run fetches it)")
endif()
set(CMAKE_C_COMPILER ${PVW_ZIG_DIR}/pvw-bin/cc)
set(CMAKE_CXX_COMPILER ${PVW_ZIG_DIR}/pvw-bin/c++)
set(CMAKE_RC_COMPILER ${PVW_ZIG_DIR}/pvw-bin/rc)
set(CMAKE_AR ${PVW_ZIG_DIR}/pvw-bin/ar CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB ${PVW_ZIG_DIR}/pvw-bin/ranlib CACHE FILEPATH "" FORCE)
# Debian's binutils do not know ARM64 PE; LLVM's tools do.
set(CMAKE_OBJCOPY llvm-objcopy-14 CACHE FILEPATH "" FORCE)

# Debian's arm64 Wine builds its ucrtbase with gcc, so the UCRT's printf family there takes
# Linux-style variable argument lists and crashes on Windows ones: mingw-w64's own printf
# family is linked in instead.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# CTest runs the test executables through the arm64 Wine of the project's arm64 root.
if(PVW_ARM64_ROOT)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        /bin/sh ${CMAKE_CURRENT_LIST_DIR}/../tools/arm64/wine_arm64.sh ${PVW_ARM64_ROOT})
endif()
