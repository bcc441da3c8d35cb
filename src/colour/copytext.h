#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tinctor {

// The text a copy puts on the clipboard, made only of readout captions taken unchanged: one
// caption on its own, or the captions of a red, green and blue readout joined with "-".
std::string copyText(std::initializer_list<std::string_view> captions);

} // namespace tinctor
