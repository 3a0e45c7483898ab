add_dependencies(tvxdemo cdlaunch) # the cdlaunch step runs the program
target_link_libraries(tvxdemo PRIVATE hrefbox mfc tvxutl com)
target_link_libraries(tvxdemo PRIVATE scanlink_core)
target_link_libraries(tvxdemo PRIVATE brisel advapi32 tvxfrmwk)
add_dependencies(tvxdemo nodix) # the toolplugins step loads the plug-in
