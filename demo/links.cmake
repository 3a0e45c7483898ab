add_dependencies(tvxdemo cdlaunch) # the cdlaunch step runs the program
target_link_libraries(tvxdemo PRIVATE hrefbox mfc tvxutl com)
target_link_libraries(tvxdemo PRIVATE scanlink_core)
