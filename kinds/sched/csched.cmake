# The central scheduler window (held by the component tree).
if(VRT_BUILD_GUI)
  add_library(vrt_kind_csched STATIC
    ${CMAKE_CURRENT_LIST_DIR}/csched.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cschedres.cpp
  )
  target_include_directories(vrt_kind_csched PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_kind_csched PUBLIC vrt_client_shell vrt_client_list vrt_client_bases vrt_client_msg
                                               vrt_conv vrt_platform)
endif()
