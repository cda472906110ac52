# The platform layer's backend, chosen by the build: linux (Qt Widgets, libcurl, POSIX) or
# win32 (the Windows API; set by the mingw-w64 toolchain file).
set(PIRONEA_BACKEND linux CACHE STRING "Backend of the platform layer: linux or win32")
set_property(CACHE PIRONEA_BACKEND PROPERTY STRINGS linux win32)
if(NOT PIRONEA_BACKEND MATCHES "^(linux|win32)$")
    message(FATAL_ERROR "PIRONEA_BACKEND must be linux or win32, not ${PIRONEA_BACKEND}")
endif()

# backend_sources(<target> LINUX <sources...> WIN32 <sources...>): the sources of the chosen
# backend join the target.
function(backend_sources target)
    cmake_parse_arguments(ARG "" "" "LINUX;WIN32" ${ARGN})
    if(PIRONEA_BACKEND STREQUAL "win32")
        target_sources(${target} PRIVATE ${ARG_WIN32})
    else()
        target_sources(${target} PRIVATE ${ARG_LINUX})
    endif()
endfunction()

# mingw-w64's C library declares localtime_r and its kin only when asked.
if(PIRONEA_BACKEND STREQUAL "win32")
    add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)
endif()

# Cross-built programs run under Wine, in a prefix of the build's own.
if(PIRONEA_BACKEND STREQUAL "win32" AND CMAKE_CROSSCOMPILING)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()
