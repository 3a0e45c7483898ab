target_link_libraries(gdi32_bench PRIVATE gdi32 user32 kernel32 PkgConfig::FREETYPE)
