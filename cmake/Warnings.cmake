# Strict warnings for every target of the project, as errors in CI.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                  -Wno-sign-conversion)
if(PIRONEA_WERROR)
    target_compile_options(project_warnings INTERFACE -Werror)
endif()
