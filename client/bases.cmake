# Remembered settings and server facts, field checks, the print and delete
# dialog bases and the help map, with their dialog templates. Window layer:
# built only with the GUI.
if(VRT_BUILD_GUI)
  add_library(vrt_client_bases STATIC
    ${CMAKE_CURRENT_LIST_DIR}/regcrit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dtgroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fieldchk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/prtdlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deldlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/onequery.cpp
  )
  target_include_directories(vrt_client_bases PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_client_bases PUBLIC vrt_conv vrt_platform)
endif()
