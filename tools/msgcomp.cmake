# The message repository compiler: library (for the tests) and program.
add_library(vrt_msgcomp STATIC ${CMAKE_CURRENT_LIST_DIR}/msgcomp/msgcomp.cpp)
target_include_directories(vrt_msgcomp PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_msgcomp PUBLIC vrt_nls)

add_executable(vrtmsgcomp ${CMAKE_CURRENT_LIST_DIR}/msgcomp/main.cpp)
target_link_libraries(vrtmsgcomp PRIVATE vrt_msgcomp)
