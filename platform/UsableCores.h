#pragma once

#include <cstddef>

namespace norven {

// The cores this process may run on (at least 1): the default number of checking threads.
size_t UsableCores();

}  // namespace norven
