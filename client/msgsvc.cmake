# The message service and the message dialog (needs the window layer).
if(VRT_BUILD_GUI)
  add_library(vrt_client_msg STATIC
    ${CMAKE_CURRENT_LIST_DIR}/msgsvc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/msgdlg.cpp
  )
  target_include_directories(vrt_client_msg PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_client_msg PUBLIC vrt_conv vrt_platform)
endif()
