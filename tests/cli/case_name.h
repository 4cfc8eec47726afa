// Names parameterised cases after the `name` field of their table row.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace tvane::cli::testing {

struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace tvane::cli::testing
