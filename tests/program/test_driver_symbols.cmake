# Fails when a program holds any part of the test driver: the driver
# itself (vrt::TestDriver with its expected dialogs, their matching and its
# recordings), the controls' driving functions (vrt::drive), or any other
# symbol the driver's library defines for others to link. The window layer
# holds only the hooks the driver installs while it runs.
#   cmake -DPROGRAM=<file> -DNM=<nm> -DDRIVER_LIB=<the driver's library> -P test_driver_symbols.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v PROGRAM NM DRIVER_LIB)
  if(NOT DEFINED ${v} OR "${${v}}" STREQUAL "")
    message(FATAL_ERROR "test_driver_symbols.cmake: ${v} is not given")
  endif()
endforeach()
if(NOT EXISTS "${DRIVER_LIB}")
  message(FATAL_ERROR "${DRIVER_LIB} is not built: build the tests (or the target vrt_testdriver) first")
endif()

# The names a file defines, one a line, demangled; types gives the nm
# symbol types kept.
function(defined_names file extern_only types out)
  set(options --defined-only)
  if(extern_only)
    list(APPEND options --extern-only)
  endif()
  execute_process(COMMAND "${NM}" -C ${options} "${file}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} could not list the symbols of ${file}: ${errors}")
  endif()
  # "0000000000401000 T name": the name alone, each line ending in a newline.
  string(REGEX MATCHALL "(^|\n)[0-9a-f]* [${types}] [^\n]*" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n?[0-9a-f]* . " "" name "${line}")
    string(APPEND names "${name}\n")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

defined_names("${PROGRAM}" FALSE "A-Za-z" program)
if(program STREQUAL "")
  message(FATAL_ERROR "${NM} shows no symbols of ${PROGRAM} (stripped?): nothing was checked")
endif()
set(program "\n${program}")

set(bad "")
# The driver's own names, wherever they are defined.
string(REGEX MATCHALL "\n[^\n]*vrt::(drive::|TestDriver|ModalMatch|HelpCall|ProgramStart)[^\n]*" own "${program}")
foreach(name IN LISTS own)
  string(STRIP "${name}" name)
  list(APPEND bad "${name}")
endforeach()

# Every function or object the driver's library defines for others to
# link (weak definitions, such as the toolkit's inline functions, are
# shared with the layer and left out).
defined_names("${DRIVER_LIB}" TRUE "TDBRG" driver)
string(REPLACE "\n" ";" driver_names "${driver}")
list(REMOVE_DUPLICATES driver_names)
list(REMOVE_ITEM driver_names "")
list(LENGTH driver_names driver_count)
if(driver_count EQUAL 0)
  message(FATAL_ERROR "${NM} shows no symbol that ${DRIVER_LIB} defines: nothing was compared")
endif()
foreach(name IN LISTS driver_names)
  string(FIND "${program}" "\n${name}\n" at)
  if(NOT at EQUAL -1 AND NOT name IN_LIST bad)
    list(APPEND bad "${name}")
  endif()
endforeach()

if(bad)
  list(JOIN bad "\n  " shown)
  message(FATAL_ERROR "${PROGRAM} holds the test driver's code:\n  ${shown}")
endif()
message(STATUS "${PROGRAM}: none of the ${driver_count} symbols of the test driver's library, nothing of the driver")
