#pragma once
// The attributes of the token classes in a window of a given attribute. Each
// class keeps the window's background and gets a foreground of its own that
// stays readable in every palette of platform/attr_colours.hpp: never the
// background's colour (nor, for the terminals that show a bright colour as
// bold, its bright form), on the same side of the background's brightness as
// the window's own text (so a monochrome terminal keeps the window's video
// mode) and far enough from it. Where a window leaves too few colours, classes
// share one, or fall back to the window's own text colour. Faults show on red.

#include <array>

#include "platform/screen.hpp"
#include "platform/text_classes.hpp"

namespace platform {

using ClassAttrs = std::array<Attr, text_class_count>;

ClassAttrs class_attrs(Attr window_attr);

inline Attr class_attr(const ClassAttrs& attrs, TextClass cls) { return attrs[static_cast<std::size_t>(cls)]; }

}  // namespace platform
