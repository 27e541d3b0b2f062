# The x64 build of the same sources, in x64/ below this tree. It is a tree of its own (one
# toolchain per CMake configuration), built whenever this one is, and its tests are part of
# this tree's CTest run, so that one ctest invocation schedules the tests of both machines.
include(ExternalProject)

set(PVW_X64_BINARY_DIR ${CMAKE_BINARY_DIR}/x64)
ExternalProject_Add(pvw_x64
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${PVW_X64_BINARY_DIR}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-x86_64-posix.cmake
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DPVW_WINE_PREFIX=${PVW_WINE_PREFIX}
    INSTALL_COMMAND ""
    # Its own build decides what is out of date.
    BUILD_ALWAYS TRUE)

# ctest in this tree also reads the x64 tree's tests (once it has been configured).
set(PVW_X64_TESTS ${CMAKE_BINARY_DIR}/x64_tests.cmake)
file(WRITE ${PVW_X64_TESTS}
     "if(EXISTS \"${PVW_X64_BINARY_DIR}/CTestTestfile.cmake\")\n"
     "    subdirs(\"${PVW_X64_BINARY_DIR}\")\n"
     "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PVW_X64_TESTS})
