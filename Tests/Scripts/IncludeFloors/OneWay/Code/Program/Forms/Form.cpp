#include "Form.h"
#include "ui_Form.h"
#include <Box.h>
#include <CDatabase.h>
