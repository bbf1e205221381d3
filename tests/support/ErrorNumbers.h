#pragma once
// The number of the error a piece of code raises, for the tests of every
// layer that raises numbered errors (the run time, the database engine, the
// file system):
//
//   EXPECT_EQ(testsupport::errorOf([] { addInteger(32767, 1); }), vb::errOverflow);
//   EXPECT_EQ(testsupport::errorOf<files::FileSystemError>([&] { ... }), files::PathNotFound);
//   EXPECT_ERROR_NUMBER(dao::DaoError, dao::errFileNotFound, ws.OpenDatabase(path));
//
// A body that raises nothing answers 0; one that raises an error of another
// type lets it through, so the test fails with it rather than with a number.

#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

namespace testsupport {

template <typename Error = vb::RuntimeError, typename Body> int errorOf(Body&& body)
{
    try {
        body();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace testsupport

// Expects the statement `body` to raise an `ErrorType` numbered `expectedNumber`;
// a body that raises nothing fails the test.
#define EXPECT_ERROR_NUMBER(ErrorType, expectedNumber, body)                                       \
    do {                                                                                           \
        try {                                                                                      \
            body;                                                                                  \
            ADD_FAILURE() << "expected error " << (expectedNumber) << " from " #body;              \
        } catch (const ErrorType& e) {                                                             \
            EXPECT_EQ(e.number(), (expectedNumber)) << e.what();                                   \
        }                                                                                          \
    } while (0)
