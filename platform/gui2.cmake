# Platform part 2: frames, MDI, documents and views, menus and
# accelerators, and the list, tree, tab, combo, spin, status-bar and
# image-list controls.
if(VRT_BUILD_GUI)
  add_library(vrt_platform2 STATIC
    ${CMAKE_CURRENT_LIST_DIR}/imagelist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listctrl_core.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listctrl_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/treectrl_view.cpp
  )
  target_include_directories(vrt_platform2 PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_platform2 PUBLIC Qt6::Widgets)
endif()
