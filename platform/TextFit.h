// Fitting a one-line text into a width in pixels.
#pragma once

#include <string>
#include <string_view>

class QFont;

namespace trev {

// The text unchanged when it fits `width` pixels in `font`; otherwise with
// its middle replaced by an ellipsis so that it fits.
std::string FitTextMiddle(std::string_view text, int width, const QFont& font);

}  // namespace trev
