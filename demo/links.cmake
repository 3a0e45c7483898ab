add_dependencies(tvxdemo cdlaunch) # the cdlaunch step runs the program
target_link_libraries(tvxdemo PRIVATE hrefbox mfc tvxutl com)
target_link_libraries(tvxdemo PRIVATE scanlink_core)
find_package(PNG REQUIRED)
target_link_libraries(tvxdemo PRIVATE texmill PNG::PNG)
target_link_libraries(tvxdemo PRIVATE brisel advapi32 tvxfrmwk)
add_dependencies(tvxdemo nodix) # the toolplugins step loads the plug-in
target_link_libraries(tvxdemo PRIVATE fontbay gdi32 user32)
target_link_libraries(tvxdemo PRIVATE twain_32 twain_client tvxsanetesting)
