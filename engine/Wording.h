#pragma once
// A result worded in Chinese capital numerals, as a number or as a renminbi amount.
#include <string>
#include <string_view>

namespace tessaro {

// "人民币壹仟肆佰叁拾伍圆柒角伍分" for 1435.75. A text that is not a number counts as 0. The sign
// is dropped. Values of 10^20 and more, whose integer digits the group words do not reach,
// give an empty text.
std::string amountWords(std::string_view text);

// "壹仟肆佰叁拾伍点柒伍" for 1435.75, "零点柒伍" for 0.75; empty where amountWords is.
std::string numeralWords(std::string_view text);

} // namespace tessaro
