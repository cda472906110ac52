# `format` rewrites and `format-check` verifies every committed C++ file.
find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
    set(_list_sources git ls-files -z "*.cpp" "*.h")
    add_custom_target(format
        COMMAND ${_list_sources} | xargs -0 ${CLANG_FORMAT} -i
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
    add_custom_target(format-check
        COMMAND ${_list_sources} | xargs -0 ${CLANG_FORMAT} --dry-run --Werror
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
endif()
