target_link_libraries(font_access_bench PRIVATE fontbay gdi32 user32 kernel32 tvxutl PkgConfig::FREETYPE)
