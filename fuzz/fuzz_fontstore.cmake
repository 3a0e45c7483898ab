target_sources(fuzz_fontstore PRIVATE ${PROJECT_SOURCE_DIR}/platform/fontstore/afm.cpp
  ${PROJECT_SOURCE_DIR}/platform/fontstore/sfnt_tables.cpp)
target_include_directories(fuzz_fontstore PRIVATE ${PROJECT_SOURCE_DIR}/platform/fontstore)
target_link_libraries(fuzz_fontstore PRIVATE tvxfontstore PkgConfig::FREETYPE)
