if(NOT TARGET PkgConfig::SANE)
  pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
endif()
target_link_libraries(twain_bench PRIVATE twain_32 twain_client tvxsanetesting kernel32 PkgConfig::SANE)
