# The window layer, part 2: frames, MDI, documents and views, menus and
# accelerators, and the list, tree, tab, combo, spin, status-bar and
# image-list controls. Built into vrt_platform (gui.cmake, included first).
if(VRT_BUILD_GUI AND TARGET vrt_platform)
  target_sources(vrt_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/combobox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/docview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/imagelist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listctrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listctrl_core.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listctrl_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mdi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menubar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/statusbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tabctrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/treectrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/treectrl_view.cpp
  )
endif()
