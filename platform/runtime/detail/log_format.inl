#pragma once
#include <sstream>
#include <type_traits>

namespace mc {
namespace detail {
template <class T>
std::string ToLogString(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream out;
        out << v;
        return out.str();
    }
}
}  // namespace detail

template <class... A>
std::string Fmt(std::string_view pattern, const A&... args) {
    return FormatText(pattern, std::vector<std::string>{detail::ToLogString(args)...});
}
}  // namespace mc
