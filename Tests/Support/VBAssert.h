// Assertions on the numbered errors of the runtime.
#pragma once

#include <Automation/Error.h>

#include <gtest/gtest.h>

// Runs the statement and expects it to raise the given error number.
#define EXPECT_VB_ERROR(statement, number)                                                        \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "expected error " << (number) << " from " #statement;                 \
        } catch (const Automation::Error& e) {                                                     \
            EXPECT_EQ(e.Number(), (number)) << e.Description().toStdString();                      \
        }                                                                                          \
    } while (0)
