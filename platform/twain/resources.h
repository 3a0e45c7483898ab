// Resource ids of the source manager's module.
#pragma once

namespace tvx::twain {

constexpr int kSelectSourceDialog = 100;
constexpr int kSourceList = 1001;

} // namespace tvx::twain
