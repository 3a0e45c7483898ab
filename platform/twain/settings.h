// The source manager's settings in the [TWAIN] section of win.ini:
//   Default Source=<product name>  the default source; the Select Source dialog stores it
//   Scripted Source=<script path>  when set, the manager offers only the scripted source that
//                                  this script describes (see script.h) and touches no scanner
#pragma once

#include <string>

namespace tvx::twain {

std::string default_source_setting();
void store_default_source(const std::string &productName);
std::string scripted_source_setting();

} // namespace tvx::twain
