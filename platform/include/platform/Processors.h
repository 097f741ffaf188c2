#pragma once

namespace platform {

// Processors this process may run on (at least 1).
unsigned ProcessorCount();

}  // namespace platform
