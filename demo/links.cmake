find_package(PNG REQUIRED)
target_link_libraries(tvxdemo PRIVATE texmill PNG::PNG)
