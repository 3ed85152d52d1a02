# The project's version, as set by project() in the top-level CMakeLists.txt, is the only one:
# programs take it through the target printer_version (#include "version.h"). It is written
# as people read it (1.0.8); the records that need four numbers (VERSIONINFO, the manifest)
# fill the missing ones with 0.
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    set(PRINTER_VERSION_${part} 0)
  else()
    set(PRINTER_VERSION_${part} ${PROJECT_VERSION_${part}})
  endif()
endforeach()
set(PRINTER_VERSION_FOUR_PARTS "${PRINTER_VERSION_MAJOR}.${PRINTER_VERSION_MINOR}.${PRINTER_VERSION_PATCH}.${PRINTER_VERSION_TWEAK}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
add_library(printer_version INTERFACE)
target_include_directories(printer_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
