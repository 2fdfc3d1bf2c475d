# The window layer, part 1, on Qt 6 Widgets.
if(VRT_BUILD_GUI)
  add_library(vrt_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/cmdtarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wndinput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wndstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wndplace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dlglayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ddx.cpp
    ${CMAKE_CURRENT_LIST_DIR}/edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/namefill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listboxfill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textsort.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nameorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nametable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/namecollator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/namekept.cpp
    ${CMAKE_CURRENT_LIST_DIR}/heaprest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gdi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/driverhooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/waitbox.cpp
  )
  target_include_directories(vrt_platform PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_platform PUBLIC vrt_platform_sys vrt_resources Qt6::Widgets Qt6::Svg)
  # The collator the toolkit compares texts with, read for the order of names.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VRT_ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
  target_link_libraries(vrt_platform PRIVATE PkgConfig::VRT_ICU)
endif()
