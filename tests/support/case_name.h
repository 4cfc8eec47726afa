// Names the cases of a table-driven test after the `name` field of their
// row, so that each case reads as what it checks and the bytes of its
// parameter stay out of the test's name.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace tvane::testing {

struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace tvane::testing
