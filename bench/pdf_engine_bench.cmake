pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-pdf)
target_link_libraries(pdf_engine_bench PRIVATE drawhost com kernel32 PkgConfig::CAIRO
                                               PkgConfig::FREETYPE)
add_dependencies(pdf_engine_bench ovxpdf)
target_compile_definitions(pdf_engine_bench PRIVATE OVXPDF_MODULE="$<TARGET_FILE:ovxpdf>")
