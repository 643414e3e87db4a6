#pragma once

#include <string>
#include <vector>

namespace tavelin::language {

// A mistake a check found in a pane's text. Lines and columns count from 1, columns in UTF-16
// units as the pane counts them; length 0 marks a place rather than a stretch.
struct Problem {
  enum Severity { Error, Warning };
  int line = 1;
  int column = 1;
  int length = 0;
  Severity severity = Error;
  std::u16string message;  // in Chinese, shown on hover and in the console strip
};

using Problems = std::vector<Problem>;

}  // namespace tavelin::language
