# The Add Administrator sheet.
target_sources(vrt_kind_admin PRIVATE admadd.cpp admaddpg.cpp admaddres.cpp)
# A GRANT too long for one command is refused with the shared length check.
target_link_libraries(vrt_kind_admin PUBLIC vrt_client_expimp)
