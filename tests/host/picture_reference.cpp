#include "host/picture_reference.h"
