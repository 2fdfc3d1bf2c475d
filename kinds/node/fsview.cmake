# The file spaces list window and its dialogs.
target_sources(vrt_kind_node PRIVATE fsview.cpp fsdel.cpp fsren.cpp fsinc.cpp fsres.cpp)
