# The desktop on Qt Widgets, with what Qt leaves to X11 (xcb) and the session bus.
# dialog/: a template made into a widget, its controls, fonts, geometry and placement.
# tray/: the tray icon and its menu, and the watch for the desktop's tray hosts.
# x11/: the X11 specifics: the connection, the XEmbed tray's messages, taskbar hints.
# session/: the application object, the desktop session and the program's entry, the
# user-interface queue's pump, the clipboard and message boxes, CP932 text for Qt.
find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

set(_sources
    dialog/AnimatedRects.cpp
    dialog/ControlFactory.cpp
    dialog/ControlText.cpp
    dialog/DialogBuilder.cpp
    dialog/DialogUnits.cpp
    dialog/DialogWidget.cpp
    dialog/DialogWindow.cpp
    dialog/IconLoader.cpp
    dialog/MultiLineEdit.cpp
    dialog/OutlineRect.cpp
    dialog/ScreenMetrics.cpp
    dialog/WindowGeometry.cpp
    session/Clipboard.cpp
    session/DesktopSession.cpp
    session/GuiApplication.cpp
    session/QtText.cpp
    session/UiQueuePump.cpp
    tray/CMenu.cpp
    tray/ShellNotifyIcon.cpp
    tray/StatusNotifierHosts.cpp
    tray/TrayHostWatcher.cpp
    tray/TrayIcon.cpp
    x11/SkipTaskbar.cpp
    x11/X11Connection.cpp
    x11/XEmbedTrayFilter.cpp)
list(TRANSFORM _sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(platform_gui PRIVATE ${_sources})
set_target_properties(platform_gui PROPERTIES AUTOMOC ON)
target_link_libraries(platform_gui
    PUBLIC Qt6::Widgets
    PRIVATE Qt6::DBus PkgConfig::XCB PkgConfig::FONTCONFIG)

# The program's entry, which opens the desktop session. Linked by the program only: test
# executables bring their own main.
add_library(platform_winmain STATIC ${CMAKE_CURRENT_LIST_DIR}/session/WinMain.cpp)
target_link_libraries(platform_winmain PRIVATE platform_app platform_gui project_warnings)
