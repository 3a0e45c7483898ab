find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG_BENCH REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(font_mapping_bench PRIVATE fontbay panose gdi32 user32 kernel32 tvxutl
  PkgConfig::FONTCONFIG_BENCH)
