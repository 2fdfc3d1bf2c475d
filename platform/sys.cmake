# System services without Qt: settings store, program start, system facts,
# the files the user names (in the system's character set, codepage.h).
add_library(vrt_platform_sys STATIC
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progstart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sysinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/userfile.cpp
)
target_include_directories(vrt_platform_sys PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_platform_sys PUBLIC vrt_codepage)
