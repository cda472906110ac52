# The steps of the desktop install that run at install time, once the prefix is known. Paths
# given relative to the prefix are taken against it, and a relative prefix against the folder
# the install runs in.

function(_pironea_full_path path out)
    cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
               OUTPUT_VARIABLE prefix)
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE full)
    set(${out} "${full}" PARENT_SCOPE)
endfunction()

# The program's absolute path as the one quoted argument of an Exec key: inside the quotes
# \ " ` and $ take a backslash, every backslash is then doubled as in any string value, and %
# becomes %% so that it cannot start a field code.
function(_pironea_exec_value out)
    _pironea_full_path("${PIRONEA_PROGRAM}" program)
    string(REPLACE "\\" "\\\\\\\\" program "${program}")
    foreach(char "\"" "`" "$")
        string(REPLACE "${char}" "\\\\${char}" program "${program}")
    endforeach()
    string(REPLACE "%" "%%" program "${program}")
    set(${out} "\"${program}\"" PARENT_SCOPE)
endfunction()

# The user's autostart folder: under $XDG_CONFIG_HOME when that is an absolute path, else
# under ~/.config.
function(_pironea_autostart_dir out)
    set(config "$ENV{XDG_CONFIG_HOME}")
    if(NOT IS_ABSOLUTE "${config}")
        if(NOT IS_ABSOLUTE "$ENV{HOME}")
            message(FATAL_ERROR "No home folder to put the autostart entry in")
        endif()
        set(config "$ENV{HOME}/.config")
    endif()
    set(${out} "${config}/autostart" PARENT_SCOPE)
endfunction()

# Writes a file of the install, under $DESTDIR as file(INSTALL) would, and notes it for the
# manifests. Written every time: file(INSTALL) would skip a changed file of the same second.
function(_pironea_install_text file text)
    message(STATUS "Installing: $ENV{DESTDIR}${file}")
    file(WRITE "$ENV{DESTDIR}${file}" "${text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Installs the menu entry, or for `autostart` its copy that starts the program at login.
function(pironea_install_entry kind)
    if(kind STREQUAL "autostart")
        _pironea_autostart_dir(directory)
        set(extra "X-GNOME-Autostart-enabled=true\n")
    else()
        _pironea_full_path("${PIRONEA_MENU_DIR}" directory)
        set(extra "")
    endif()
    _pironea_exec_value(PIRONEA_EXEC)
    file(READ "${PIRONEA_ENTRY_TEMPLATE}" template)
    string(CONFIGURE "${template}" entry @ONLY)
    _pironea_install_text("${directory}/pironea.desktop" "${entry}${extra}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Adds this install's files to the prefix's own manifest, which so lists by absolute path
# every file that the installs into the prefix put anywhere, the manifest itself aside.
function(pironea_record_install)
    _pironea_full_path("${PIRONEA_MANIFEST}" manifest)
    set(files "")
    if(EXISTS "$ENV{DESTDIR}${manifest}")
        file(STRINGS "$ENV{DESTDIR}${manifest}" files)
    endif()
    list(APPEND files ${CMAKE_INSTALL_MANIFEST_FILES})
    list(REMOVE_DUPLICATES files)
    list(JOIN files "\n" text)
    _pironea_install_text("${manifest}" "${text}\n")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
