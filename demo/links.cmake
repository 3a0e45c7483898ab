add_dependencies(tvxdemo cdlaunch) # the cdlaunch step runs the program
add_dependencies(tvxdemo cscrimig) # the scrimig step runs the program
target_link_libraries(tvxdemo PRIVATE hrefbox mfc tvxutl com)
target_link_libraries(tvxdemo PRIVATE scanlink_objects)
find_package(PNG REQUIRED)
target_link_libraries(tvxdemo PRIVATE texmill PNG::PNG)
target_sources(tvxdemo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/png_file.cpp)
target_link_libraries(tvxdemo PRIVATE brisel advapi32 tvxfrmwk)
add_dependencies(tvxdemo nodix pickwell tintpick) # the toolplugins step loads the plug-ins
target_link_libraries(tvxdemo PRIVATE toolframe_registration ovxrip)
target_link_libraries(tvxdemo PRIVATE fontbay gdi32 user32)
target_link_libraries(tvxdemo PRIVATE twain_32 twain_client tvxsanetesting)
if(TARGET atmlib)
  add_dependencies(tvxdemo atmlib) # the gdi32 step reaches the Type 1 faces through the type manager
endif()
target_include_directories(tvxdemo PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tvxdemo PRIVATE drawhost)
add_dependencies(tvxdemo pdflane ovxpdf ovxpdfui) # the pdflane step publishes through them
