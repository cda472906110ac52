# The CP932 conversion over glibc's iconv.
target_sources(platform_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Cp932.cpp)
