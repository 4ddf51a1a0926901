#include <Box.h>
