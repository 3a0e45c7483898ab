target_link_libraries(fuzz_registrar PRIVATE atl advapi32 kernel32)
