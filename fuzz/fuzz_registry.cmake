target_sources(fuzz_registry PRIVATE ${PROJECT_SOURCE_DIR}/platform/advapi32/registry_store.cpp)
target_include_directories(fuzz_registry PRIVATE ${PROJECT_SOURCE_DIR}/platform/advapi32)
