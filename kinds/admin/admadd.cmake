# The Add Administrator sheet.
target_sources(vrt_kind_admin PRIVATE admadd.cpp)
