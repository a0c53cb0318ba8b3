// The one failure path of the fuzz targets.
#include "FuzzCommon.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace fuzz
