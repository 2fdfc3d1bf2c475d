# The test driver, for tests and benchmarks only: the program links the
# window layer without it (the layer holds only the hooks the driver
# installs, driverhooks.cpp). Built when a test or a benchmark needs it.
if(VRT_BUILD_GUI AND TARGET vrt_platform)
  add_library(vrt_testdriver STATIC EXCLUDE_FROM_ALL
    ${CMAKE_CURRENT_LIST_DIR}/testdriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/testdriver_controls.cpp)
  target_link_libraries(vrt_testdriver PUBLIC vrt_platform)
endif()
