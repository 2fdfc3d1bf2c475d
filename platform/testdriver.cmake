# The test driver's input and inspection, for tests and benchmarks only:
# the program links the window layer without it. Built when a test or a
# benchmark needs it.
if(VRT_BUILD_GUI AND TARGET vrt_platform)
  add_library(vrt_testdriver STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/testdriver.cpp)
  target_link_libraries(vrt_testdriver PUBLIC vrt_platform)
endif()
