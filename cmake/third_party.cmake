# Libraries from the build machine, not from the cross toolchain: the header-only Boost and
# stb, and GoogleTest's sources, built with the cross compiler. Found where the build
# machine keeps them; PVW_HOST_INCLUDE_DIR and GTEST_SOURCE_DIR point elsewhere.
set(PVW_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the build machine keeps the boost and stb headers")

# The toolchain looks only inside its own root: these are searched on the build machine.
find_path(PVW_BOOST_INCLUDE_DIR boost/shared_ptr.hpp
          HINTS ${PVW_HOST_INCLUDE_DIR} NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
find_path(PVW_STB_INCLUDE_DIR stb/stb_image_write.h
          HINTS ${PVW_HOST_INCLUDE_DIR} NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
find_path(GTEST_SOURCE_DIR googletest/CMakeLists.txt
          HINTS /usr/src/googletest /usr/src/gtest NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH
          DOC "GoogleTest's source tree (Debian: package googletest)")

set(pvw_missing "")
if(NOT PVW_BOOST_INCLUDE_DIR)
    list(APPEND pvw_missing "Boost's headers (boost/shared_ptr.hpp, Debian: libboost-dev, or set PVW_HOST_INCLUDE_DIR)")
endif()
if(NOT PVW_STB_INCLUDE_DIR)
    list(APPEND pvw_missing "stb's headers (stb/stb_image_write.h, Debian: libstb-dev, or set PVW_HOST_INCLUDE_DIR)")
endif()
if(NOT GTEST_SOURCE_DIR)
    list(APPEND pvw_missing "GoogleTest's sources (googletest/CMakeLists.txt, Debian: googletest, or set GTEST_SOURCE_DIR)")
endif()
if(pvw_missing)
    list(JOIN pvw_missing "\n  " pvw_missing_text)
    message(FATAL_ERROR "Missing on the build machine:\n  ${pvw_missing_text}")
endif()

# Reached through a folder that holds only them, so that no glibc header comes onto the
# cross include path.
set(PVW_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party_include)
file(MAKE_DIRECTORY ${PVW_THIRD_PARTY_INCLUDE})
file(CREATE_LINK ${PVW_BOOST_INCLUDE_DIR}/boost ${PVW_THIRD_PARTY_INCLUDE}/boost SYMBOLIC)
file(CREATE_LINK ${PVW_STB_INCLUDE_DIR}/stb ${PVW_THIRD_PARTY_INCLUDE}/stb SYMBOLIC)
