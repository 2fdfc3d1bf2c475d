# The bases of the list windows and the machinery every object kind's list
# is described to: kind descriptors, rows, the object document and the
# generic list view. Needs the GUI.
if(VRT_BUILD_GUI)
  add_library(vrt_client_list STATIC
    ${CMAKE_CURRENT_LIST_DIR}/kindbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vrtobj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vrtdoc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rowpipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vrtview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vrtviewprt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listdlgs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheetbase.cpp
  )
  target_include_directories(vrt_client_list PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_client_list PUBLIC vrt_client_bases vrt_client_msg vrt_client_expimp vrt_conv vrt_platform)
endif()
