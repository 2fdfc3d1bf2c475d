# System services without Qt: settings store, program start, system facts.
add_library(vrt_platform_sys STATIC
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progstart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sysinfo.cpp
)
target_include_directories(vrt_platform_sys PUBLIC ${CMAKE_SOURCE_DIR})
