target_link_libraries(fontbay_bench PRIVATE fontbay gdi32 user32 kernel32 tvxutl)
