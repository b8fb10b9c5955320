#include "presentation/canonical_printer.hpp"

namespace presentation {}  // to be written
