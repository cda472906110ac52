# Files, folders, the executable's path and the local time over POSIX and /proc.
set(_sources
    CTime.cpp
    Directories.cpp
    ExecutablePath.cpp
    FileDescriptor.cpp
    FileSystem.cpp
    NumberedCopy.cpp
    ReplaceFileContent.cpp)
list(TRANSFORM _sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(platform_files PRIVATE ${_sources})
