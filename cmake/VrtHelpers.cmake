# vrt_include_fragments(): include every *.cmake file of the current folder,
# in name order. Each module of a layer keeps its own fragment, so modules
# can be added without touching the layer's list.
macro(vrt_include_fragments)
  file(GLOB _vrt_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _vrt_fragments)
  foreach(_f IN LISTS _vrt_fragments)
    include(${_f})
  endforeach()
endmacro()

# vrt_add_subdirs(): add every direct subfolder that has a CMakeLists.txt.
macro(vrt_add_subdirs)
  file(GLOB _vrt_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vrt_children)
  foreach(_c IN LISTS _vrt_children)
    if(IS_DIRECTORY ${_c} AND EXISTS ${_c}/CMakeLists.txt)
      add_subdirectory(${_c})
    endif()
  endforeach()
endmacro()

# A test program's own sources are compiled with light optimisation: most of
# their compile time is code generation for the assertions, while the code
# under test, in the libraries, keeps the build's optimisation.
# (A build may name its own, as the sanitizer build does.)
if(NOT DEFINED VRT_TEST_CXX_OPT)
  set(VRT_TEST_CXX_OPT -Og)
endif()

# vrt_add_gtest(NAME <target> LABEL <layer> SOURCES ... LIBS ...)
# One test program; its cases are registered with CTest under the label.
function(vrt_add_gtest)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fixedlocale.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_options(${T_NAME} PRIVATE ${VRT_TEST_CXX_OPT})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # gtest_discover_tests passes one environment entry only; the others
  # (VRT_TEST_BIN, VRT_SOURCE_DIR) are compiled in and may be overridden
  # from the environment.
  target_compile_definitions(${T_NAME} PRIVATE
    VRT_TEST_BIN_DEFAULT="${VRT_BIN_DIR}" VRT_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vrt_link_test_driver(): every program of the current folder and the
# folders below that links the window layer also links the test driver's
# input and inspection (vrt_testdriver), which the shipped program never
# links. Called once the folders are added.
function(vrt_link_test_driver)
  if(NOT TARGET vrt_testdriver)
    return()
  endif()
  _vrt_targets_below(${CMAKE_CURRENT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    _vrt_link_closure(${t} closure)
    if(vrt_platform IN_LIST closure)
      target_link_libraries(${t} PRIVATE vrt_testdriver)
    endif()
  endforeach()
endfunction()
