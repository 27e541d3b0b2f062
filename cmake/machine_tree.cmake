# The other machines' builds of the same sources, each in a folder below this (x86) tree: a
# tree of its own (one toolchain per CMake configuration), built whenever this one is, whose
# tests are part of this tree's CTest run, so that one ctest invocation schedules the tests of
# every machine.
include(ExternalProject)

# pvw_add_machine_tree(NAME TOOLCHAIN FILE [ARGS -Dx=y ...]): the tree NAME in NAME/, target
# pvw_NAME (pvw_NAME-configure configures it only), its folder in PVW_<NAME>_BINARY_DIR.
function(pvw_add_machine_tree name)
    cmake_parse_arguments(M "" "TOOLCHAIN" "ARGS" ${ARGN})
    string(TOUPPER ${name} upper)
    set(dir ${CMAKE_BINARY_DIR}/${name})
    set(PVW_${upper}_BINARY_DIR ${dir} PARENT_SCOPE)
    ExternalProject_Add(pvw_${name}
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${dir}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${M_TOOLCHAIN}
            -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
            -DPVW_MAIN_BINARY_DIR=${CMAKE_BINARY_DIR}
            ${M_ARGS}
        INSTALL_COMMAND ""
        # Its own build decides what is out of date.
        BUILD_ALWAYS TRUE
        # pvw_NAME-configure: the tree configured alone, so that a tool of it can be built
        # without the rest (./run preview --x64).
        STEP_TARGETS configure)

    # ctest in this tree also reads the other tree's tests (once it has been configured).
    set(tests ${CMAKE_BINARY_DIR}/${name}_tests.cmake)
    file(WRITE ${tests}
         "if(EXISTS \"${dir}/CTestTestfile.cmake\")\n"
         "    subdirs(\"${dir}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests})
endfunction()
