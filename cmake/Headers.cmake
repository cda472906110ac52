# pironea_headers(<target> <folder>...): the headers <target> offers, included by their path from
# the project root ("platform/core/CString.h"): those at the top of each folder, the module's
# interface. Each is linked into an include root of the target's own, so a target sees only
# the headers of what it links, and an include across an arrow the layers forbid fails to build.
#
# The folders below (a backend's linux/ and win32/) stay the module's own: <target>_internals
# offers them, linked privately by the target itself; another backend of the platform layer, or
# a test of a backend's insides, names it to see them.
#
# ONLY <name>... offers just those headers of the folders, and no internals; EXCEPT <name>...
# leaves those to the target that offers them ONLY, so that each header has one root.
# INTERNAL <name>... serves those headers of the top through <target>_internals only: the
# interfaces that the backends implement and the units the tests replace, which the program
# has no use for.
function(pironea_headers target)
    cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "ONLY;EXCEPT;INTERNAL")
    set(_root ${CMAKE_BINARY_DIR}/include/${target})
    set(_internals ${CMAKE_BINARY_DIR}/include/${target}_internals)
    # Links only: the headers themselves stay where they are. Made anew, so none outlives its file.
    file(REMOVE_RECURSE ${_root} ${_internals})
    foreach(_folder IN LISTS _arg_UNPARSED_ARGUMENTS)
        file(MAKE_DIRECTORY ${_root}/${_folder} ${_internals}/${_folder})
        file(GLOB _entries CONFIGURE_DEPENDS LIST_DIRECTORIES true
            RELATIVE ${PROJECT_SOURCE_DIR}/${_folder} ${PROJECT_SOURCE_DIR}/${_folder}/*)
        foreach(_entry IN LISTS _entries)
            set(_path ${PROJECT_SOURCE_DIR}/${_folder}/${_entry})
            if(_arg_ONLY AND NOT _entry IN_LIST _arg_ONLY OR _entry IN_LIST _arg_EXCEPT)
                continue()
            elseif(IS_DIRECTORY ${_path} OR _entry IN_LIST _arg_INTERNAL)
                file(CREATE_LINK ${_path} ${_internals}/${_folder}/${_entry} SYMBOLIC)
            elseif(_entry MATCHES "\\.h$")
                file(CREATE_LINK ${_path} ${_root}/${_folder}/${_entry} SYMBOLIC)
            endif()
        endforeach()
    endforeach()
    add_library(${target}_internals INTERFACE)
    target_include_directories(${target}_internals INTERFACE ${_internals})
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${_root})
    elseif(_type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${_root})
        target_link_libraries(${target} PRIVATE ${target}_internals)
    else()
        target_include_directories(${target} PUBLIC ${_root})
        target_link_libraries(${target} PRIVATE ${target}_internals)
    endif()
endfunction()
