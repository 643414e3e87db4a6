// A QString's characters as the UTF-16 view the language code reads, without copying them. The
// view lives as long as the string is neither changed nor destroyed.
#pragma once

#include <QString>
#include <string_view>

namespace tavelin::platform {

inline std::u16string_view viewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

}  // namespace tavelin::platform
