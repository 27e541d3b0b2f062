# The linker's map of a shipped binary, written beside it as NAME.map (ARM64: lld's map and its
# trace, NAME.trace, by tools/arm64/link_map.sh): the package's notices and bill of materials
# name what they list (packaging/third_party.py), so that no library linked in goes unnamed.
function(pvw_link_map target)
    if(PVW_MACHINE STREQUAL arm64)
        set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
            /bin/sh ${CMAKE_SOURCE_DIR}/tools/arm64/link_map.sh ${PVW_ZIG_DIR}/zig)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
            ${CMAKE_SOURCE_DIR}/tools/arm64/link_map.sh)
    else()
        target_link_options(${target} PRIVATE -Wl,-Map=$<TARGET_FILE:${target}>.map)
    endif()
endfunction()
