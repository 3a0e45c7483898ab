if(NOT TARGET PkgConfig::FONTCONFIG)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
target_link_libraries(fontbay_bench PRIVATE fontbay gdi32 user32 kernel32 tvxutl tvxtesting
  PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
