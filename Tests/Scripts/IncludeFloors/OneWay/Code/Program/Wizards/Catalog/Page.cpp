#include <Form.h>
#include "Box.h"
