#include "filelist/PathRegistry.h"
