# The message repository: compiled from messages.src into the folder of the
# programs, where the client looks for it (or through VRT_DIR).
add_custom_command(
  OUTPUT ${VRT_BIN_DIR}/vrcameng.txt
  COMMAND vrtmsgcomp -o ${VRT_BIN_DIR}/vrcameng.txt ${CMAKE_CURRENT_SOURCE_DIR}/messages.src
  DEPENDS vrtmsgcomp ${CMAKE_CURRENT_SOURCE_DIR}/messages.src
  COMMENT "Compiling the message repository vrcameng.txt"
  VERBATIM)
add_custom_target(vrt_messages ALL DEPENDS ${VRT_BIN_DIR}/vrcameng.txt)
