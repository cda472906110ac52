# The WinInet calls over libcurl, and the name service over the POSIX resolver. libcurl is
# loaded at the first check (CurlLibrary), so only its headers are needed here.
find_package(CURL REQUIRED)
set(_sources
    CurlLibrary.cpp
    HttpTransfer.cpp
    NameService.cpp
    WinInet.cpp)
list(TRANSFORM _sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(platform_net PRIVATE ${_sources})
target_link_libraries(platform_net PRIVATE ${CMAKE_DL_LIBS})
target_include_directories(platform_net
    PRIVATE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
