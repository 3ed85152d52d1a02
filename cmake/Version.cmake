# The project's version, as set by project() in the top-level CMakeLists.txt, is the only one:
# programs take it through the target printer_version (#include "version.h").
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
add_library(printer_version INTERFACE)
target_include_directories(printer_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
