target_link_libraries(nodix_transform_bench PRIVATE brisel kernel32 tvxutl)
add_dependencies(nodix_transform_bench nodix)
target_compile_definitions(nodix_transform_bench PRIVATE NODIX_MODULE="$<TARGET_FILE:nodix>")
