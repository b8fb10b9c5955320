#include "presentation/trace_writer.hpp"

namespace presentation {}  // to be written
