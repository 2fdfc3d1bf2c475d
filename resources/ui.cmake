# Resource tables of the program: dialog templates, string table, menus,
# accelerators, icons and pictures (plain C++ tables).
add_library(vrt_resources STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
)
target_include_directories(vrt_resources PUBLIC ${CMAKE_SOURCE_DIR})
