target_link_libraries(hrefbox_bench PRIVATE hrefbox mfc kernel32)
