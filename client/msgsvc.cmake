# The message service, the message dialog and the wait for the server
# (need the window layer).
if(VRT_BUILD_GUI)
  add_library(vrt_client_msg STATIC
    ${CMAKE_CURRENT_LIST_DIR}/msgsvc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/msgdlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/convwait.cpp
  )
  target_include_directories(vrt_client_msg PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_client_msg PUBLIC vrt_conv vrt_platform)
endif()
