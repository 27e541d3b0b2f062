# The core is built in layers, each a target that sees only its own headers and those of the
# layers below it. A layer's headers reach its users through a folder of links to just its
# source folders (or files), so that an include of a layer above is not found and fails.
#
# pvw_layer_headers(TARGET PUBLIC|INTERFACE PATH...): PATHs are relative to the source root
# and keep that name in includes ("renderer/preview_renderer.h").
function(pvw_layer_headers target scope)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    foreach(path ${ARGN})
        get_filename_component(parent ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# What every layer of the DLL's code is compiled with.
function(pvw_layer_options target)
    # Processor faults inside the library become C++ exceptions
    # (plugin/containment/fault_guard.cpp); the code must carry unwind information at every
    # instruction that can fault.
    target_compile_options(${target} PUBLIC -fnon-call-exceptions -fasynchronous-unwind-tables)
    # Debug information for the DLL's code; the package ships it as a separate file.
    target_compile_options(${target} PRIVATE ${PVW_DEBUG_OPTIONS})
endfunction()
