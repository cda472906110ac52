# pironea_headers(<target> <folder>...): the headers <target> offers, included by their path from
# the project root ("platform/core/CString.h"). Each folder is linked into an include root of the
# target's own, so a target sees only the folders of what it links, and an include across an
# arrow the layers forbid fails to build.
function(pironea_headers target)
    set(_root ${CMAKE_BINARY_DIR}/include/${target})
    foreach(_folder IN LISTS ARGN)
        cmake_path(GET _folder PARENT_PATH _parent)
        file(MAKE_DIRECTORY ${_root}/${_parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${_folder} ${_root}/${_folder} SYMBOLIC)
    endforeach()
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${_root})
    elseif(_type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${_root})
    else()
        target_include_directories(${target} PUBLIC ${_root})
    endif()
endfunction()
