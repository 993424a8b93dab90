// A pair a few blocks long whose lines differ in content but not in length
// (every other one, so that the walk hands its windows to workers), so
// that both long stages read it whole.
#pragma once

#include <string>

namespace verify::testing {

struct LargePair {
  std::string a, b;
  LargePair() {
    const std::string rest(78, 'x');
    for (int n = 0; n < 40000; ++n) {
      const std::string number = std::to_string(n);
      a += number + rest.substr(number.size()) + "\r\n";
      b += (n % 2 == 1 ? std::string(number.size(), '#') : number) + rest.substr(number.size()) +
           "\r\n";
    }
  }
};

}  // namespace verify::testing
