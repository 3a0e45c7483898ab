target_sources(fuzz_face_cache PRIVATE ${PROJECT_SOURCE_DIR}/platform/fontstore/face_cache.cpp
  ${PROJECT_SOURCE_DIR}/platform/fontstore/face_reader.cpp
  ${PROJECT_SOURCE_DIR}/platform/fontstore/face_source.cpp
  ${PROJECT_SOURCE_DIR}/platform/fontstore/afm.cpp
  ${PROJECT_SOURCE_DIR}/platform/fontstore/regular_file.cpp
  ${PROJECT_SOURCE_DIR}/platform/fontstore/sfnt_tables.cpp)
target_include_directories(fuzz_face_cache PRIVATE ${PROJECT_SOURCE_DIR}/platform/fontstore)
target_link_libraries(fuzz_face_cache PRIVATE tvxfontstore PkgConfig::FREETYPE)
