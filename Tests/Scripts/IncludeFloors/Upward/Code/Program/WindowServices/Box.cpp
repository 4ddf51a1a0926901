#include "Box.h"
#include "ui_Form.h"
