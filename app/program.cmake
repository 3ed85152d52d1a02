# The Win32 program. Included by app/CMakeLists.txt in the Windows builds only.
enable_language(RC)
# The .rc file is UTF-8 (its texts are Chinese); windres must not read it in its default
# code page.
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")

# The manifest names the program's version, which lives in one place only.
configure_file(res/app.manifest ${CMAKE_CURRENT_BINARY_DIR}/app.manifest @ONLY)

set_source_files_properties(resources.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/res/app.ico;${CMAKE_CURRENT_BINARY_DIR}/app.manifest;${CMAKE_CURRENT_SOURCE_DIR}/resource_ids.h;${CMAKE_BINARY_DIR}/generated/version.h")

add_executable(VarneskLaserPrinterStatusMonitor WIN32 main.cpp application.cpp single_instance.cpp main_window.cpp pages.cpp status_page.cpp resources.rc)
# windres finds the icon relative to this folder and the configured manifest in the build's.
target_include_directories(VarneskLaserPrinterStatusMonitor PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(VarneskLaserPrinterStatusMonitor PRIVATE printer_app_logic printer_status printer_settings printer_ui_win32 printer_platform printer_version comctl32)
target_link_options(VarneskLaserPrinterStatusMonitor PRIVATE -municode)
