# The client's code page and the system's character set (codepage.h):
# plain C++ and POSIX, built with or without the GUI. Used by the session
# library's core (options, error log, messages) and by the platform layer
# (the toolkit's texts, the files the user names, the order of names).
add_library(vrt_codepage STATIC
  ${CMAKE_CURRENT_LIST_DIR}/codepage.cpp
)
target_include_directories(vrt_codepage PUBLIC ${CMAKE_SOURCE_DIR})
